// The overlay that covers the editor while a MIDI learn waits for its event.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace juce
{
/**
    A darkened overlay over the whole editor: "Listening..." while a MIDI learn
    is armed, then the detected event ("CC #7  detected") for 1.5 seconds, after
    which it hides itself; a "Cancel" button ends the learn. Its owner shows it
    (showListening) and reports the detected event (showDetected); see
    ZEK::MidiLearnDisplay for the per-tick driver. Message thread.
*/
class ZEKMidiLearnComponent : public Component,
                              public Button::Listener,
                              public Timer
{
public:
    /** Hidden state: nothing detected, the cancel button as visible child. */
    ZEKMidiLearnComponent();
    ~ZEKMidiLearnComponent() override;

    /** Shows the detected event (type "CC", "PC", "Note" or "", its number and,
        when not empty, a name shown in parentheses) and hides the overlay
        1500 ms later. Ignored while that hiding is pending. */
    void showDetected (const String& type, int number, const String& name);

    /** Back to "Listening...": clears the detected event and drops a pending
        hide, so the next learn's event is shown in full. */
    void showListening();

    /** The text the overlay draws: "Listening..." or the detected event. */
    String getDisplayText() const;

    /** Hides the overlay (the detected event has been shown long enough). */
    void timerCallback() override;

    /** The cancel button calls onCancel (when set), then hides the overlay. */
    void buttonClicked (Button* button) override;

    /** Black at 0.8 opacity over everything, the text in white above the button. */
    void paint (Graphics& g) override;

    /** Centres the cancel button (a tenth of the width, 7 % of the height) and
        moves it down to 72.8 % of the height. */
    void resized() override;

    /** Hiding the overlay drops a pending hide. */
    void visibilityChanged() override;

    std::function<void()> onCancel;   // ends the processor's learn; set by the editor
    String typeText;                  // "CC", "PC", "Note" or ""
    int number = -1;                  // controller, program or note number
    String nameText;                  // "(D3)" for a note, else ""
    bool detected = false;            // false: "Listening..."
    TextButton cancelButton { "Cancel" };

    /** How long the detected event stays on screen, in milliseconds. */
    static constexpr int detectedDisplayMs = 1500;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKMidiLearnComponent)
};
} // namespace juce
