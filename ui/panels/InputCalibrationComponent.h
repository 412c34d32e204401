// The input calibration panel: a message, a progress bar and "Cancel" over the editor.
#pragma once

#include "ui/panels/InputCalibrationListener.h"
#include "ui/widgets/ZEKTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    A darkened panel over the editor for an input calibration step: the
    message (or "Process complete"), a progress bar showing progress and a
    "Cancel" button that tells the listener. Whoever runs a calibration sets
    progress and complete and may start the panel's timer, which hides the
    panel when it fires. The progress bar runs only while the panel is shown.
    Message thread.
*/
class InputCalibrationComponent : public Component,
                                  public Button::Listener,
                                  public Timer
{
public:
    /** A hidden panel at progress 0 with the default message. */
    InputCalibrationComponent();
    ~InputCalibrationComponent() override;

    /** "Cancel" tells the listener (when set), then hides the panel. */
    void buttonClicked (Button* button) override;
    void buttonStateChanged (Button*) override {}

    /** Hides the panel and stops the timer. */
    void timerCallback() override;

    /** Black at 0.8 opacity and the text in white above the progress bar. */
    void paint (Graphics& g) override;

    /** The progress bar (half the width, 7 % of the height) at 41.6 % of the
        height and "Cancel" (a tenth of the width) at 72.8 %, both centred. */
    void resized() override;

    /** The progress bar is shown with the panel. */
    void visibilityChanged() override;

    /** "Process complete" when complete, else message. */
    String getDisplayText() const;

    double progress = 0.0;                         // 0..1, shown by progressBar
    ProgressBar progressBar { progress };
    bool complete = false;
    InputCalibrationListener* listener = nullptr;  // not owned; the editor
    ZEKTextButton cancelButton { "Cancel" };
    String message { "Play instrument, strum chords..." };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputCalibrationComponent)
};
} // namespace juce
