#include "ui/panels/OverlayPanelLook.h"

namespace ZEK
{
void OverlayPanelLook::styleButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffc0c0c0));
}

void OverlayPanelLook::paintBackdrop (juce::Graphics& g, int height)
{
    g.fillAll (juce::Colours::black.withAlpha (0.8f));
    g.setColour (juce::Colours::white);
    g.setFont ((float) height * 0.05f);
}
} // namespace ZEK
