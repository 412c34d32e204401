// The editor's default set-up of knobs and image buttons, as callbacks that a
// panel can be handed instead of the editor itself.
#pragma once

#include "ui/widgets/ZEKSimpleImageButton.h"
#include "ui/widgets/ZEKSlider.h"

#include <functional>

/** Two set-up callbacks made by the editor base. Message thread. */
struct ControlSetupCallbacks
{
    /** Places a knob in a parent with a look and a style, as the editor's own
        setupSlider does (reset gesture, parameter menu, MIDI learn). */
    std::function<void (juce::ZEKSlider&, juce::Component* parent, juce::LookAndFeel*, juce::Slider::SliderStyle)> sliderSetup;

    /** Gives an image button its normal, hover and pressed images and adds it to
        a parent; the button offers the editor's parameter menu and MIDI learn
        and sends its help text to the editor. */
    std::function<void (juce::ZEKSimpleImageButton&, juce::Component* parent,
                        juce::Image& normal, juce::Image& over, juce::Image& down)> imageButtonSetup;
};
