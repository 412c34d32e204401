// The preset name strip: its layout, and arrows, presses and name edits
// reported through its callbacks (nothing when a callback is empty).
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "ui/presets/PresetSelectionComponent.h"

namespace
{
// Builds a press five pixels in from the top-left corner of the given component. The tests change
// only the target and the buttons held, so each press lands inside whichever child or strip it
// names.
juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods)
{
    return UiTest::makeMouseEvent (component, { 5.0f, 5.0f }, mods, 1);
}

// Records each strip callback as a short word in `calls`, in the order the callbacks fire, so a
// test can check the whole sequence with one joined string. The lambdas capture `this` and the
// strip by reference, so a recorder must not outlive its strip, and a copy would still write into
// the original's list.
struct StripCalls
{
    explicit StripCalls (juce::PresetSelectionComponent& strip)
    {
        strip.onPrevious = [this] { calls.add ("previous"); };
        strip.onNext = [this] { calls.add ("next"); };
        // Each press is recorded as "press", plus " right" when the right button is down, plus "
        // while editing" when the label's editor is already open at that moment. This is how the
        // desktop test can show that both presses of a double click arrive before editing starts.
        strip.onNameMouseDown = [this, &strip] (const juce::MouseEvent& e)
        {
            calls.add (juce::String ("press") + (e.mods.isRightButtonDown() ? " right" : "")
                       + (strip.nameLabel.isBeingEdited() ? " while editing" : ""));
        };
        strip.onNameEdited = [this] (const juce::String& name) { calls.add ("edited " + name); };
    }

    juce::StringArray calls;
};
} // namespace

TEST (PresetSelectionComponent, BuildsArrowsAndNameAndLaysThemOutInOneRow)
{
    juce::PresetSelectionComponent strip;

    EXPECT_EQ (strip.previousButton->getName(), "previous");
    EXPECT_EQ (strip.nextButton->getName(), "next");
    // Before any `setSize`, the strip is already 470 x 56: a 40-wide arrow at each end with the
    // 390-wide name between them, all at full height.
    EXPECT_EQ (strip.previousButton->getBounds(), juce::Rectangle<int> (0, 0, 40, 56));
    EXPECT_EQ (strip.nameLabel.getBounds(), juce::Rectangle<int> (40, 0, 390, 56));
    EXPECT_EQ (strip.nextButton->getBounds(), juce::Rectangle<int> (430, 0, 40, 56));
    EXPECT_EQ (strip.nameLabel.getText(), "Default");
    EXPECT_TRUE (strip.nameLabel.isEditableOnDoubleClick());
    EXPECT_FALSE (strip.nameLabel.isEditableOnSingleClick());
    EXPECT_EQ (strip.nameLabel.findColour (juce::Label::outlineColourId), juce::Colour (0xff969696));
    EXPECT_EQ (&strip.previousButton->getLookAndFeel(), &strip.arrowLookAndFeel);
    EXPECT_EQ (&strip.nextButton->getLookAndFeel(), &strip.arrowLookAndFeel);
    // Each arrow is drawn as joined to the name on the side that faces it.
    EXPECT_TRUE (strip.previousButton->isConnectedOnRight());
    EXPECT_TRUE (strip.nextButton->isConnectedOnLeft());

    struct Case
    {
        int width;
        juce::Rectangle<int> previous, name, next;
        float fontHeight;
    };

    // The arrows take a tenth of the width and the name takes the rest: 300 gives 30 + 240 + 30,
    // and 155 gives 15 (from 15.5) + 125 + 15. The font height is 20 × width / 300, so 300 gives
    // 20, 600 gives 40 and 155 gives about 10.33.
    for (const auto& c : { Case { 300, { 0, 0, 30, 40 }, { 30, 0, 240, 40 }, { 270, 0, 30, 40 }, 20.0f },
                           Case { 600, { 0, 0, 60, 40 }, { 60, 0, 480, 40 }, { 540, 0, 60, 40 }, 40.0f },
                           Case { 155, { 0, 0, 15, 40 }, { 15, 0, 125, 40 }, { 140, 0, 15, 40 }, 155.0f * 20.0f / 300.0f } })
    {
        SCOPED_TRACE (c.width);
        // The height stays at 40 in every case, so only the width drives the expected bounds and
        // font height.
        strip.setSize (c.width, 40);
        EXPECT_EQ (strip.previousButton->getBounds(), c.previous);
        EXPECT_EQ (strip.nameLabel.getBounds(), c.name);
        EXPECT_EQ (strip.nextButton->getBounds(), c.next);
        EXPECT_FLOAT_EQ (strip.nameLabel.getFont().getHeight(), c.fontHeight);
        EXPECT_FALSE (strip.nameLabel.getFont().isItalic());
    }
}

