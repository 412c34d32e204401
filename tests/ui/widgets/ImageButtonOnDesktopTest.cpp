/*
 * Checks an image button's hover behaviour with a real pointer over a real window, where JUCE's
 * own mouse handling delivers the enter, move and exit events. One button keeps its bubble inside
 * the panel and hands its hint text to a recording help manager. The other has no bubble parent,
 * so its bubble opens as a separate desktop window, which the test counts through the number of
 * component peers.
 */
#include <gtest/gtest.h>

#include "support/FakeClock.h"
#include "support/UiTestSupport.h"
#include "ui/widgets/ContextualHelpManager.h"
#include "ui/widgets/ZEKImageButton.h"

namespace
{
// Records each text the button passes to showHelp, so the test can check both whether help was
// asked for and what was sent.
struct HelpRecorder : juce::ContextualHelpManager
{
    void showHelp (juce::Component&, const juce::String& text) override { texts.add (text); }
    juce::StringArray texts;
};
} // namespace

// The pointer moving over a real window: the button gets its enter, move and
// exit from JUCE's mouse handling, as in a host.
TEST (ImageButtonOnDesktop, HoverShowsHintAndBubbleAndLeavingClosesTheBubble)
{
    ZIRNA_REQUIRE_DISPLAY();

    FakeClock clock;
    HelpRecorder help;
    juce::Component panel;
    panel.setSize (300, 200);

    juce::ZEKImageButton inPanel, onDesktop;
    inPanel.setButtonImagesAndAddTo (&panel, UiTest::makeImage (40, 20, juce::Colours::grey), {}, {});
    inPanel.setTopLeftPosition (100, 100);
    inPanel.setPopupTexts ("Tape Delay", "Granular Delay", &panel);
    inPanel.setHintText ("Chooses the delay type.");
    inPanel.helpManager = &help;

    onDesktop.setButtonImagesAndAddTo (&panel, UiTest::makeImage (40, 20, juce::Colours::grey), {}, {});
    onDesktop.setTopLeftPosition (200, 40);
    // With a null parent, the bubble for this button goes onto the desktop as its own window,
    // which is why the peer count rises to 2 at hover.
    onDesktop.setPopupTexts ("Off", "On", nullptr);

    // Puts the panel on screen as one window, which makes the single peer that the counts below
    // start from.
    UiTest::DesktopWindow window (panel);

    // (110, 110) falls inside the first button, which spans x 100..140 and y 100..120.
    window.moveMouseTo ({ 110.0f, 110.0f });
    EXPECT_TRUE (inPanel.isMouseOver());
    ASSERT_EQ (help.texts.size(), 1);
    EXPECT_EQ (help.texts[0], "Chooses the delay type.");
    ASSERT_NE (inPanel.getPopupDisplay(), nullptr);
    EXPECT_EQ (inPanel.getPopupDisplay()->getText(), "Tape Delay");

    // (10, 10) is outside both buttons, so the first button gets its exit and closes its bubble.
    window.moveMouseTo ({ 10.0f, 10.0f });
    EXPECT_EQ (inPanel.getPopupDisplay(), nullptr);

    // The bubble just closed, and a new one only opens once more than 250 ms have passed since
    // then; 300 ms clears that gap.
    clock.advance (300.0);
    window.moveMouseTo ({ 210.0f, 50.0f });
    ASSERT_NE (onDesktop.getPopupDisplay(), nullptr);
    EXPECT_TRUE (onDesktop.getPopupDisplay()->isOnDesktop());
    EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 2);

    window.moveMouseTo ({ 10.0f, 10.0f });
    EXPECT_EQ (onDesktop.getPopupDisplay(), nullptr);
    EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 1);
}
