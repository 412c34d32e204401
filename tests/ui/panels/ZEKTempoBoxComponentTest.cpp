// The tempo box: its number, the range it holds, typed and dragged tempos, the
// order of its notifications and its layout.
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "ui/panels/ZEKTempoBoxComponent.h"

#include <limits>
#include <vector>

namespace
{
// Listener calls and the fixture's callback write into the same vector, so the order between the
// two is what gets checked.
struct Recorder : juce::ZEKTempoBoxComponent::TempoListener
{
    // One decimal: a tempo of 133 is recorded as "listener 133.0".
    void tempoChanged (float bpm) override { events.push_back ("listener " + juce::String (bpm, 1)); }
    std::vector<juce::String> events;
};

struct TempoBox : ::testing::Test
{
    void SetUp() override
    {
        // Every fixture test starts from a 100 by 60 box; the Layout test's first bounds come from
        // this size.
        box.setSize (100, 60);
        // The listener is attached only after this, so the start notification reaches nobody and
        // the recorder starts empty.
        runPostedMessages();   // the start value's own notification
        box.listener = &recorder;
        box.onTempoChange = [this] (float bpm) { recorder.events.push_back ("callback " + juce::String (bpm, 1)); };
    }

    // Runs anything a test left posted while the box and recorder still exist.
    void TearDown() override { runPostedMessages(); }

    /** Types text into the value entry and presses Return. */
    void type (const juce::String& text)
    {
        // A double click on the box opens the slider's value editor; the assertion stops the
        // helper if it did not open.
        box.mouseDoubleClick (UiTest::makeMouseEvent (box, { 80.0f, 5.0f }));
        ASSERT_TRUE (box.slider.getValueEditor().isVisible());
        box.slider.getValueEditor().setText (text);
        // Return commits the typed text; the posted messages are run so any updates that follow
        // arrive before the checks.
        box.slider.textEditorReturnKeyPressed (box.slider.getValueEditor());
        runPostedMessages();
        EXPECT_FALSE (box.slider.getValueEditor().isVisible());
    }

    /** A vertical drag of the knob by dy pixels (negative: upwards). */
    void drag (float dy)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> start { 25.0f, 15.0f };
        // Every event uses the same time and the same mouse-down position, start, and targets the
        // slider directly.
        auto event = [&] (juce::Point<float> position, juce::ModifierKeys mods)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                     juce::MouseInputSource::defaultTiltY, &box.slider, &box.slider, now, start, now, 1, false);
        };

        box.slider.mouseDown (event (start, juce::ModifierKeys::leftButtonModifier));
        box.slider.mouseDrag (event (start.translated (0.0f, dy), juce::ModifierKeys::leftButtonModifier));
        // The mouse-up carries no buttons, ending the drag where the drag event left it.
        box.slider.mouseUp (event (start.translated (0.0f, dy), juce::ModifierKeys()));
        runPostedMessages();
    }

    juce::ZEKTempoBoxComponent box;
    Recorder recorder;
};
} // namespace

// Without the fixture nothing is drained at first: the start value of 120 is reported only when
// posted messages run, exactly once, and no callback is set yet.
TEST (TempoBoxStart, ShowsOneHundredTwentyAndReportsItOnce)
{
    juce::ZEKTempoBoxComponent box;
    Recorder recorder;
    box.listener = &recorder;

    EXPECT_EQ (box.label.getText(), "120");
    EXPECT_EQ (box.slider.getMinimum(), 1.0);
    EXPECT_EQ (box.slider.getMaximum(), 960.0);
    EXPECT_EQ (box.slider.getInterval(), 1.0);
    EXPECT_EQ (box.slider.getParentComponent(), &box);
    EXPECT_EQ (&box.slider.getLookAndFeel(), box.look.get());

    runPostedMessages();
    EXPECT_EQ (recorder.events, (std::vector<juce::String> { "listener 120.0" }));
}

TEST_F (TempoBox, NewTempoGoesToTheListenerThenTheCallback)
{
    // With sendNotificationSync both reports arrive before setValue returns, listener first, then
    // callback.
    box.slider.setValue (133.0, juce::sendNotificationSync);

    EXPECT_EQ (box.label.getText(), "133");
    EXPECT_EQ (box.getTempo(), 133.0f);
    EXPECT_EQ (recorder.events, (std::vector<juce::String> { "listener 133.0", "callback 133.0" }));
}

