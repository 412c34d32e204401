/*
 * Shared styling for the overlay panels: button colours, button placement, and the backdrop and
 * text state that their paint methods draw over.
 */
#include "ui/panels/OverlayPanelLook.h"

namespace ZEK
{
void OverlayPanelLook::styleButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffc0c0c0));
}

void OverlayPanelLook::placeButton (juce::Button& button, int panelWidth, int panelHeight)
{
    button.centreWithSize ((int) (panelWidth * 0.1), (int) (panelHeight * 0.07));
    // 0.13 x 5.6 = 0.728, so with w = 600 and h = 400 the button is 60 x 28 at (270, 291).
    button.setTopLeftPosition (button.getX(), (int) (panelHeight * 0.13 * 5.6));
}

void OverlayPanelLook::paintBackdrop (juce::Graphics& g, int height)
{
    g.fillAll (juce::Colours::black.withAlpha (0.8f));
    g.setColour (juce::Colours::white);
    g.setFont ((float) height * 0.05f);
}
} // namespace ZEK
