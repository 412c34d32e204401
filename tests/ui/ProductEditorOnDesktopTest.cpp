// The product editor in a real window: the pointer over its controls shows
// their hints, a press on a tab shows its page, and the window paints.
#include "ProductEditorTestSupport.h"
#include "support/UiTestSupport.h"

namespace
{
using ProductEditorOnDesktop = ProductEditorFixture;
} // namespace

TEST_F (ProductEditorOnDesktop, PointerHintsAndTabPresses)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = open();
    UiTest::DesktopWindow window (e);
    runMessageLoopFor (100);

    // Centre of a section knob (column B of the Wow/Flutter page) at scale 0.8.
    window.moveMouseTo ({ 192.0f, 598.0f });
    EXPECT_EQ (e.hintLabel.getText(), "Sets the fast Flutter frequency.");

    // Onto the Reverb tab (design 441..519, 581..659, drawn at 0.8).
    window.moveMouseTo ({ 384.0f, 496.0f });
    EXPECT_EQ (e.hintLabel.getText(), "A selection of two reverb modes: Hall and Shimmer.");

    window.clickAt ({ 384.0f, 496.0f });
    runMessageLoopFor (50);
    EXPECT_EQ (e.getCurrentPage(), 3);
    EXPECT_TRUE (e.reverbTab.getToggleState());
    EXPECT_EQ (e.captionD.getText(), "MOD DEPTH");

    // Over the background: the line empties when the pointer leaves the tab.
    window.moveMouseTo ({ 240.0f, 20.0f });
    EXPECT_EQ (e.hintLabel.getText(), "");

    const auto image = UiTest::snapshot (e);
    EXPECT_FALSE (UiTest::isBlank (image));
    EXPECT_EQ (image.getWidth(), 480);
    EXPECT_EQ (image.getHeight(), 691);
}
