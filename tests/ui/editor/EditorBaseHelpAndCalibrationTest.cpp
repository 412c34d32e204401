// The editor base's help bubble and the calibration panel.
#include <gtest/gtest.h>

#include "tests/ui/editor/EditorBaseTestSupport.h"
#include "framework/PostedMessages.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"
#include "ui/panels/InputCalibrationComponent.h"

#include <memory>

namespace
{
struct HelpBubble : ::testing::Test
{
    void SetUp() override
    {
        editor = std::make_unique<TestEditor> (processor);
        editor->mainContainer.topHeight = 20;
        editor->selectGuiSize (3);
        editor->setupSlider (knob, &editor->mainContainer.view, nullptr, juce::Slider::RotaryVerticalDrag);
        editor->setScaledBounds (knob, 100, 200, 80, 80);
    }

    void TearDown() override
    {
        editor.reset();
        runPostedMessages();
    }

    ZEK::BubbleMessageComponent& bubble() { return editor->helpBubble; }

    FakeClock clock;
    EditorTestProcessor processor;
    juce::ZEKSlider knob;
    std::unique_ptr<TestEditor> editor;
};
} // namespace

TEST_F (HelpBubble, EmptyTextShowsNothing)
{
    editor->showHelp (knob, {});
    EXPECT_FALSE (bubble().isVisible());
}

// The bubble points at the knob's hit box, in the container's coordinates.
TEST_F (HelpBubble, PointsAtTheKnobsHitBox)
{
    knob.hitBoxTop = 10;
    knob.hitBoxRightAdjust = -6;
    editor->showHelp (knob, "Sets the delay time.");

    const auto inContainer = knob.getBounds().translated (0, editor->mainContainer.view.getY());
    ASSERT_EQ (editor->mainContainer.view.getY(), 18);   // 20 x 0.9
    EXPECT_EQ (bubble().getTargetArea(), inContainer.withTop (inContainer.getY() + 10)
                                                    .withRight (inContainer.getRight() - 6));
    EXPECT_TRUE (bubble().isVisible());
    EXPECT_EQ (bubble().getParentComponent(), &editor->mainContainer);

    // White text 1.5 % of the container's width high, lines at most 512 wide.
    const auto& layout = bubble().getTextLayout();
    ASSERT_GT (layout.getNumLines(), 0);
    const auto& run = *layout.getLine (0).runs.getFirst();
    EXPECT_FLOAT_EQ (run.font.getHeight(), (float) editor->mainContainer.getWidth() * 0.015f);
    EXPECT_EQ (run.colour, juce::Colours::white);
    EXPECT_LE (layout.getWidth(), 512.0f);

    // A hit box top below the knob leaves an empty area, never a negative one.
    knob.hitBoxTop = 500;
    editor->showHelp (knob, "Sets the delay time.");
    EXPECT_EQ (bubble().getTargetArea().getHeight(), 0);
    EXPECT_EQ (bubble().getTargetArea().getY(), inContainer.getY() + 500);
}

TEST_F (HelpBubble, OtherControlsUseTheirBounds)
{
    juce::Component label;
    editor->mainContainer.view.addAndMakeVisible (label);
    label.setBounds (10, 20, 30, 40);

    editor->showHelp (label, "Shows the preset.");
    EXPECT_EQ (bubble().getTargetArea(), juce::Rectangle<int> (10, 38, 30, 40));
}

// Half a second at full opacity, a 150 ms fade, then hidden; shown again by the
// next call.
TEST_F (HelpBubble, StaysThenFadesOut)
{
    editor->showHelp (knob, "Sets the delay time.");

    clock.advance (499.0);
    bubble().timerCallback();
    EXPECT_TRUE (bubble().isVisible());
    EXPECT_FLOAT_EQ (bubble().getAlpha(), 1.0f);

    clock.advance (76.0);   // 75 ms into the fade
    bubble().timerCallback();
    EXPECT_TRUE (bubble().isVisible());
    EXPECT_NEAR (bubble().getAlpha(), 0.5f, 0.01f);

    clock.advance (75.0);
    bubble().timerCallback();
    EXPECT_FALSE (bubble().isVisible());
    EXPECT_FALSE (bubble().isTimerRunning());

    editor->showHelp (knob, "Sets the feedback.");
    EXPECT_TRUE (bubble().isVisible());
    EXPECT_FLOAT_EQ (bubble().getAlpha(), 1.0f);
}

TEST (CalibrationPanel, TextLayoutCancelAndTimer)
{
    juce::InputCalibrationComponent panel;
    EXPECT_EQ (panel.getDisplayText(), "Play instrument, strum chords...");
    panel.complete = true;
    EXPECT_EQ (panel.getDisplayText(), "Process complete");
    EXPECT_EQ (panel.progressBar.findColour (juce::ProgressBar::foregroundColourId), juce::Colour (0xff3c3c3c));

    panel.setSize (600, 864);
    EXPECT_EQ (panel.progressBar.getBounds(), juce::Rectangle<int> (150, (int) (864 * 0.13 * 3.2), 300, 60));
    EXPECT_EQ (panel.cancelButton.getBounds(), juce::Rectangle<int> (270, (int) (864 * 0.13 * 5.6), 60, 60));

    // The progress bar (and its repaint timer) runs only while the panel is shown.
    EXPECT_FALSE (panel.progressBar.isVisible());
    panel.setVisible (true);
    EXPECT_TRUE (panel.progressBar.isVisible());

    // Without a listener "Cancel" still hides the panel.
    panel.buttonClicked (&panel.cancelButton);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.progressBar.isVisible());

    panel.setVisible (true);
    panel.startTimer (1000);
    panel.timerCallback();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.isTimerRunning());
}
