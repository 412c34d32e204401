// An image button bound to one host parameter, with a right-click parameter menu.
#pragma once

#include "ui/widgets/ZEKImageButton.h"
#include "ui/widgets/ZEKParametrizable.h"
#include "ui/widgets/ZEKSlider.h"

namespace juce
{
/**
    A ZEKImageButton that knows its parameter. With showParameterMenu, a right
    click opens the knobs' parameter menu (the parameter's name and, when
    offered, "MIDI learn...") instead of pressing the button. Message thread.
*/
class ZEKSimpleImageButton : public ZEKImageButton,
                             public ZEKParametrizable
{
public:
    ZEKSimpleImageButton();
    ~ZEKSimpleImageButton() override;

    /** The bound parameter (not owned), or null. */
    AudioProcessorParameter* getParameter() override { return parameter; }
    /** Binds the button to p (not owned); repaints when it changes. */
    void setParameter (AudioProcessorParameter* p) override;

    /** A right click with showParameterMenu opens parameterMenu; any other
        press goes to the button. */
    void mouseDown (const MouseEvent& e) override;

    bool showParameterMenu = false;                       // a right click opens the parameter menu
    ZEKSlider::ParameterMenu parameterMenu { *this };     // the menu, with its "MIDI learn..." settings

private:
    AudioProcessorParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKSimpleImageButton)
};
} // namespace juce
