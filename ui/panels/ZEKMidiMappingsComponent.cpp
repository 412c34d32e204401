/*
 * Builds the mapping panel: a title over a dimmed backdrop and a viewport that scrolls the grid
 * vertically. The grid belongs to this panel, not to the viewport, and takes the viewport's width
 * while its own rows set its height.
 */
#include "ui/panels/ZEKMidiMappingsComponent.h"

#include "ui/panels/OverlayPanelLook.h"

namespace juce
{
ZEKMidiMappingsComponent::GridViewport::GridViewport()
    : Viewport (String())
{
}

ZEKMidiMappingsComponent::GridViewport::~GridViewport() = default;

void ZEKMidiMappingsComponent::GridViewport::paint (Graphics& g)
{
    g.fillAll (Colours::darkgrey.withAlpha (0.2f));
}

//==============================================================================
ZEKMidiMappingsComponent::ZEKMidiMappingsComponent()
{
    grid.setVisible (true);
    viewport.setViewedComponent (&grid, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.getVerticalScrollBar().setColour (ScrollBar::thumbColourId, Colour (0xffc0c0c0));
    addAndMakeVisible (viewport);
}

ZEKMidiMappingsComponent::~ZEKMidiMappingsComponent()
{
    // Members are destroyed in reverse order, grid before viewport, so the viewport lets go of the
    // grid here first.
    viewport.setViewedComponent (nullptr, false);
}

void ZEKMidiMappingsComponent::paint (Graphics& g)
{
    ZEK::OverlayPanelLook::paintBackdrop (g, getHeight());
    g.drawText ("MIDI Mappings", Rectangle<int> (0, 20, getWidth(), 50), Justification::centred, true);
}

void ZEKMidiMappingsComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // An 800 x 600 panel gives a 700 x 460 viewport at (50, 70).
    viewport.setBounds (50, 70, w - 100, h - 140);

    // The viewport keeps its content at its own origin; the grid takes the
    // viewport's width and the height its rows need.
    grid.setTopLeftPosition (50, 70);
    grid.setSize (w - 100, 0);
    grid.layoutRows();
}

void ZEKMidiMappingsComponent::mouseDown (const MouseEvent&)
{
    setVisible (false);
}
} // namespace juce
