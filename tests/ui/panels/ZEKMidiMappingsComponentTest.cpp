// The MIDI mapping panel and its grid of rows.
#include <gtest/gtest.h>

#include "framework/MidiMappingModel.h"
#include "support/UiTestSupport.h"
#include "ui/panels/ZEKMidiMappingsComponent.h"

#include <memory>
#include <vector>

namespace
{
// Rows owned by the test, as a row builder would own them.
struct Rows
{
    explicit Rows (int count)
    {
        for (int i = 0; i < count; ++i)
            rows.push_back (std::make_unique<juce::Component>());
    }

    void addTo (juce::ZEKMidiMappingGrid& grid)
    {
        for (auto& row : rows)
            grid.addRow (*row);
    }

    std::vector<std::unique_ptr<juce::Component>> rows;
};
} // namespace

TEST (ZEKMidiMappingGrid, EmptyGridIs200HighAndSaysSo)
{
    juce::ZEKMidiMappingGrid grid;
    grid.setBounds (5, 7, 1000, 0);
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (5, 7, 1000, 200));

    // The text sits in its band (y 100 to 150) only.
    const auto image = UiTest::snapshot (grid);
    EXPECT_TRUE (UiTest::hasWhiteIn (image, { 0, 100, 1000, 50 }));
    EXPECT_FALSE (UiTest::hasWhiteIn (image, { 0, 0, 1000, 100 }));
    EXPECT_FALSE (UiTest::hasWhiteIn (image, { 0, 150, 1000, 50 }));
}

TEST (ZEKMidiMappingGrid, RowsStackEveryRowHeightPlusThree)
{
    juce::ZEKMidiMappingGrid grid;
    Rows rows (10);
    rows.addTo (grid);
    grid.setBounds (0, 0, 1000, 0);

    EXPECT_EQ (grid.getNumRows(), 10);
    EXPECT_EQ (grid.getHeight(), 230);

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (rows.rows[(size_t) i]->getParentComponent(), &grid);
        EXPECT_TRUE (rows.rows[(size_t) i]->isVisible());
        EXPECT_EQ (rows.rows[(size_t) i]->getBounds(), juce::Rectangle<int> (0, i * 23, 1000, 20)) << i;
    }

    // With rows there is no "No MIDI mappings" (the plain rows draw nothing).
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (grid)));

    // Narrower: rows (int) (510 x 0.02) = 10 high, every 13; 130 is below the minimum.
    grid.setSize (510, 230);
    EXPECT_EQ (grid.getHeight(), 200);
    EXPECT_EQ (rows.rows[9]->getBounds(), juce::Rectangle<int> (0, 117, 510, 10));
}

TEST (ZEKMidiMappingGrid, RowsLeaveWhenDeletedOrRemovedAndStayTheirOwners)
{
    juce::ZEKMidiMappingGrid grid;
    grid.setSize (1000, 0);
    Rows rows (10);
    rows.addTo (grid);
    grid.addRow (*rows.rows[0]);   // added once only
    ASSERT_EQ (grid.getHeight(), 230);

    rows.rows[0].reset();   // its owner deletes a row: the others move up
    EXPECT_EQ (grid.getNumRows(), 9);
    EXPECT_EQ (grid.getHeight(), 207);
    EXPECT_EQ (rows.rows[1]->getY(), 0);

    juce::Component elsewhere;   // taken by another parent: gone at the next layout
    elsewhere.addChildComponent (*rows.rows[9]);
    grid.layoutRows();
    EXPECT_EQ (grid.getNumRows(), 8);
    EXPECT_EQ (grid.getHeight(), 200);
    rows.rows[9].reset();

    grid.removeAllRows();
    EXPECT_EQ (grid.getNumRows(), 0);
    EXPECT_EQ (grid.getHeight(), 200);
    EXPECT_EQ (rows.rows[1]->getParentComponent(), nullptr);

    // A grid that goes first leaves its rows alive and parentless.
    auto shortLived = std::make_unique<juce::ZEKMidiMappingGrid>();
    shortLived->addRow (*rows.rows[2]);
    shortLived.reset();
    EXPECT_EQ (rows.rows[2]->getParentComponent(), nullptr);
}

TEST (ZEKMidiMappingsComponent, ViewportAndGridLayout)
{
    juce::MidiMappingModel model;
    juce::ZEKMidiMappingsComponent panel;
    panel.setModel (model);
    EXPECT_EQ (panel.grid.getModel(), &model);

    EXPECT_EQ (panel.viewport.getParentComponent(), &panel);
    EXPECT_TRUE (panel.viewport.isVisible());
    EXPECT_TRUE (panel.viewport.getName().isEmpty());
    EXPECT_EQ (panel.viewport.getViewedComponent(), &panel.grid);
    EXPECT_TRUE (panel.grid.isVisible());
    EXPECT_TRUE (panel.viewport.isVerticalScrollBarShown());
    EXPECT_FALSE (panel.viewport.isHorizontalScrollBarShown());
    EXPECT_EQ (panel.viewport.getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId), juce::Colour (0xffc0c0c0));

    panel.setBounds (0, 0, 600, 864);
    EXPECT_EQ (panel.viewport.getBounds(), juce::Rectangle<int> (50, 70, 500, 724));
    EXPECT_EQ (panel.grid.getBounds(), juce::Rectangle<int> (0, 0, 500, 200));
    EXPECT_FALSE (panel.viewport.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (panel.viewport.canScrollVertically());

    // More rows than fit: the grid grows and the viewport scrolls it.
    Rows rows (60);   // 10 high every 13: 780
    rows.addTo (panel.grid);
    EXPECT_EQ (panel.grid.getBounds(), juce::Rectangle<int> (0, 0, 500, 780));
    EXPECT_TRUE (panel.viewport.getVerticalScrollBar().isVisible());
    EXPECT_TRUE (panel.viewport.canScrollVertically());

    panel.setSize (1100, 864);   // the grid follows the panel's width
    EXPECT_EQ (panel.grid.getWidth(), 1000);
    EXPECT_EQ (panel.grid.getHeight(), 60 * 23);
}

TEST (ZEKMidiMappingsComponent, ClickOutsideTheViewportHidesAndPaint)
{
    juce::Component editor;
    juce::ZEKMidiMappingsComponent panel;
    editor.setSize (600, 864);
    editor.addAndMakeVisible (panel);
    panel.setBounds (editor.getLocalBounds());

    // Clicks inside the viewport go to the viewport's own components.
    EXPECT_EQ (panel.getComponentAt (10, 10), &panel);
    EXPECT_EQ (panel.getComponentAt (595, 860), &panel);
    EXPECT_NE (panel.getComponentAt (100, 100), &panel);

    // Darkened, the title in white at the top, the viewport's faint grey ground.
    const auto image = UiTest::snapshot (panel);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 204);
    EXPECT_TRUE (UiTest::hasWhiteIn (image, { 0, 20, 600, 50 }));
    EXPECT_FALSE (UiTest::hasWhiteIn (image, { 0, 0, 600, 20 }));
    EXPECT_GT (image.getPixelAt (60, 790).getRed(), 0);   // grey over black, below the grid
    EXPECT_EQ (image.getPixelAt (20, 790).getRed(), 0);

    panel.mouseDown (UiTest::makeMouseEvent (panel, { 10.0f, 10.0f }));
    EXPECT_FALSE (panel.isVisible());
}
