// The panel that lists the MIDI mappings over the whole editor.
#pragma once

#include "ui/widgets/ZEKComponentBase.h"
#include "ui/panels/ZEKMidiMappingGrid.h"

namespace juce
{
/**
    A darkened panel over the editor with the title "MIDI Mappings" and the
    mapping grid in a vertically scrolling viewport 50 pixels in from the sides
    and 70 from the top and bottom. A click on the panel outside the viewport
    hides it. Message thread.
*/
class ZEKMidiMappingsComponent : public ZEKComponentBase
{
public:
    /** The viewport: a faint grey ground under the grid. */
    class GridViewport : public Viewport
    {
    public:
        GridViewport();
        ~GridViewport() override;

        /** Dark grey (0xff555555) at 0.2 opacity. */
        void paint (Graphics& g) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridViewport)
    };

    /** Hidden by its owner; the viewport shows the grid (not owned by it). */
    ZEKMidiMappingsComponent();
    ~ZEKMidiMappingsComponent() override;

    /** Binds the grid to the processor's mapping model. */
    void setModel (MidiMappingModel& model) noexcept { grid.setModel (model); }

    /** Black at 0.8 opacity over everything, the title in white at the top. */
    void paint (Graphics& g) override;
    /** Places the viewport and gives the grid the viewport's width. */
    void resized() override;
    /** Hides the panel. */
    void mouseDown (const MouseEvent& e) override;

    GridViewport viewport;
    ZEKMidiMappingGrid grid;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKMidiMappingsComponent)
};
} // namespace juce
