// The strip below the editor's view.
#pragma once

#include "ui/widgets/ZEKComponentBase.h"

/** A plain strip filled with its background colour; its owner lays out what it
    holds. Message thread. */
class ZEKBottomBarComponent : public juce::ZEKComponentBase
{
public:
    /** Black, with the yellow debugging background. */
    ZEKBottomBarComponent();
    ~ZEKBottomBarComponent() override;

    /** Fills backgroundColour (then the debugging outline, when switched on). */
    void paint (juce::Graphics& g) override;

    juce::Colour backgroundColour { juce::Colours::black };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKBottomBarComponent)
};
