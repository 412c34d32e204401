/*
 * Unit tests for the ZEK button widgets and the label helper, calling mouse handlers and triggers
 * directly instead of using a window. A fixture places a toggling image button in a panel and
 * checks its size taken from the images, its state-dependent bubble, the 250 ms wait after a
 * closed bubble, the 2000 ms hide timer and how the hint reaches a help manager. Standalone tests
 * cover the exclusive edges of a custom hit box, the parameter hookup of the simple image button,
 * text button font height, arrow paths and the mouse-transparent label set up by setupLabel.
 */
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"
#include "ui/widgets/ContextualHelpManager.h"
#include "ui/widgets/ZEKArrowButton.h"
#include "ui/widgets/ZEKImageButton.h"
#include "ui/widgets/ZEKLabel.h"
#include "ui/widgets/ZEKSimpleImageButton.h"
#include "ui/widgets/ZEKTextButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Keeps the control and the text of each showHelp call in parallel arrays, so entry i of one
// belongs to entry i of the other.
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

// An image button with 40 x 20 images inside a parent that also holds its bubble.
struct ButtonInPanel : ::testing::Test
{
    // The button's size comes from the images (40 x 20 here), and the panel is the parent that
    // later holds the bubble as well.
    ButtonInPanel()
    {
        panel.setSize (300, 200);
        button.setButtonImagesAndAddTo (&panel,
                                        UiTest::makeImage (40, 20, juce::Colours::grey),
                                        UiTest::makeImage (40, 20, juce::Colours::white),
                                        UiTest::makeImage (40, 20, juce::Colours::black));
        button.setTopLeftPosition (100, 100);
        // Toggling is switched on so that each triggerClick flips the state, and the bubble
        // switches between its off and on texts.
        button.setClickingTogglesState (true);
        button.helpManager = &help;
    }

    // (10, 10) is inside the 40 x 20 button; the exit point (50, 10) lies past its right edge.
    void hover() { button.mouseMove (UiTest::makeMouseEvent (button, { 10.0f, 10.0f })); }
    void leave() { button.mouseExit (UiTest::makeMouseEvent (button, { 50.0f, 10.0f })); }

    // Returns "(none)" instead of an empty string when no bubble is open, so a failed check shows
    // which case happened.
    juce::String bubbleText() const
    {
        auto* bubble = button.getPopupDisplay();
        return bubble == nullptr ? juce::String ("(none)") : bubble->getText();
    }

    FakeClock clock;
    HelpRecorder help;
    juce::Component panel;
    juce::ZEKImageButton button;
};
} // namespace

TEST_F (ButtonInPanel, ImagesSizeTheButton)
{
    EXPECT_EQ (button.getParentComponent(), &panel);
    EXPECT_TRUE (button.isVisible());
    // The position comes from setTopLeftPosition, and the 40 x 20 size comes only from the images.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (100, 100, 40, 20));
    EXPECT_EQ (button.imageWidth, 40);
    EXPECT_EQ (button.imageHeight, 20);
    EXPECT_TRUE (button.getName().isEmpty());

    // Empty images set the stored image size back to 0 x 0.
    button.setButtonImages ({}, {}, {});
    EXPECT_EQ (button.imageWidth, 0);
    EXPECT_EQ (button.imageHeight, 0);
}

TEST_F (ButtonInPanel, BubbleShowsTheTextOfTheToggleState)
{
    button.setPopupTexts ("Tape Delay", "Granular Delay", &panel);
    hover();
    ASSERT_NE (button.getPopupDisplay(), nullptr);
    EXPECT_EQ (button.getPopupDisplay()->getParentComponent(), &panel);
    EXPECT_TRUE (button.getPopupDisplay()->isVisible());
    EXPECT_EQ (bubbleText(), "Tape Delay");

    // Beside the button, not over it.
    const auto bubbleBounds = button.getPopupDisplay()->getBounds();
    EXPECT_FALSE (bubbleBounds.isEmpty());
    // Shrinking the bubble by 15 px on each side before the overlap test allows a small margin,
    // but requires the bubble to sit beside the button and not over it.
    EXPECT_FALSE (bubbleBounds.reduced (15).intersects (button.getBounds()));

    button.triggerClick();
    // Lets the messages posted by the click run, so the bubble text is read after the toggle has
    // taken effect.
    runPostedMessages();
    ASSERT_TRUE (button.getToggleState());
    EXPECT_EQ (bubbleText(), "Granular Delay");

    button.triggerClick();
    runPostedMessages();
    EXPECT_EQ (bubbleText(), "Tape Delay");

    leave();
    EXPECT_EQ (button.getPopupDisplay(), nullptr);
    // Only the button is left in the panel, so closing the bubble removes it from the panel.
    EXPECT_EQ (panel.getNumChildComponents(), 1);
}

