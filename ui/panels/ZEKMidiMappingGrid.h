// The scrolling list of MIDI mapping rows inside the mapping panel.
#pragma once

#include "ui/widgets/ZEKComponentBase.h"

namespace juce
{
class MidiMappingModel;

/**
    A column of mapping rows, each as wide as the grid and 2 % of its width
    high, 3 pixels apart; at least 200 pixels high, with "No MIDI mappings"
    while it holds no row. The rows are components of their owner's that the
    grid shows and places; a row that is deleted leaves the grid. Message thread.
*/
class ZEKMidiMappingGrid : public ZEKComponentBase,
                           private ComponentListener
{
public:
    ZEKMidiMappingGrid();
    ~ZEKMidiMappingGrid() override;

    /** The mapping model the rows show (the processor's). */
    void setModel (MidiMappingModel& newModel) noexcept { model = &newModel; }
    MidiMappingModel* getModel() const noexcept { return model; }

    /** Shows row (not owned) below the others and lays the rows out again. */
    void addRow (Component& row);
    /** Takes every row out of the grid (they are not deleted). */
    void removeAllRows();
    int getNumRows() const noexcept { return rows.size(); }
    Component* getRow (int index) const noexcept { return rows[index]; }

    /** Row height (int) (width x 0.02) placed every row height + 3 pixels; the
        grid keeps its position and width and takes the rows' height, at least 200. */
    void layoutRows();

    void resized() override;
    /** "No MIDI mappings" in white while there is no row. */
    void paint (Graphics& g) override;
    /** Forgets rows that are no longer its children. */
    void childrenChanged() override;

private:
    /** A row being deleted leaves the grid. */
    void componentBeingDeleted (Component& row) override;
    /** Drops rows that another parent took; true when one was dropped. */
    bool forgetRowsElsewhere();
    void forgetRow (Component* row);

    MidiMappingModel* model = nullptr;
    Array<Component*> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKMidiMappingGrid)
};
} // namespace juce
