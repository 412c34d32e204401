/*
 * Builds and lays out the calibration panel: the shared backdrop, one line of text, a progress bar
 * bound to progress and a "Cancel" button. The bar is added hidden, and visibilityChanged keeps it
 * shown exactly while the panel is. Both "Cancel" and the timer end by hiding the panel.
 */
#include "ui/panels/InputCalibrationComponent.h"

#include "ui/panels/OverlayPanelLook.h"

namespace juce
{
InputCalibrationComponent::InputCalibrationComponent()
{
    progressBar.setColour (ProgressBar::backgroundColourId, Colour (0xff808080));
    progressBar.setColour (ProgressBar::foregroundColourId, Colour (0xff3c3c3c));
    // Its repaint timer runs while it is visible: it follows the panel.
    addChildComponent (progressBar);

    ZEK::OverlayPanelLook::styleButton (cancelButton);
    cancelButton.addListener (this);
    addAndMakeVisible (cancelButton);
}

InputCalibrationComponent::~InputCalibrationComponent()
{
    cancelButton.removeListener (this);
}

void InputCalibrationComponent::buttonClicked (Button* button)
{
    if (button != &cancelButton)
        return;

    // The listener is optional; without one, "Cancel" only hides the panel.
    if (listener != nullptr)
        listener->calibrationCancelled();

    setVisible (false);
}

void InputCalibrationComponent::timerCallback()
{
    setVisible (false);
    stopTimer();
}

String InputCalibrationComponent::getDisplayText() const
{
    return complete ? String ("Process complete") : message;
}

void InputCalibrationComponent::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    ZEK::OverlayPanelLook::paintBackdrop (g, h);
    g.drawText (getDisplayText(), Rectangle<int> (0, (int) (h * 0.13 * 2), w, (int) (h * 0.1)),
                Justification::centred, true);
}

void InputCalibrationComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Centring first gives the x, and only the top is moved afterwards, so with w = 600 and h =
    // 400 the bar is 300 x 28 at (150, 166).
    progressBar.centreWithSize ((int) (w * 0.5), (int) (h * 0.07));
    progressBar.setTopLeftPosition (progressBar.getX(), (int) (h * 0.13 * 3.2));
    ZEK::OverlayPanelLook::placeButton (cancelButton, w, h);
}

void InputCalibrationComponent::visibilityChanged()
{
    progressBar.setVisible (isVisible());
}
} // namespace juce
