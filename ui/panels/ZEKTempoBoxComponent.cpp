/*
 * Wraps an invisible knob and a number label. Every knob change passes through tempoUpdated, which
 * checks and clamps the value, updates the label and then tells the listener and onTempoChange in
 * that order. lastTempo holds the last accepted tempo and is what getTempo reports.
 */
#include "ui/panels/ZEKTempoBoxComponent.h"

#include <cmath>

namespace juce
{
ZEKTempoBoxComponent::ZEKTempoBoxComponent()
{
    background.setImagePlacement (RectanglePlacement::centred);
    background.addMouseListener (this, false);
    // The image takes no clicks, so presses over it reach the box.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    label.setText (String ((int) initialTempo), dontSendNotification);
    label.setJustificationType (Justification::centred);
    addAndMakeVisible (label);

    look = std::make_unique<ZEKLookAndFeel> (String(), -1);
    juce::setupSlider (slider, this, look.get(), Slider::RotaryVerticalDrag);

    slider.setPopupDisplayEnabled (false, false, nullptr, 2000);
    slider.setRange (minimumTempo, maximumTempo, 1.0);
    // The asynchronous notice arrives after onValueChange below is set, so tempoUpdated still runs
    // for 120.
    slider.setValue (initialTempo, sendNotificationAsync);
    slider.setMouseDragSensitivity (60);
    // The knob's own drag settings follow its sensitivity members.
    slider.initialDragSensitivity = 60;
    slider.normalDragSensitivity = 60.0f;

    slider.onValueChange = [this] { tempoUpdated(); };
}

ZEKTempoBoxComponent::~ZEKTempoBoxComponent()
{
    // Cleared first so that no value change during teardown calls back into the box.
    slider.onValueChange = nullptr;
    background.removeMouseListener (this);
}

float ZEKTempoBoxComponent::getTempo() const
{
    return (float) lastTempo;
}

void ZEKTempoBoxComponent::tempoUpdated()
{
    const auto value = slider.getValue();

    // The knob holds finite values within its range; anything else (a NaN set
    // from code) is put back to the last tempo and reported to nobody.
    if (! std::isfinite (value))
    {
        slider.setValue (lastTempo, dontSendNotification);
        return;
    }

    // Clamps on top of the knob's range: a value of 1500 becomes 960, and the label shows 960.
    lastTempo = jlimit (minimumTempo, maximumTempo, value);
    label.setText (String ((int) lastTempo), sendNotification);

    if (listener != nullptr)
        listener->tempoChanged ((float) lastTempo);

    if (onTempoChange)
        onTempoChange ((float) lastTempo);
}

void ZEKTempoBoxComponent::mouseDoubleClick (const MouseEvent& e)
{
    // Double clicks heard through the background's listener carry the image as eventComponent and
    // are left alone.
    if (e.eventComponent == this)
        slider.mouseDoubleClick (e.getEventRelativeTo (&slider));
}

void ZEKTempoBoxComponent::resized()
{
    const auto image = background.getImage();
    const int iw = image.isValid() ? image.getWidth() : 0;
    const int ih = image.isValid() ? image.getHeight() : 0;

    setScaledBounds (background, 0, -1, iw, ih);
    setScaledBounds (label, iw, 17, 50, 30);
    setScaledBounds (slider, iw, 17, 50, 30);
    // A box 200 wide gets a number 30 pixels high.
    label.setFont ((float) getWidth() * 0.15f);
}
} // namespace juce
