/*
 * Fills its own background colour and stretches each framework panel child over the whole view
 * whenever it is resized.
 */
#include "ui/panels/ZEKViewContainerComponent.h"

ZEKViewContainerComponent::ZEKViewContainerComponent()
{
    setOpaque (true);
    hasBackground = true;
    background = juce::Colour (0xffff0000);
}

ZEKViewContainerComponent::~ZEKViewContainerComponent() = default;

void ZEKViewContainerComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    juce::ZEKComponentBase::paint (g);
}

void ZEKViewContainerComponent::resized()
{
    // Clamped at zero so that a negative size never reaches a child.
    const auto w = juce::jmax (0, getWidth());
    const auto h = juce::jmax (0, getHeight());

    for (auto* child : getChildren())
        if (dynamic_cast<juce::ZEKComponentBase*> (child) != nullptr)
            child->setBounds (0, 0, w, h);
}
