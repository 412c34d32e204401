// Pointer events that JUCE has read from the X connection into Xlib's queue
// without dispatching them: the editor hands them on within a tick, so a
// pointer that comes to rest on a knob shows its hint and its bubble.
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "support/UiTestSupport.h"

namespace
{
using PendingInputOnDesktop = ProductEditorFixture;
} // namespace

// The real pointer moves onto the Input knob and, before the event loop looks
// at the connection again, JUCE asks the server where the pointer is: the
// answer comes after the pointer's own events, which JUCE's connection reads
// with it into Xlib's queue, leaving nothing to read. This is what happens
// when the pointer moves while JUCE waits on its timers for the pointer's
// position or a painted image's completion.
TEST_F (PendingInputOnDesktop, APointerRestingOnAKnobShowsItsHintAndBubble)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = open();
    UiTest::DesktopWindow window (e);
    auto* knob = e.getKnob (paramIds::paramInput);
    ASSERT_NE (knob, nullptr);

    juce::Desktop::setMousePosition (e.localPointToGlobal (juce::Point<int> (e.getWidth() / 2, 8)));
    runMessageLoopFor (400);
    ASSERT_EQ (e.hintLabel.getText(), "");
    ASSERT_EQ (knob->getValuePopup(), nullptr);

    juce::Desktop::setMousePosition (knob->localPointToGlobal (knob->getLocalBounds().getCentre()));
    juce::Desktop::getMousePosition();   // a round trip to the server: the pointer's events are queued

    runMessageLoopFor (200);
    EXPECT_EQ (e.hintLabel.getText(), "Input gain of the signal.");
    EXPECT_NE (knob->getValuePopup(), nullptr);
}