TEST_F (ButtonInPanel, ANewBubbleWaitsMoreThan250MsAfterTheLastOneClosed)
{
    button.setPopupTexts ("On/Off", "On/Off", &panel);
    hover();
    ASSERT_NE (button.getPopupDisplay(), nullptr);
    leave();
    // Closing the bubble stamps the current fake time, and later hovers measure the wait from this
    // value.
    EXPECT_EQ (button.lastPopupCloseMs, clock.getMs());

    struct Step { double advanceMs; bool shown; };
    // Cumulative waits of 100 and 250 ms still block the bubble, and 250.5 ms lets it open, so the
    // wait must be strictly more than 250 ms.
    for (const auto step : { Step { 100.0, false }, Step { 150.0, false }, Step { 0.5, true } })
    {
        SCOPED_TRACE (step.advanceMs);
        clock.advance (step.advanceMs);
        hover();
        EXPECT_EQ (button.getPopupDisplay() != nullptr, step.shown);
    }
}

TEST_F (ButtonInPanel, BubbleClosesAfterItsHoverTimeOut)
{
    button.setPopupTexts ("On/Off", "On/Off", &panel);
    hover();
    auto* bubble = button.getPopupDisplay();
    ASSERT_NE (bubble, nullptr);
    // The bubble runs its own 2000 ms hide timer from the moment it opens.
    EXPECT_TRUE (bubble->isTimerRunning());
    EXPECT_EQ (bubble->getTimerInterval(), 2000);

    clock.advance (2000.0);
    // The timer callback is called directly, in place of waiting 2000 ms of real time, and it
    // closes the bubble just as a time-out would.
    bubble->timerCallback();   // the time-out
    EXPECT_EQ (button.getPopupDisplay(), nullptr);
    EXPECT_EQ (button.lastPopupCloseMs, clock.getMs());

    // Moves past the 250 ms wait so that the next hover can open a bubble.
    clock.advance (300.0);
    // A negative hide delay opens the bubble with no timer, so it stays until the pointer leaves.
    button.popupHideDelayMs = -1;
    hover();
    ASSERT_NE (button.getPopupDisplay(), nullptr);
    EXPECT_FALSE (button.getPopupDisplay()->isTimerRunning());
}

TEST_F (ButtonInPanel, MouseMovesHandTheHintToTheHelpManager)
{
    hover();
    // With no hint text the help manager is not called, and with no popup texts set no bubble
    // opens.
    EXPECT_TRUE (help.texts.isEmpty());   // no help text yet
    EXPECT_EQ (button.getPopupDisplay(), nullptr);   // no bubble asked for

    button.setHintText ("Switches the delay on and off.");
    EXPECT_EQ (button.getHintText(), "Switches the delay on and off.");
    EXPECT_EQ (button.helpText, "Switches the delay on and off.");

    hover();
    ASSERT_EQ (help.texts.size(), 1);
    EXPECT_EQ (help.texts[0], "Switches the delay on and off.");
    EXPECT_EQ (help.controls[0], &button);

    // With help turned off, a hover with a hint set still adds no call to the help manager.
    button.helpEnabled = false;
    hover();
    EXPECT_EQ (help.texts.size(), 1);
}

