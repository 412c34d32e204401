/*
 * Exercises the knob widget through synthetic mouse events, direct handler calls and a bound
 * processor parameter, and checks what the knob, its value entry, its value bubble and the
 * host-facing parameter end up holding. The Knob fixture builds a 300 x 300 panel with a knob
 * placed in it, and bind() attaches a named parameter so that values pass both ways between knob
 * and processor. Mouse sends events to the knob, and GestureLog records the begin, value and end
 * calls that reach a parameter, so each test can count host gestures. KnobWithBubble adds a
 * look-and-feel and a fake clock for the bubble's timing. ScriptedDialogs answers the right-click
 * menus in advance, and runPostedMessages flushes work that the knob or attachment posts before
 * results are checked.
 */
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"
#include "ui/widgets/ContextualHelpManager.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "tests/ui/widgets/KnobTestSupport.h"
#include "ui/widgets/ZEKLookAndFeel.h"
#include "ui/widgets/ZEKSimpleImageButton.h"
#include "ui/widgets/ZEKSlider.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace
{
using KnobTest::Mouse;
using juce::ModifierKeys;

// Plain modifier flags, so the case tables can combine them with | before wrapping them in
// ModifierKeys.
constexpr auto ctrl = ModifierKeys::ctrlModifier;
constexpr auto alt = ModifierKeys::altModifier;
constexpr auto shift = ModifierKeys::shiftModifier;

// A 40 x 40 knob at (100, 100) of a 300 x 300 panel, set up as the editor does.
struct Knob : ::testing::Test
{
    // The knob's bounds are set after setupSlider has parented it, so the local point (20, 20)
    // used by the tests is the knob's middle.
    Knob()
    {
        panel.setSize (300, 300);
        juce::setupSlider (knob, &panel, nullptr, juce::Slider::RotaryVerticalDrag);
        knob.setBounds (100, 100, 40, 40);
    }

    // Replaces any earlier attachment, so a test binds once before it reads or sets the parameter
    // through the processor.
    void bind (const juce::String& id)
    {
        attachment = juce::ZEKSlider::SliderAttachment::create (processor.state, id, knob);
    }

    // The result is dereferenced unchecked, so the ID must name an existing parameter.
    juce::AudioProcessorParameter& parameter (const juce::String& id) { return *processor.state.getParameter (id); }

    // In the knob's own coordinates, not the panel's.
    const juce::Point<float> centre { 20.0f, 20.0f };

    // Members are destroyed in reverse order, so the mouse and the attachment go before the knob
    // they refer to, and the processor outlives the attachment.
    KnobTest::KnobProcessor processor;
    juce::Component panel;
    juce::ZEKSlider knob;
    std::unique_ptr<juce::ZEKSlider::SliderAttachment> attachment;
    Mouse mouse { knob };
};

// Records each help request in two parallel arrays, so index i of controls belongs to index i of
// texts.
struct HelpRecorder : juce::ContextualHelpManager
{
    void showHelp (juce::Component& control, const juce::String& text) override
    {
        controls.add (&control);
        texts.add (text);
    }

    juce::Array<juce::Component*> controls;
    juce::StringArray texts;
};
} // namespace

