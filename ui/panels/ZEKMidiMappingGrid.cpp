/*
 * Keeps an ordered list of borrowed row components, shows them as children and stacks them top to
 * bottom, sizing itself to fit. It listens to each row so that a deleted row is dropped, and on
 * any change of children it drops rows another parent took before laying out again. Every add,
 * removal or resize ends in layoutRows, the one place that sizes the grid and places the rows.
 */
#include "ui/panels/ZEKMidiMappingGrid.h"

namespace juce
{
ZEKMidiMappingGrid::ZEKMidiMappingGrid() = default;

ZEKMidiMappingGrid::~ZEKMidiMappingGrid()
{
    // The component base takes the rows out of this grid; they stay alive.
    for (auto* row : rows)
        row->removeComponentListener (this);

    rows.clear();
}

void ZEKMidiMappingGrid::addRow (Component& row)
{
    // A row already held is ignored, so it is never listed or listened to twice.
    if (rows.contains (&row))
        return;

    rows.add (&row);
    row.addComponentListener (this);
    addAndMakeVisible (row);
    layoutRows();
    repaint();
}

void ZEKMidiMappingGrid::removeAllRows()
{
    // A copy, since forgetRow shrinks rows while it runs; rows are forgotten before they are
    // removed, so childrenChanged finds nothing left to drop and only the final layout runs.
    const auto taken = rows;

    for (auto* row : taken)
        forgetRow (row);

    for (auto* row : taken)
        removeChildComponent (row);

    if (! taken.isEmpty())
    {
        layoutRows();
        repaint();
    }
}

void ZEKMidiMappingGrid::layoutRows()
{
    forgetRowsElsewhere();

    const int width = getWidth();
    // A width of 500 gives rows 10 high every 13 pixels: 20 rows need 260, while 5 rows still get
    // 200.
    const int rowHeight = (int) (width * 0.02);
    const int step = rowHeight + 3;

    // Resizing calls resized(), which comes back here once with the same height.
    setBounds (getX(), getY(), width, jmax (step * rows.size(), 200));

    for (int i = 0; i < rows.size(); ++i)
        rows.getUnchecked (i)->setBounds (0, i * step, width, rowHeight);
}

void ZEKMidiMappingGrid::resized()
{
    layoutRows();
}

void ZEKMidiMappingGrid::paint (Graphics& g)
{
    if (! rows.isEmpty())
        return;

    g.setColour (Colours::white);
    g.setFont ((float) getHeight() * 0.1f);
    g.drawText ("No MIDI mappings", Rectangle<int> (0, 100, getWidth(), 50), Justification::centred, true);
}

void ZEKMidiMappingGrid::childrenChanged()
{
    if (forgetRowsElsewhere())
    {
        layoutRows();
        repaint();
    }
}

void ZEKMidiMappingGrid::componentBeingDeleted (Component& row)
{
    // The row is still this grid's child here; it is simply left out.
    forgetRow (&row);
    layoutRows();
    repaint();
}

bool ZEKMidiMappingGrid::forgetRowsElsewhere()
{
    bool forgotten = false;

    // Walks backwards so that dropping a row does not skip the one after it.
    for (int i = rows.size(); --i >= 0;)
    {
        if (auto* row = rows.getUnchecked (i); row->getParentComponent() != this)
        {
            forgetRow (row);
            forgotten = true;
        }
    }

    return forgotten;
}

void ZEKMidiMappingGrid::forgetRow (Component* row)
{
    if (rows.contains (row))
    {
        rows.removeFirstMatchingValue (row);
        row->removeComponentListener (this);
    }
}
} // namespace juce