TEST_F (TempoBox, TempoIsHeldWithinItsRangeAndNeverNotFinite)
{
    struct Case { double set; float shown; };
    // Out-of-range values go to the nearest end: 2000 and infinity give 960; -5, 0 and minus
    // infinity give 1; interval 1 rounds 72.6 to 73.
    const Case cases[] = { { 2000.0, 960.0f }, { -5.0, 1.0f }, { 0.0, 1.0f },
                           { std::numeric_limits<double>::infinity(), 960.0f },
                           { -std::numeric_limits<double>::infinity(), 1.0f },
                           { 72.6, 73.0f } };

    for (const auto& c : cases)
    {
        // Going back to 133 first makes every case a real change, so each one is reported.
        box.slider.setValue (133.0, juce::sendNotificationSync);
        recorder.events.clear();
        box.slider.setValue (c.set, juce::sendNotificationSync);
        EXPECT_EQ (box.getTempo(), c.shown) << c.set;
        EXPECT_EQ (recorder.events.back(), "callback " + juce::String (c.shown, 1)) << c.set;
    }

    // A NaN set from code is put back and reported to nobody.
    recorder.events.clear();
    // NaN is replaced by the last value, 73; the label keeps "73" and no report is posted, even
    // after messages run.
    box.slider.setValue (std::numeric_limits<double>::quiet_NaN(), juce::sendNotificationSync);
    runPostedMessages();
    EXPECT_EQ (box.getTempo(), 73.0f);
    EXPECT_EQ (box.slider.getValue(), 73.0);
    EXPECT_EQ (box.label.getText(), "73");
    EXPECT_TRUE (recorder.events.empty());
}

// A double click on the box opens the value entry; what is typed is held in
// the range, and what is not a finite number changes nothing.
TEST_F (TempoBox, TypedTempos)
{
    struct Case { const char* text; float tempo; };
    // The cases run in order on one box, so "abc" and "" reading 1 is the value left by "-30",
    // unchanged; "98.4" rounds to 98.
    const Case cases[] = { { "140", 140.0f }, { "5000", 960.0f }, { "0", 1.0f }, { "-30", 1.0f },
                           { "abc", 1.0f }, { "", 1.0f }, { "98.4", 98.0f }, { "1k", 960.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        type (c.text);
        EXPECT_EQ (box.getTempo(), c.tempo);
        // The label shows the tempo as a whole number.
        EXPECT_EQ (box.label.getText(), juce::String ((int) c.tempo));
    }

    recorder.events.clear();
    // Four hundred nines are beyond the largest double; the tempo stays at the 960 left by "1k",
    // and no listener or callback hears anything.
    type (juce::String::repeatedString ("9", 400));   // beyond any double
    EXPECT_EQ (box.getTempo(), 960.0f);
    EXPECT_TRUE (recorder.events.empty());
}

// Sixty pixels of vertical drag cover the whole range.
TEST_F (TempoBox, DraggedTempo)
{
    box.slider.setValue (120.0, juce::sendNotificationSync);
    // Worked example: 6 pixels is a tenth of 60, and a tenth of the span 959 is 95.9; 120 plus
    // 95.9 is 215.9, which rounds to 216.
    drag (-6.0f);   // a tenth of the range: 95.9 up
    EXPECT_EQ (box.getTempo(), 216.0f);

    // A full-range drag up from 216 goes past the top and stops at 960; the full drag down then
    // stops at 1.
    drag (-60.0f);
    EXPECT_EQ (box.getTempo(), 960.0f);

    drag (60.0f);
    EXPECT_EQ (box.getTempo(), 1.0f);
}

TEST_F (TempoBox, Layout)
{
    // At the fixture's 100 by 60 the label and slider share the same bounds.
    EXPECT_EQ (box.label.getBounds(), juce::Rectangle<int> (0, 17, 50, 30));
    EXPECT_EQ (box.slider.getBounds(), juce::Rectangle<int> (0, 17, 50, 30));
    EXPECT_FLOAT_EQ (box.label.getFont().getHeight(), 15.0f);

    // The background image is 40 by 20, and at scale 0.5 it is placed at 20 by 10.
    box.background.setImage (UiTest::makeImage (40, 20, juce::Colours::grey));
    box.scale = 0.5f;
    box.setSize (200, 60);

    // roundToInt is used so the expected values round the same way as the layout.
    EXPECT_EQ (box.background.getBounds(), juce::Rectangle<int> (0, juce::roundToInt (-0.5f), 20, 10));
    EXPECT_EQ (box.label.getBounds(), juce::Rectangle<int> (20, juce::roundToInt (8.5f), 25, 15));
    // The slider still covers exactly the label's area after the new layout.
    EXPECT_EQ (box.slider.getBounds(), box.label.getBounds());
    EXPECT_FLOAT_EQ (box.label.getFont().getHeight(), 30.0f);
}