//==============================================================================
TEST_F (Knob, SetUpPlacesItInItsParentWithoutTextBox)
{
    // A local look, so the test can check that setupSlider passes it on to both the slider and its
    // value entry.
    juce::LookAndFeel_V4 look;
    juce::ZEKSlider other;
    juce::setupSlider (other, &panel, &look, juce::Slider::LinearHorizontal);

    EXPECT_EQ (other.getParentComponent(), &panel);
    EXPECT_TRUE (other.isVisible());
    EXPECT_EQ (other.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (other.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (&other.getLookAndFeel(), &look);

    // The value entry lives in the parent, hidden, with the same look.
    auto& editor = other.getValueEditor();
    EXPECT_EQ (editor.getParentComponent(), &panel);
    EXPECT_FALSE (editor.isVisible());
    EXPECT_EQ (&editor.getLookAndFeel(), &look);
    // The entry is 40 x 28 even though this slider's own bounds were never set.
    EXPECT_EQ (editor.getBounds().getWidth(), 40);
    EXPECT_EQ (editor.getBounds().getHeight(), 28);

    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    // 100 pixels of drag sweep the whole range; fine mode raises this to 1000.
    EXPECT_EQ (knob.getMouseDragSensitivity(), 100);
    EXPECT_TRUE (knob.getWantsKeyboardFocus());

    // The panel, and with it the value entry, outlives the local look, so both drop it before the
    // look is destroyed.
    other.setLookAndFeel (nullptr);
    editor.setLookAndFeel (nullptr);
}

//==============================================================================
// Shift switches to fine dragging (1000 pixels for the full range) and back,
// at the mouse-down and in mid-drag; the knob never jumps when it switches.
TEST_F (Knob, FineDragSwitchesInMidDragWithoutAJump)
{
    // At 100 pixels per range, 10 pixels move 10 units; at 1000 pixels, 1 unit.
    bind ("paramAmount");   // 0..100, continuous, at 50
    KnobTest::GestureLog log (parameter ("paramAmount"));

    // The diagonal step of (5, -5) counts as 10 pixels in the combined style, because its expected
    // values match the other two styles.
    struct Style { juce::Slider::SliderStyle style; juce::Point<float> step; };   // 10 pixels of drag
    const Style styles[] = {
        { juce::Slider::RotaryVerticalDrag, { 0.0f, -10.0f } },
        { juce::Slider::RotaryHorizontalDrag, { 10.0f, 0.0f } },
        { juce::Slider::RotaryHorizontalVerticalDrag, { 5.0f, -5.0f } },
    };

    struct Step { int fine; float value; int sensitivity; };
    // Trace: 50 + 10 = 60, Shift adds nothing, 61, 62, release adds nothing, 72, 82; the final 82
    // is also what the parameter must hold after release.
    const Step steps[] = {
        { 0, 60.0f, 100 },    // 10 pixels: a tenth of the range
        { 1, 60.0f, 1000 },   // Shift pressed, mouse still: stays
        { 1, 61.0f, 1000 },   // 10 pixels fine: a hundredth
        { 1, 62.0f, 1000 },
        { 0, 62.0f, 100 },    // Shift released, mouse still: stays
        { 0, 72.0f, 100 },
        { 0, 82.0f, 100 },
    };

    for (const auto& s : styles)
    {
        SCOPED_TRACE (s.style);
        knob.setSliderStyle (s.style);
        knob.setValue (50.0, juce::sendNotificationSync);
        log.events.clear();

        auto position = centre;
        mouse.press (position);
        EXPECT_FALSE (knob.fineMode);

        for (size_t i = 0; i < std::size (steps); ++i)
        {
            SCOPED_TRACE (i);
            const auto& step = steps[i];

            // A step that only changes Shift does not move the mouse.
            if (i == 0 || step.fine == steps[i - 1].fine)
                position += s.step;

            // The modifiers travel with the drag event, so fine mode is switched on or off by a
            // drag event, with or without movement.
            mouse.drag (position, Mouse::left (step.fine != 0 ? ModifierKeys (shift) : ModifierKeys()));
            EXPECT_EQ (knob.fineMode, step.fine != 0);
            EXPECT_EQ (knob.getMouseDragSensitivity(), step.sensitivity);
            EXPECT_NEAR (knob.getValue(), step.value, 1.0e-3);
        }

        mouse.release (position);
        EXPECT_NEAR (processor.get ("paramAmount"), 82.0f, 1.0e-3f);

        // One gesture from the press to the release.
        ASSERT_GE (log.events.size(), 3u);
        EXPECT_EQ (log.events.front(), "begin");
        EXPECT_EQ (log.events.back(), "end");
        EXPECT_EQ (std::count (log.events.begin(), log.events.end(), "begin"), 1);
    }

    // Shift held at the press starts fine.
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setValue (50.0, juce::sendNotificationSync);
    // Shift already held at the press: the 10-pixel drag below moves 1 unit, 50 to 51.
    mouse.press (centre, Mouse::left (shift));
    EXPECT_TRUE (knob.fineMode);
    EXPECT_EQ (knob.getMouseDragSensitivity(), 1000);
    mouse.drag (centre + juce::Point<float> (0.0f, -10.0f), Mouse::left (shift));
    EXPECT_NEAR (knob.getValue(), 51.0, 1.0e-3);
    mouse.release (centre + juce::Point<float> (0.0f, -10.0f));
}

//==============================================================================
// Reset gestures: Ctrl-click in VST3, Alt-click (without Ctrl) in AAX. A reset
// is one host gesture and no drag follows it until the button is released.
TEST_F (Knob, ResetClicksFollowTheFormatAndAreOneGesture)
{
    bind ("paramGain");   // default 6
    KnobTest::GestureLog log (parameter ("paramGain"));

    // The cases follow one rule: without resetWithAlt, Ctrl resets with or without Alt; with it,
    // only Alt without Ctrl resets.
    struct Case { const char* name; bool aax; int mods; bool resets; };
    const Case cases[] = {
        { "VST3 Ctrl", false, ctrl, true },
        { "VST3 Ctrl+Alt", false, ctrl | alt, true },
        { "VST3 Alt", false, alt, false },
        { "AAX Alt", true, alt, true },
        { "AAX Ctrl", true, ctrl, false },
        { "AAX Ctrl+Alt", true, ctrl | alt, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Selects which rule applies for this case.
        knob.resetWithAlt = c.aax;
        // Setting the parameter reaches the knob through the attachment, so the ASSERT guards
        // every later check against a stale start value.
        processor.set ("paramGain", 10.0f);
        ASSERT_EQ (knob.getValue(), 10.0);
        log.events.clear();

        const auto mods = Mouse::left (ModifierKeys (c.mods));
        mouse.press (centre, mods);

        if (c.resets)
        {
            EXPECT_EQ (knob.getValue(), 6.0);
            EXPECT_EQ (processor.get ("paramGain"), 6.0f);
            // The press alone must produce the whole reset gesture, before any release.
            EXPECT_EQ (log.text(), "begin value end");
        }
        else
        {
            EXPECT_EQ (knob.getValue(), 10.0);
        }

        // 20 pixels up: 8 dB for a drag, nothing after a reset.
        mouse.drag (centre + juce::Point<float> (0.0f, -20.0f), mods);
        mouse.release (centre + juce::Point<float> (0.0f, -20.0f), mods);

        if (c.resets)
        {
            EXPECT_EQ (knob.getValue(), 6.0);
            EXPECT_EQ (log.text(), "begin value end");
        }
        else
        {
            EXPECT_EQ (knob.getValue(), 18.0);
            EXPECT_EQ (log.text(), "begin value end");   // the drag, as one gesture
        }
    }

    // A double click with resetOnDoubleClick (and no text entry) resets as one gesture too.
    knob.resetOnDoubleClick = true;
    knob.textEntryOnDoubleClick = false;
    processor.set ("paramGain", -12.0f);
    log.events.clear();
    // Calls the handler directly with a click count of 2 rather than sending two clicks.
    knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
    EXPECT_EQ (processor.get ("paramGain"), 6.0f);
    EXPECT_EQ (log.text(), "begin value end");

    // Without it a double click leaves the value alone.
    knob.resetOnDoubleClick = false;
    processor.set ("paramGain", -12.0f);
    knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
    EXPECT_EQ (knob.getValue(), -12.0);

    // A disabled knob does not reset.
    knob.resetOnDoubleClick = true;
    knob.resetWithAlt = false;
    knob.setEnabled (false);
    // This Ctrl-click would reset an enabled knob, since resetWithAlt is now false.
    mouse.click (centre, Mouse::left (ctrl));
    knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
    EXPECT_EQ (knob.getValue(), -12.0);
}

//==============================================================================
TEST_F (Knob, ClickToStepCyclesThroughTheRange)
{
    // Four steps, 0 to 3; a click on 3 wraps round to 0.
    knob.setRange (0.0, 3.0, 1.0);
    knob.setValue (0.0);
    knob.clickToStep = true;

    for (const double expected : { 1.0, 2.0, 3.0, 0.0, 1.0 })
    {
        mouse.click (centre);
        EXPECT_EQ (knob.getValue(), expected);
    }

    // A click that moved does not step (the drag back leaves the value as it was).
    mouse.press (centre);
    // 30 pixels down and back again nets no movement, so the value stays at the 1 that the loop
    // left.
    mouse.drag (centre + juce::Point<float> (0.0f, 30.0f));
    mouse.drag (centre);
    mouse.release (centre);
    EXPECT_EQ (knob.getValue(), 1.0);

    // Neither does a Ctrl-click (in VST3 it resets, here to 0; in AAX it does nothing),
    // nor an Alt-click reset in AAX.
    knob.setDoubleClickReturnValue (false, 0.0);
    knob.setValue (2.0);
    mouse.click (centre, Mouse::left (ctrl));
    EXPECT_EQ (knob.getValue(), 0.0);

    knob.resetWithAlt = true;
    knob.setValue (2.0);
    // With resetWithAlt, Ctrl neither resets nor steps, and the Alt-click that follows resets to
    // 0.
    mouse.click (centre, Mouse::left (ctrl));
    EXPECT_EQ (knob.getValue(), 2.0);
    mouse.click (centre, Mouse::left (alt));
    EXPECT_EQ (knob.getValue(), 0.0);

    // A double click does nothing in this mode (no text entry, no reset).
    knob.resetOnDoubleClick = true;
    knob.setValue (2.0);
    knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
    EXPECT_EQ (knob.getValue(), 2.0);
    EXPECT_FALSE (knob.getValueEditor().isVisible());
}

//==============================================================================
// A knob drawn by the framework's look, which places the bubble as the knob asks.
struct KnobWithBubble : Knob
{
    // paramGain starts at its default of 6, the value the bubble first shows.
    KnobWithBubble()
    {
        bind ("paramGain");
        knob.setLookAndFeel (&look);
        knob.showValuePopup = true;
        knob.popupParent = &panel;
    }

    // The look is a member of this derived fixture and is destroyed before the base's knob, so the
    // knob must drop it here.
    ~KnobWithBubble() override
    {
        knob.hidePopupDisplay();
        knob.setLookAndFeel (nullptr);
    }

    juce::ZEKSlider::PopupDisplayComponent* bubble() const { return knob.getValuePopup(); }

    // The tests advance this clock by hand; the knob's close time and the wait before a new bubble
    // are measured against it.
    FakeClock clock;
    juce::ZEKLookAndFeel look { "", -1 };
};

TEST_F (KnobWithBubble, HoverShowsTheValueAndClosesAfterItsTimeOut)
{
    mouse.move (centre);
    ASSERT_NE (bubble(), nullptr);
    EXPECT_EQ (bubble()->getParentComponent(), &panel);
    EXPECT_TRUE (bubble()->isVisible());
    EXPECT_EQ (bubble()->getText(), knob.getTextFromValue (6.0));
    EXPECT_TRUE (bubble()->isTimerRunning());
    // The bubble closes itself after 2000 ms without movement.
    EXPECT_EQ (bubble()->getTimerInterval(), 2000);

    // Above the knob by default, without covering it.
    EXPECT_LE (bubble()->getBottom() - 15, knob.getY());

    // The value follows a change from the host.
    processor.set ("paramGain", -3.0f);
    EXPECT_EQ (bubble()->getText(), knob.getTextFromValue (-3.0));

    // 2000 ms without movement: the time-out closes it and records when.
    clock.advance (2000.0);
    // The callback is called directly instead of waiting for the timer; the clock was advanced
    // first, so the recorded close time is that advanced time.
    bubble()->timerCallback();
    EXPECT_EQ (bubble(), nullptr);
    EXPECT_EQ (knob.lastPopupCloseMs, clock.getMs());
    // The closed bubble has left the panel, leaving its two earlier children.
    EXPECT_EQ (panel.getNumChildComponents(), 2);   // the knob and its value entry

    // A new bubble waits for more than 250 ms after the last one closed.
    struct Step { double advanceMs; bool shown; };
    // Cumulative gaps of 100, 250 and 250.5 ms: only a gap of more than 250 ms brings a bubble
    // back.
    for (const auto step : { Step { 100.0, false }, Step { 150.0, false }, Step { 0.5, true } })
    {
        SCOPED_TRACE (step.advanceMs);
        clock.advance (step.advanceMs);
        mouse.move (centre);
        EXPECT_EQ (bubble() != nullptr, step.shown);
    }

    // Leaving closes it; -1 keeps a bubble until then.
    mouse.exit ({ 60.0f, 20.0f });
    EXPECT_EQ (bubble(), nullptr);
    // With -1 the new bubble runs no timer.
    knob.popupHideDelayMs = -1;
    // 300 ms clears the 250 ms wait that began when the exit closed the last bubble.
    clock.advance (300.0);
    mouse.move (centre);
    ASSERT_NE (bubble(), nullptr);
    EXPECT_FALSE (bubble()->isTimerRunning());
}

TEST_F (KnobWithBubble, PressShowsTheBubbleUntilReleaseWhateverTheGap)
{
    mouse.move (centre);
    mouse.exit ({ 60.0f, 20.0f });   // closed just now

    // A press shows the bubble even though one closed just now, and without a timer it stays open
    // until release.
    mouse.press (centre);
    ASSERT_NE (bubble(), nullptr);
    EXPECT_FALSE (bubble()->isTimerRunning());

    // 10 pixels at 40 dB per 100 pixels: 6 + 4 = 10.
    mouse.drag (centre + juce::Point<float> (0.0f, -10.0f));
    EXPECT_EQ (knob.getValue(), 10.0);
    EXPECT_EQ (bubble()->getText(), knob.getTextFromValue (10.0));

    mouse.release (centre + juce::Point<float> (0.0f, -10.0f));
    EXPECT_EQ (bubble(), nullptr);

    // A disabled knob shows none.
    clock.advance (300.0);
    knob.setEnabled (false);
    mouse.move (centre);
    EXPECT_EQ (bubble(), nullptr);
}

TEST_F (KnobWithBubble, PlacementAndOffsetMoveTheBubble)
{
    mouse.move (centre);
    ASSERT_NE (bubble(), nullptr);
    const auto above = bubble()->getBounds();
    knob.hidePopupDisplay();

    // The offset moves the bubble by exactly its amount from where it stood before.
    knob.popupOffset = { 0, -20 };
    knob.showPopupDisplay();
    EXPECT_EQ (bubble()->getBounds(), above.translated (0, -20));
    knob.hidePopupDisplay();

    knob.popupOffset = {};
    knob.popupPlacement = juce::BubbleComponent::below;
    knob.showPopupDisplay();
    // The 15-pixel margin mirrors the check for the default placement above.
    EXPECT_GE (bubble()->getY() + 15, knob.getBottom());
}

TEST_F (KnobWithBubble, SpecialTextsShowInTheBubbleButNotInTheValueEntry)
{
    juce::ZEKSlider delayOffset;
    juce::setupSlider (delayOffset, &panel, nullptr, juce::Slider::RotaryVerticalDrag);
    delayOffset.setBounds (10, 10, 40, 40);
    delayOffset.setRange (0.0, 30.0, 1.0);
    delayOffset.setValue (30.0);
    delayOffset.showValuePopup = true;
    delayOffset.popupParent = &panel;
    // Exactly 30 shows the text, 29 the plain number, and typing the text gives back 30.
    delayOffset.specialValue2 = 30.0f;
    delayOffset.specialText2 = "Ping Pong";

    EXPECT_EQ (delayOffset.getTextFromValue (30.0), "Ping Pong");
    EXPECT_EQ (delayOffset.getTextFromValue (29.0), "29");
    EXPECT_EQ (delayOffset.getValueFromText ("Ping Pong"), 30.0);

    // An empty text disables its pair.
    delayOffset.specialValue1 = 29.0f;
    EXPECT_EQ (delayOffset.getTextFromValue (29.0), "29");

    delayOffset.showPopupDisplay();
    ASSERT_NE (delayOffset.getValuePopup(), nullptr);
    EXPECT_EQ (delayOffset.getValuePopup()->getText(), "Ping Pong");

    delayOffset.mouseDoubleClick (Mouse (delayOffset).event ({ 20.0f, 20.0f }, Mouse::left(), 2));
    EXPECT_TRUE (delayOffset.getValueEditor().isVisible());
    // The entry holds the plain number, not the special text, so the typed value can be edited as
    // a number.
    EXPECT_EQ (delayOffset.getValueEditor().getText(), "30");
}

TEST_F (Knob, MouseMovesHandTheHintToTheHelpManager)
{
    HelpRecorder help;
    // No bubble is requested by default; the only reaction to the move is one help call.
    knob.helpManager = &help;
    knob.setHintText ("Sets the input gain.");

    mouse.move (centre);
    ASSERT_EQ (help.texts.size(), 1);
    EXPECT_EQ (help.texts[0], "Sets the input gain.");
    EXPECT_EQ (help.controls[0], &knob);
    EXPECT_EQ (knob.getValuePopup(), nullptr);   // no bubble asked for
}

//==============================================================================
// Typed values: units are dropped, a "k" multiplies by 1000 before the range
// limits the value, and text that is not a number changes nothing.
TEST_F (Knob, TypedValuesTakeUnitsAndKiloAndIgnoreJunk)
{
    // The range limits every typed value below to 16..20000.
    bind ("paramCutoff");   // 16..20000 Hz
    knob.setTextValueSuffix (" Hz");

    auto& editor = knob.getValueEditor();

    // A double click opens the entry centred on the knob, holding the plain value text.
    knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
    EXPECT_TRUE (editor.isVisible());
    // Centred vertically on the knob: y = 100 + (40 - 28) / 2 = 106, at the knob's x and width.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (100, 106, 40, 28));
    // One decimal place, then the suffix.
    EXPECT_EQ (editor.getText(), "1000.0 Hz");
    knob.textEditorEscapeKeyPressed (editor);
    EXPECT_FALSE (editor.isVisible());

    struct Case { const char* typed; float expected; };
    // "0.5k" becomes 500 because of the order: limiting first would turn 0.5 into 16 and then
    // 16000.
    const Case cases[] = {
        { "440 Hz", 440.0f },
        { "440", 440.0f },
        { "+250.5", 250.5f },
        { "2.5 kHz", 2500.0f },
        { "2.5k", 2500.0f },
        { "0.5k", 500.0f },       // multiplied first: not 16 x 1000
        { "25k", 20000.0f },      // limited to the range
        { "-5", 16.0f },
        { "", 1000.0f },          // not numbers: nothing changes
        { "-", 1000.0f },
        { ".", 1000.0f },
        { "k", 1000.0f },
        { "Hz", 1000.0f },
        { "abc", 1000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Restores 1000 each time, so every case that is not a number can show that the value is
        // unchanged.
        processor.set ("paramCutoff", 1000.0f);
        knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
        editor.setText (c.typed, false);
        knob.textEditorReturnKeyPressed (editor);
        // Flushes whatever the commit posted before both the knob and the parameter are checked.
        runPostedMessages();

        EXPECT_FALSE (editor.isVisible());
        EXPECT_NEAR (knob.getValue(), c.expected, 0.01);
        EXPECT_NEAR (processor.get ("paramCutoff"), c.expected, 0.01f);
    }

    // Typing keeps to digits, signs and the point.
    knob.mouseDoubleClick (mouse.event (centre, Mouse::left(), 2));
    editor.setText ({}, false);
    // Only the 1 and the 2 survive; the k, the space and the letters are dropped as they are
    // typed.
    editor.insertTextAtCaret ("1k2 Hz");
    EXPECT_EQ (editor.getText(), "12");
}

//==============================================================================
TEST_F (Knob, AttachmentKeepsKnobAndParameterInStep)
{
    bind ("paramGain");
    auto& gain = parameter ("paramGain");

    EXPECT_EQ (knob.getParameter(), &gain);
    EXPECT_NE (attachment->getParameterAttachment(), nullptr);
    EXPECT_EQ (knob.getMinimum(), -20.0);
    EXPECT_EQ (knob.getMaximum(), 20.0);
    EXPECT_EQ (knob.getValue(), 6.0);
    // The default is stored as the return value, but the standard double-click return stays
    // disabled.
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 6.0);
    EXPECT_FALSE (knob.isDoubleClickReturnEnabled());

    knob.setValue (-4.0, juce::sendNotificationSync);
    EXPECT_EQ (processor.get ("paramGain"), -4.0f);

    processor.set ("paramGain", 13.0f);
    EXPECT_EQ (knob.getValue(), 13.0);

    // An unknown ID binds nothing.
    juce::ZEKSlider loose;
    // An unknown ID still yields an attachment object, with no parameter attachment inside it.
    const auto none = juce::ZEKSlider::SliderAttachment::create (processor.state, "paramNone", loose);
    EXPECT_EQ (none->getParameterAttachment(), nullptr);
    EXPECT_EQ (loose.getParameter(), nullptr);
}

TEST (ZEKSliderAttachmentThreaded, ParameterChangesFromAnotherThreadReachTheKnob)
{
    KnobTest::KnobProcessor processor;
    juce::ZEKSlider knob;
    const auto attachment = juce::ZEKSlider::SliderAttachment::create (processor.state, "paramAmount", knob);

    for (const float value : { 12.5f, 87.0f, 0.0f })
    {
        // The set is made on another thread and joined, and the knob is checked only after posted
        // messages have been run.
        std::thread host ([&processor, value] { processor.set ("paramAmount", value); });
        host.join();
        runPostedMessages();
        EXPECT_NEAR (knob.getValue(), value, 1.0e-4);
    }
}

//==============================================================================
TEST_F (Knob, RightClickOffersMidiLearnForTheParameter)
{
    bind ("paramCutoff");
    KnobTest::GestureLog log (parameter ("paramCutoff"));
    ScriptedDialogs dialogs;

    std::vector<juce::ZEKMidiMapping> learnt;
    knob.showParameterMenu = true;
    knob.parameterMenu.showMidiLearnItem = true;
    knob.parameterMenu.onMidiLearn = [&learnt] (juce::ZEKMidiMapping m) { learnt.push_back (m); };

    // The answer is queued before the right press that opens the menu.
    dialogs.then (ZEK::DialogAnswer::menuItem (100));
    mouse.press (centre, Mouse::right());
    mouse.drag (centre + juce::Point<float> (0.0f, -30.0f), Mouse::right());
    mouse.release (centre + juce::Point<float> (0.0f, -30.0f), Mouse::right());

    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.last().owner, &knob);
    EXPECT_EQ (menuText (dialogs.last().menu), "# Param: Delay - Low Pass Filter Cuto\n---\nMIDI learn... #100\n");
    EXPECT_EQ (dialogs.last().menuOptions.getTargetScreenArea(), knob.getScreenBounds());
    // The 30-pixel right drag changed nothing and produced no gesture.
    EXPECT_EQ (knob.getValue(), 1000.0);   // the right click starts no drag
    EXPECT_TRUE (log.events.empty());

    runPostedMessages();
    ASSERT_EQ (learnt.size(), 1u);
    // The mapping carries the parameter ID in data1, with -1 in custom_value, number and value.
    EXPECT_EQ (learnt[0].type, juce::ZEKMidiMapping::typeParameter);
    EXPECT_EQ (learnt[0].signal, 0);
    EXPECT_EQ (learnt[0].data1, "paramCutoff");
    EXPECT_EQ (learnt[0].custom_value, -1);
    EXPECT_EQ (learnt[0].number, -1);
    EXPECT_EQ (learnt[0].value, -1);

    // Without the item and dismissed: nothing learnt.
    knob.parameterMenu.showMidiLearnItem = false;
    // Without the learn item the menu keeps only its header and separator, and cancelling it
    // learns nothing.
    dialogs.then (ZEK::DialogAnswer::cancel());
    mouse.click (centre, Mouse::right());
    runPostedMessages();
    EXPECT_EQ (menuText (dialogs.last().menu), "# Param: Delay - Low Pass Filter Cuto\n---\n");
    EXPECT_EQ (learnt.size(), 1u);

    // Without the menu a right click is an ordinary press.
    knob.showParameterMenu = false;
    mouse.click (centre, Mouse::right());
    // The count stays at 2, so this click opened no menu.
    EXPECT_EQ (dialogs.requests.size(), 2u);
}

TEST_F (Knob, AKnobWithoutParameterLearnsNothing)
{
    ScriptedDialogs dialogs;
    int calls = 0;
    knob.showParameterMenu = true;
    knob.parameterMenu.showMidiLearnItem = true;
    knob.parameterMenu.onMidiLearn = [&calls] (juce::ZEKMidiMapping) { ++calls; };

    dialogs.then (ZEK::DialogAnswer::menuItem (100));
    mouse.click (centre, Mouse::right());
    runPostedMessages();

    // With no parameter the menu has no header, and choosing the item calls nothing.
    EXPECT_EQ (menuText (dialogs.last().menu), "MIDI learn... #100\n");
    EXPECT_EQ (calls, 0);
}

TEST (ZEKSliderMenu, ClosesWithItsKnob)
{
    ScriptedDialogs dialogs;
    // Keeps the menu open, so the test can check that destroying the knob closes it.
    dialogs.then (ZEK::DialogAnswer::leaveOpen());

    auto knob = std::make_unique<juce::ZEKSlider>();
    knob->setSize (40, 40);
    knob->showParameterMenu = true;
    knob->parameterMenu.showMidiLearnItem = true;
    Mouse (*knob).click ({ 20.0f, 20.0f }, Mouse::right());
    EXPECT_TRUE (ZEK::DialogLayer::hasOpenDialog (*knob));

    knob.reset();
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
}

TEST (ZEKSimpleImageButton, RightClickOpensTheParameterMenuInsteadOfPressing)
{
    KnobTest::KnobProcessor processor;
    ScriptedDialogs dialogs;
    juce::ZEKSimpleImageButton button;
    button.setButtonImages (UiTest::makeImage (40, 20, juce::Colours::grey), {}, {});
    button.setClickingTogglesState (true);
    button.setParameter (processor.state.getParameter ("paramGain"));
    button.showParameterMenu = true;
    button.parameterMenu.showMidiLearnItem = true;

    juce::String learnt;
    button.parameterMenu.onMidiLearn = [&learnt] (juce::ZEKMidiMapping m) { learnt = m.data1; };

    dialogs.then (ZEK::DialogAnswer::menuItem (100));
    Mouse (button).click ({ 10.0f, 10.0f }, Mouse::right());
    runPostedMessages();

    EXPECT_EQ (dialogs.last().owner, &button);
    EXPECT_EQ (menuText (dialogs.last().menu), "# Param: Gain\n---\nMIDI learn... #100\n");
    EXPECT_EQ (learnt, "paramGain");
    // The right click opened the menu and did not toggle the button.
    EXPECT_FALSE (button.getToggleState());
}

//==============================================================================
TEST (ZEKSlider, CustomHitBoxEdgesAreExclusive)
{
    juce::ZEKSlider knob;
    knob.setSize (20, 10);
    EXPECT_TRUE (knob.hitTest (0, 0));

    knob.customHitBox = true;
    // The box spans x from 2 to 20 - 2 = 18 and y from 3 to 10 - 1 = 9, and every edge is
    // excluded, so x 3..17 and y 4..8 hit.
    knob.hitBoxLeft = 2;
    knob.hitBoxTop = 3;
    knob.hitBoxRightAdjust = -2;
    knob.hitBoxBottomAdjust = -1;

    struct Case { int x, y; bool hit; };
    const Case cases[] = { { 3, 4, true }, { 2, 4, false }, { 3, 3, false }, { 17, 8, true }, { 18, 8, false }, { 17, 9, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (knob.hitTest (c.x, c.y), c.hit);
    }
}

TEST (ZEKSlider, TwoValueStylesPickTheNearerThumb)
{
    juce::ZEKSlider range;
    range.setSliderStyle (juce::Slider::TwoValueHorizontal);
    range.setSize (100, 20);
    range.setRange (0.0, 100.0);
    // The thumbs sit at 20 and 60 on a 100-pixel track; 35 picks thumb 1 and 45 picks thumb 2, on
    // either side of the midpoint 40.
    range.setMinAndMaxValues (20.0, 60.0, juce::dontSendNotification);
    Mouse mouse (range);

    struct Case { float x; int thumb; };
    for (const auto c : { Case { 10.0f, 1 }, Case { 35.0f, 1 }, Case { 45.0f, 2 }, Case { 90.0f, 2 } })
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (range.getThumbAt (mouse.event ({ c.x, 10.0f }, {}, 1)), c.thumb);
    }

    // One pixel per unit here, and values outside the range are clamped to 0 and 100.
    EXPECT_EQ (range.getPositionOfValue (20.0), 20.0f);
    EXPECT_EQ (range.getPositionOfValue (-5.0), 0.0f);
    EXPECT_EQ (range.getPositionOfValue (500.0), 100.0f);

    // The press picks the thumb that the value entry and the bubble then follow.
    mouse.press ({ 90.0f, 10.0f });
    EXPECT_EQ (range.draggedThumb, 2);
    mouse.drag ({ 80.0f, 10.0f }, Mouse::left (shift));   // Shift in mid-drag: no single value to re-anchor
    mouse.release ({ 80.0f, 10.0f });
    const auto minimum = range.getMinValue(), maximum = range.getMaxValue();
    mouse.click ({ 90.0f, 10.0f }, Mouse::left (ctrl));    // nor to reset
    EXPECT_EQ (range.getMinValue(), minimum);
    EXPECT_EQ (range.getMaxValue(), maximum);

    juce::ZEKSlider knob;
    // A single-value knob reports thumb 0, and a press on it leaves draggedThumb at -1.
    EXPECT_EQ (knob.getThumbAt (Mouse (knob).event ({}, {}, 1)), 0);
    Mouse (knob).press ({});
    EXPECT_EQ (knob.draggedThumb, -1);
}

TEST (InvisibleSlider, PaintsNothingAndCanRunBackwards)
{
    juce::LookAndFeel_V4 look;
    juce::Component box;
    juce::InvisibleSlider slider;
    juce::setupSlider (slider, &box, &look, juce::Slider::RotaryVerticalDrag);
    slider.setSize (40, 40);
    slider.setRange (0.0, 10.0);

    // 2 of 0..10 is 0.2 of the length; inverted, it is 1 - 0.2 = 0.8, and the reverse mapping
    // turns 0.8 back into 2.
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (2.0), 0.2);
    slider.inverted = true;
    EXPECT_DOUBLE_EQ (slider.valueToProportionOfLength (2.0), 0.8);
    EXPECT_DOUBLE_EQ (slider.proportionOfLengthToValue (0.8), 2.0);

    slider.setValue (7.0);
    // The value is set, yet a snapshot of the slider is still blank.
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (slider)));

    // Both drop the local look before it is destroyed at the end of the test.
    slider.setLookAndFeel (nullptr);
    slider.getValueEditor().setLookAndFeel (nullptr);
}
