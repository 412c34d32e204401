// The editor's view area, where a product puts its controls.
#pragma once

#include "ui/widgets/ZEKComponentBase.h"

/**
    The area between the editor's top and bottom bars. Its framework panels
    (children that are ZEKComponentBase) always cover the whole view; other
    children keep the bounds their owner gives them. Message thread.
*/
class ZEKViewContainerComponent : public juce::ZEKComponentBase
{
public:
    /** Opaque, black, with the red debugging background. */
    ZEKViewContainerComponent();
    ~ZEKViewContainerComponent() override;

    /** Fills backgroundColour (then the debugging outline, when switched on). */
    void paint (juce::Graphics& g) override;

    /** Gives every child panel the whole view. */
    void resized() override;

    juce::Colour backgroundColour { juce::Colours::black };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKViewContainerComponent)
};
