/*
 * Runs the MIDI-learn overlay's two states, "Listening..." and a detected event, with a one-shot
 * timer that hides the overlay 1.5 s after the event is shown. showDetected starts that timer, and
 * showListening, hiding and destruction stop it.
 */
#include "ui/panels/ZEKMidiLearnComponent.h"

#include "ui/panels/OverlayPanelLook.h"

namespace juce
{
ZEKMidiLearnComponent::ZEKMidiLearnComponent()
{
    ZEK::OverlayPanelLook::styleButton (cancelButton);
    cancelButton.addListener (this);
    addAndMakeVisible (cancelButton);
}

ZEKMidiLearnComponent::~ZEKMidiLearnComponent()
{
    stopTimer();
    cancelButton.removeListener (this);
}

void ZEKMidiLearnComponent::showDetected (const String& type, int newNumber, const String& name)
{
    // Repeated calls while the event is showing would otherwise keep restarting the 1.5 s and
    // rewriting the text.
    if (isTimerRunning())
        return;

    typeText = type;
    number = newNumber;
    nameText = name.isNotEmpty() ? "(" + name + ")" : String();
    detected = true;
    repaint();
    startTimer (detectedDisplayMs);
}

void ZEKMidiLearnComponent::showListening()
{
    stopTimer();
    detected = false;
    repaint();
}

String ZEKMidiLearnComponent::getDisplayText() const
{
    if (! detected)
        return "Listening...";

    // An empty name leaves two spaces before "detected".
    return typeText + " #" + String (number) + " " + nameText + " detected";
}

void ZEKMidiLearnComponent::timerCallback()
{
    setVisible (false);
    stopTimer();
}

void ZEKMidiLearnComponent::buttonClicked (Button* button)
{
    if (button != &cancelButton)
        return;

    if (onCancel != nullptr)
        onCancel();

    setVisible (false);
}

void ZEKMidiLearnComponent::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    ZEK::OverlayPanelLook::paintBackdrop (g, h);
    // The text box spans from 10 % to 46 % of the height, above the button at 72.8 %.
    g.drawText (getDisplayText(),
                Rectangle<int> (0, (int) (h * 0.1), w, (int) (h * 0.18 * 2)),
                Justification::centred, true);
}

void ZEKMidiLearnComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    ZEK::OverlayPanelLook::placeButton (cancelButton, w, h);
}

void ZEKMidiLearnComponent::visibilityChanged()
{
    // A hide by "Cancel" or by the timer drops the pending hide, so a later showing is not cut
    // short by an old timer.
    if (! isVisible())
        stopTimer();
}
} // namespace juce
