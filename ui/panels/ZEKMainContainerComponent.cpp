/*
 * Stacks the top bar, the view and the bottom bar, in that order from the top. The bottom bar
 * starts hidden and sits directly under the view.
 */
#include "ui/panels/ZEKMainContainerComponent.h"

ZEKMainContainerComponent::ZEKMainContainerComponent()
{
    setOpaque (true);

    topBar.hasBackground = true;
    topBar.background = juce::Colour (0xff008000);

    addAndMakeVisible (topBar);
    addAndMakeVisible (view);
    addChildComponent (bottomBar);
}

ZEKMainContainerComponent::~ZEKMainContainerComponent() = default;

void ZEKMainContainerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ZEKMainContainerComponent::resized()
{
    // Each area's top is the sum of the heights above it, all in design units.
    setScaledBounds (topBar, 0, 0, width, topHeight);
    setScaledBounds (view, 0, topHeight, width, viewHeight);
    setScaledBounds (bottomBar, 0, topHeight + viewHeight, bottomWidth, bottomHeight);
}