TEST (PresetSelectionComponent, ReportsArrowsAndPressesOnTheNameOnly)
{
    juce::PresetSelectionComponent strip;
    strip.setSize (300, 40);

    // Empty callbacks: nothing happens.
    strip.previousButton->triggerClick();
    strip.nextButton->triggerClick();
    // `triggerClick` delivers the click asynchronously, so the arrow callbacks run only once the
    // posted messages are processed.
    runPostedMessages();
    strip.mouseDown (pressOn (strip.nameLabel, juce::ModifierKeys::leftButtonModifier));
    // The throwaway editor lives until the end of this statement, which is long enough for the
    // call. With `onNameEdited` still empty, nothing may be called here.
    strip.editorHidden (&strip.nameLabel, *std::make_unique<juce::TextEditor>());

    StripCalls recorded (strip);
    strip.previousButton->triggerClick();
    strip.nextButton->triggerClick();
    runPostedMessages();
    strip.mouseDown (pressOn (strip.nameLabel, juce::ModifierKeys::leftButtonModifier));
    strip.mouseDown (pressOn (strip.nameLabel, juce::ModifierKeys::rightButtonModifier));
    // Presses on the strip itself and on the next button also reach `mouseDown`, but the expected
    // list below shows that only presses on the name are reported.
    strip.mouseDown (pressOn (strip, juce::ModifierKeys::leftButtonModifier));          // beside the name
    strip.mouseDown (pressOn (*strip.nextButton, juce::ModifierKeys::leftButtonModifier));

    EXPECT_EQ (recorded.calls.joinIntoString (", "), "previous, next, press, press right");

    // `setPresetName` sets both the visible text and the tooltip to the name.
    strip.setPresetName ("Lead");
    EXPECT_EQ (strip.nameLabel.getText(), "Lead");
    EXPECT_EQ (strip.nameLabel.getTooltip(), "Lead");
}

// A real double click on the name in a window: the first press is reported
// before the editor opens; closing the editor reports its text, unchanged or not,
// and Escape puts the old name back first.
TEST (PresetSelectionComponentOnDesktop, DoubleClickEditsTheNameAndClosingReportsIt)
{
    ZIRNA_REQUIRE_DISPLAY();

    juce::PresetSelectionComponent strip;
    strip.setSize (300, 40);
    strip.setPresetName ("Lead");
    StripCalls recorded (strip);
    // Shows the strip in a real window so that clicks go through normal mouse dispatch, including
    // double-click detection.
    UiTest::DesktopWindow window (strip);

    // The point (150, 20) is the middle of the 300 x 40 strip, which falls inside the name's
    // 30..270 span at this width.
    window.clickAt ({ 150.0f, 20.0f });
    window.clickAt ({ 150.0f, 20.0f });
    ASSERT_TRUE (strip.nameLabel.isBeingEdited());
    // Neither press carries " while editing": the first press is reported before the double click
    // opens the editor.
    EXPECT_EQ (recorded.calls.joinIntoString (", "), "press, press");

    auto* editor = strip.nameLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runPostedMessages(); // the editor hands its keys on through the message loop
    EXPECT_FALSE (strip.nameLabel.isBeingEdited());
    // Return with the text unchanged still reports the name.
    EXPECT_EQ (recorded.calls.joinIntoString (", "), "press, press, edited Lead");

    recorded.calls.clear();
    strip.nameLabel.showEditor();
    editor = strip.nameLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Bass");
    // Escape restores the old name before the label reports it, so "Bass" is never reported and
    // the label shows "Lead" again.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    runPostedMessages();
    EXPECT_EQ (recorded.calls.joinIntoString (", "), "edited Lead");
    EXPECT_EQ (strip.nameLabel.getText(), "Lead");

    recorded.calls.clear();
    strip.nameLabel.showEditor();
    editor = strip.nameLabel.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Bass");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runPostedMessages();
    // Return with new text reports it, and the label keeps it.
    EXPECT_EQ (recorded.calls.joinIntoString (", "), "edited Bass");
    EXPECT_EQ (strip.nameLabel.getText(), "Bass");
}
