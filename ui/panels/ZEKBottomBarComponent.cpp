/*
 * Fills the bottom strip with backgroundColour, then lets the base class paint over it.
 */
#include "ui/panels/ZEKBottomBarComponent.h"

ZEKBottomBarComponent::ZEKBottomBarComponent()
{
    hasBackground = true;
    background = juce::Colour (0xffffff00);
}

ZEKBottomBarComponent::~ZEKBottomBarComponent() = default;

void ZEKBottomBarComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    juce::ZEKComponentBase::paint (g);
}