// The hit box runs from (2, 3) to (20 - 2, 10 - 1) = (18, 9), with every edge excluded, so hits
// need 3 ≤ x ≤ 17 and 4 ≤ y ≤ 8.
TEST (ZEKImageButton, CustomHitBoxEdgesAreExclusive)
{
    juce::ZEKImageButton button;
    button.setSize (20, 10);
    button.customHitBox = true;
    button.hitBoxLeft = 2;
    button.hitBoxTop = 3;
    button.hitBoxRightAdjust = -2;
    button.hitBoxBottomAdjust = -1;

    struct Case { int x, y; bool hit; };
    const Case cases[] = { { 3, 4, true }, { 2, 4, false }, { 3, 3, false }, { 17, 8, true }, { 18, 8, false }, { 17, 9, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        EXPECT_EQ (button.hitTest (c.x, c.y), c.hit);
    }
}

// Checks that the button can be reached through the ZEKParametrizable interface, that it starts
// with no parameter, and that its parameter menu is off and has no MIDI-learn item.
TEST (ZEKSimpleImageButton, IsAParametrizableImageButton)
{
    juce::ZEKSimpleImageButton button;
    juce::AudioParameterFloat parameter ({ "paramTest", 1 }, "Test", 0.0f, 1.0f, 0.5f);

    auto* parametrizable = dynamic_cast<juce::ZEKParametrizable*> (&button);
    ASSERT_NE (parametrizable, nullptr);
    EXPECT_EQ (parametrizable->getParameter(), nullptr);
    parametrizable->setParameter (&parameter);
    EXPECT_EQ (button.getParameter(), &parameter);

    EXPECT_FALSE (button.showParameterMenu);
    EXPECT_FALSE (button.parameterMenu.showMidiLearnItem);
    EXPECT_EQ (&button.parameterMenu.owner, &button);
}

// Without a set font height, the font is half the button height (50 → 25); a set fontHeight of 12
// overrides this at any height.
TEST (ZEKTextButton, FontFollowsTheButtonHeight)
{
    juce::ZEKTextButton button ("Save");
    button.setSize (120, 50);
    EXPECT_EQ (button.getTextLookAndFeel().getTextButtonFont (button, 50).getHeight(), 25.0f);
    EXPECT_EQ (&button.getLookAndFeel(), &button.getTextLookAndFeel());

    button.fontHeight = 12.0f;
    button.setSize (120, 40);
    EXPECT_EQ (button.getTextLookAndFeel().getTextButtonFont (button, 40).getHeight(), 12.0f);
}

// Each case gives the arrow tip in the unit square: a left arrow points at (0, 0.5) and a right
// arrow at (1, 0.5).
TEST (ZEKArrowButton, PointsWhereItIsToldAndDrawsItsArrow)
{
    // The point of each arrow, in the unit square.
    struct Case { int style; bool right; juce::Point<float> tip; };
    const Case cases[] = {
        { 0, false, { 0.0f, 0.5f } }, { 0, true, { 1.0f, 0.5f } },
        { 1, false, { 0.0f, 0.5f } }, { 1, true, { 1.0f, 0.5f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style) + (c.right ? " right" : " left"));
        juce::ZEKArrowButton button ("arrow", c.right, juce::Colours::red, c.style);
        // Whichever way it points, the path must fill the full unit width, from x = 0 to x = 1.
        const auto bounds = button.arrowPath.getBounds();
        EXPECT_NEAR (bounds.getX(), 0.0f, 1.0e-5f);
        EXPECT_NEAR (bounds.getRight(), 1.0f, 1.0e-5f);

        bool tipFound = false;
        // Walks the end point of each path element and looks for one within 1e-5 of the expected
        // tip; close-path elements have no point to check.
        for (juce::Path::Iterator it (button.arrowPath); it.next();)
            if (it.elementType != juce::Path::Iterator::closePath)
                tipFound = tipFound || juce::Point<float> (it.x1, it.y1).getDistanceFrom (c.tip) < 1.0e-5f;
        EXPECT_TRUE (tipFound);

        button.setSize (40, 30);
        const auto image = UiTest::snapshot (button);
        int arrowPixels = 0;
        // Counts strongly red pixels, which can only come from the red arrow, so more than 10
        // shows that the arrow was painted at 40 x 30.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getRed() > 200 && p.getGreen() < 60)
                    ++arrowPixels;
        EXPECT_GT (arrowPixels, 10);
    }

    // Style 2 builds no arrow path at all.
    EXPECT_TRUE (juce::ZEKArrowButton ("none", true, juce::Colours::red, 2).arrowPath.isEmpty());
}

TEST (ZEKLabel, SetUpShowsTextThatLetsClicksThrough)
{
    juce::Component parent;
    juce::ZEKLabel label;
    EXPECT_TRUE (label.getName().isEmpty());
    EXPECT_TRUE (label.getText().isEmpty());

    juce::setupLabel (label, &parent, "Mix", juce::Justification::centredRight);
    EXPECT_EQ (label.getParentComponent(), &parent);
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getText(), "Mix");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredRight);

    // Both flags start true, so the checks that they become false show that the getter wrote them.
    bool clicks = true, childClicks = true;
    label.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}
