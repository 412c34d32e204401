/*
 * Tests ZEKComponentBase: how a scale change travels down the child tree, how scaled bounds are
 * rounded, and when the panel paints. Scale reaches only children that are themselves
 * ZEKComponentBase and whose scale differs. Branches already at the scale are skipped, and a plain
 * Component stops the chain. setScaledBounds multiplies in float and rounds ties to even. Painting
 * is tested with snapshots of a small panel.
 */
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/widgets/ZEKComponentBase.h"

#include <limits>

namespace
{
// Counts the setScale calls that reach each panel and then forwards to the base class, so a test
// can tell which panels were visited.
struct Panel : juce::ZEKComponentBase
{
    void setScale (float s) override
    {
        ++setScaleCalls;
        juce::ZEKComponentBase::setScale (s);
    }

    int setScaleCalls = 0;
};
} // namespace

TEST (ZEKComponentBase, ScaleReachesEveryPanelBelowThroughPanelsOnly)
{
    // The tree is top → a → a1, top → b → b1, top → plain → underPlain, and top → nan.
    Panel top, a, a1, b, b1, nan;
    juce::Component plain;
    Panel underPlain;

    top.addChildComponent (a);
    a.addChildComponent (a1);
    top.addChildComponent (b);
    b.addChildComponent (b1);
    top.addChildComponent (plain);
    plain.addChildComponent (underPlain);
    top.addChildComponent (nan);

    // b already holds 0.8, so it is skipped, and b1 below it keeps its scale of 1.0.
    b.scale = 0.8f;   // already there: skipped, and so is everything below it
    // NaN never compares equal, so this panel counts as different and gets the new scale.
    nan.scale = std::numeric_limits<float>::quiet_NaN();

    top.scale = 0.8f;
    top.setScale (0.8f);

    EXPECT_EQ (a.scale, 0.8f);
    EXPECT_EQ (a1.scale, 0.8f);
    EXPECT_EQ (nan.scale, 0.8f);          // NaN counts as different
    EXPECT_EQ (b.setScaleCalls, 0);
    EXPECT_EQ (b1.scale, 1.0f);
    EXPECT_EQ (underPlain.scale, 1.0f);   // a plain component ends the chain
    EXPECT_EQ (a.setScaleCalls, 1);
    EXPECT_EQ (a1.setScaleCalls, 1);
}

// Expected values: 0.7 × 864 = 604.8 rounds to 605; 0.5 × (5, 7, 9, 11) gives 2.5, 3.5, 4.5, 5.5,
// which round to 2, 4, 4, 6; and 1.5 × (1, 3, 5, 7) gives 1.5, 4.5, 7.5, 10.5, which round to 2,
// 4, 8, 10.
TEST (ZEKComponentBase, ScaledBoundsRoundInSinglePrecisionWithTiesToEven)
{
    struct Case { float scale; int x, y, w, h; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { 0.7f, 0, 0, 600, 864, { 0, 0, 420, 605 } },    // 604.8 rounds up
        { 0.7f, 0, 864, 600, 980, { 0, 605, 420, 686 } }, // 0.7 x 980 is 686 in float
        { 0.5f, 5, 7, 9, 11, { 2, 4, 4, 6 } },            // 2.5, 3.5, 4.5, 5.5: ties to even
        { 1.5f, 1, 3, 5, 7, { 2, 4, 8, 10 } },            // 1.5, 4.5, 7.5, 10.5
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        juce::ZEKComponentBase panel;
        juce::Component child;
        panel.scale = c.scale;
        panel.setScaledBounds (child, c.x, c.y, c.w, c.h);
        EXPECT_EQ (child.getBounds(), c.expected);
    }
}

// Both hasBackground and debugOutline must be set before anything is drawn; the outline is yellow
// at the edge pixels, and the background fills the inside.
TEST (ZEKComponentBase, DrawsItsOutlineOnlyWithBothDebugFlags)
{
    juce::ZEKComponentBase panel;
    panel.setSize (10, 8);
    // The base class asks for keyboard focus.
    EXPECT_TRUE (panel.getWantsKeyboardFocus());

    panel.hasBackground = true;
    panel.background = juce::Colours::red;
    // A background colour alone leaves the snapshot blank.
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (panel)));

    panel.debugOutline = true;
    const auto image = UiTest::snapshot (panel);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xffffff00));
    EXPECT_EQ (image.getPixelAt (9, 7), juce::Colour (0xffffff00));
    EXPECT_EQ (image.getPixelAt (5, 4), juce::Colours::red);
}
