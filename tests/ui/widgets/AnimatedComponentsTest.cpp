/*
 * Tests the filmstrip meter, the looping animation and the look that draws strip frames by
 * painting into small images and reading the frame index back from the centre pixel's colour.
 * StripLook registers a fresh 101-frame strip under a unique name and builds the look on it, so no
 * two tests share a resource. The Meter fixture attaches that look and turns on smoothing with a
 * fast rise and a slow fall. Every component drops the look before the StripLook it points at is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/widgets/AnimatedComponent.h"
#include "ui/widgets/FilmstripComponent.h"
#include "ui/widgets/ZEKLookAndFeel.h"

#include <limits>

namespace
{
// A look on a registered strip of 101 frames of 4 x 2 pixels, each in the
// colour that names its index.
juce::String registerMeterStrip()
{
    const auto name = UiTest::uniqueName ("METER");
    UiTest::registerPng (name, UiTest::makeStrip (4, 2, 101));
    return name;
}

struct StripLook
{
    // Declared before look, so the name is set when the look is built from it.
    juce::String name = registerMeterStrip();
    juce::ZEKLookAndFeel look { name, 101 };
};

struct Meter : ::testing::Test
{
    Meter()
    {
        meter.setLookAndFeel (&strip.look);
        meter.setSize (8, 8);
        // With these coefficients the meter covers 0.8 of the gap when rising and 0.08 when
        // falling.
        meter.smoothing = true;
        meter.riseCoefficient = 0.8f;
        meter.fallCoefficient = 0.08f;
    }

    // The look must be detached before strip, its owner, is destroyed.
    ~Meter() override { meter.setLookAndFeel (nullptr); }

    int paintedFrame() { return UiTest::frameIndexOf (UiTest::centreColour (UiTest::snapshot (meter))); }

    // Declared before meter, so the look outlives the component that draws with it.
    StripLook strip;
    ZEK::FilmstripComponent meter;
};
} // namespace

TEST_F (Meter, RisesFastAndFallsSlowly)
{
    // From zero, one step gives 0.8 and the next 0.8 + 0.8 × 0.2 = 0.96, drawn as frame 96 of the
    // strip's 0–100.
    meter.setValue (1.0f);
    EXPECT_FLOAT_EQ (meter.getValue(), 0.8f);
    meter.setValue (1.0f);
    EXPECT_FLOAT_EQ (meter.getValue(), 0.96f);
    EXPECT_EQ (paintedFrame(), 96);

    // A fresh meter without the fixture's settings shows that a value set before smoothing is on
    // is stored directly; falling from 1 then gives 1 − 0.08 = 0.92.
    ZEK::FilmstripComponent falling;
    falling.setValue (1.0f);   // no smoothing yet: taken as it is
    EXPECT_EQ (falling.getValue(), 1.0f);
    falling.smoothing = true;
    falling.fallCoefficient = 0.08f;
    falling.setValue (0.0f);
    EXPECT_FLOAT_EQ (falling.getValue(), 0.92f);
}

TEST_F (Meter, RepaintsOnTheTickAfterItsFrameChanged)
{
    meter.setValue (1.0f);
    EXPECT_TRUE (meter.isDirty());
    // The timer tick is what repaints and clears the dirty flag.
    meter.timerCallback();
    EXPECT_FALSE (meter.isDirty());

    meter.smoothing = false;
    meter.setValue (0.8f);
    meter.timerCallback();
    meter.setValue (0.8f);   // the same value again
    EXPECT_FALSE (meter.isDirty());
    // 0.805 still falls in frame 80, so no repaint is needed, although the value itself is stored.
    meter.setValue (0.805f); // the same frame
    EXPECT_FALSE (meter.isDirty());

    // Non-finite values are ignored: the stored value stays 0.805 and nothing becomes dirty.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    meter.setValue (nan);
    meter.setValue (std::numeric_limits<float>::infinity());
    EXPECT_EQ (meter.getValue(), 0.805f);
    EXPECT_FALSE (meter.isDirty());
}

TEST_F (Meter, ASilentMeterStopsRepainting)
{
    meter.setValue (1.0f);
    meter.setValue (1.0f);

    // Falling from 0.96 by 8% a step, the value drops below 0.01, frame 0, after about 55 updates;
    // it then stops dirtying.
    int lastDirtyUpdate = -1;
    for (int update = 0; update < 3000; ++update)   // 100 s of silence at 33 ms
    {
        meter.setValue (0.0f);
        if (meter.isDirty())
            lastDirtyUpdate = update;
        meter.timerCallback();
    }

    EXPECT_GT (lastDirtyUpdate, 40);    // it did fall for a while, frame by frame
    EXPECT_LT (lastDirtyUpdate, 100);   // then went quiet at the bottom frame
    EXPECT_EQ (paintedFrame(), 0);
}

TEST_F (Meter, DrawsDesaturatedFromACopy)
{
    meter.smoothing = false;
    meter.setValue (0.5f);
    EXPECT_EQ (paintedFrame(), 50);

    meter.coloured = false;
    const auto grey = UiTest::centreColour (UiTest::snapshot (meter));
    EXPECT_EQ (grey.getRed(), grey.getGreen());
    EXPECT_EQ (grey.getGreen(), grey.getBlue());

    // The grey drawing must not alter the strip itself: colour returns with the same frame.
    meter.coloured = true;
    EXPECT_EQ (paintedFrame(), 50);
}

TEST (FilmstripComponent, DrawsNothingWithoutAFilmstripLook)
{
    ZEK::FilmstripComponent meter;
    meter.setSize (8, 8);
    meter.setValue (0.5f);
    // With no look to draw with, a new value changes nothing on screen.
    EXPECT_FALSE (meter.isDirty());   // nothing it could draw changed
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (meter)));

    // A look whose strip resource is not registered also draws nothing.
    juce::ZEKLookAndFeel noStrip ("NO_SUCH_STRIP_RES", 101);
    meter.setLookAndFeel (&noStrip);
    meter.setValue (0.7f);
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (meter)));
    meter.setLookAndFeel (nullptr);

    bool clicks = true, childClicks = true;
    meter.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

TEST (AnimatedComponent, PhaseWrapsToExactlyZeroOnTheTickThatWouldPassOne)
{
    StripLook strip;
    ZEK::AnimatedComponent animation;
    animation.setLookAndFeel (&strip.look);
    animation.setSize (8, 8);
    // Thirty steps reach 1.0, but float rounding can leave the sum just under or over, hence 30 or
    // 31 ticks.
    animation.step = 1.0f / 30.0f;

    bool clicks = true, childClicks = true;
    animation.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    int ticks = 0;
    float previous = 0.0f;

    do
    {
        previous = animation.getValue();
        animation.timerCallback();
        ++ticks;
        ASSERT_LE (animation.getValue(), 1.0f);
    }
    while (animation.getValue() != 0.0f && ticks < 100);

    EXPECT_EQ (animation.getValue(), 0.0f);
    // Checks that the phase wrapped to zero rather than passing 1.
    EXPECT_GT (previous + animation.step, 1.0f);
    EXPECT_GE (ticks, 30);   // about one second at 33 ms a tick
    EXPECT_LE (ticks, 31);

    // A stopped animation no longer advances its phase.
    animation.running = false;
    animation.timerCallback();
    EXPECT_EQ (animation.getValue(), 0.0f);
    animation.setLookAndFeel (nullptr);
}

TEST (AnimatedComponent, FadesInByItsStepAndDrawsAtItsOpacity)
{
    StripLook strip;
    ZEK::AnimatedComponent animation;
    animation.setLookAndFeel (&strip.look);
    animation.setSize (8, 8);
    animation.step = 0.25f;
    animation.fadingIn = true;
    animation.fadeLevel = 0.0f;

    struct Tick { float fade; bool stillFading; };
    // The fade rises by step, holds at 1, and fadingIn clears only on the tick after 1 is reached.
    for (const auto t : { Tick { 0.25f, true }, Tick { 0.5f, true }, Tick { 0.75f, true },
                          Tick { 1.0f, true }, Tick { 1.0f, false } })
    {
        animation.timerCallback();
        EXPECT_EQ (animation.fadeLevel, t.fade);
        EXPECT_EQ (animation.fadingIn, t.stillFading);
    }

    animation.fadeLevel = 0.5f;
    const auto pixel = UiTest::centreColour (UiTest::snapshot (animation));
    // Opacity 0.5 gives alpha 0.5 × 255 ≈ 128.
    EXPECT_NEAR (pixel.getAlpha(), 128, 2);
    animation.setLookAndFeel (nullptr);
}

TEST (ZEKLookAndFeel, DrawsTheFrameOfAValueWithinTheStrip)
{
    StripLook strip;
    auto& look = strip.look;
    EXPECT_EQ (look.findColour (juce::TooltipWindow::textColourId), juce::Colours::white);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { int offset; float value; int frame; };
    // Values are clamped to 0–1 and truncated: 0.999 gives 99. An offset shifts the start, 5 + 0.5
    // × 100 = 55, while 1.0 stays at the last frame. NaN yields −1.
    const Case cases[] = {
        { 0, 0.0f, 0 }, { 0, 0.5f, 50 }, { 0, 0.999f, 99 }, { 0, 1.0f, 100 },
        { 0, 2.0f, 100 }, { 0, -1.0f, 0 }, { 0, 1.0e30f, 100 }, { 0, nan, -1 },
        { 5, 0.0f, 5 }, { 5, 0.5f, 55 }, { 5, 1.0f, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.offset) + " " + juce::String (c.value));
        look.frameOffset = c.offset;
        EXPECT_EQ (look.getFilmstripFrameIndex (c.value), c.frame);

        juce::Image image (juce::Image::ARGB, 6, 6, true);
        juce::Graphics g (image);
        look.drawFilmstripFrame (g, c.value, 6, 6, 1.0f, false);
        // The drawn frame must match the computed index, including −1 for NaN.
        EXPECT_EQ (UiTest::frameIndexOf (UiTest::centreColour (image)), c.frame);
    }
}

TEST (ZEKLookAndFeel, FrameSizeComesFromTheNearestLook)
{
    StripLook strip;
    juce::Component parent, child;
    parent.addChildComponent (child);
    // Without any filmstrip look up the parent chain the size is 0.
    EXPECT_EQ (juce::ZEKLookAndFeel::getFilmstripFrameWidth (child), 0);

    parent.setLookAndFeel (&strip.look);
    EXPECT_EQ (juce::ZEKLookAndFeel::getFilmstripFrameWidth (child), 4);
    EXPECT_EQ (juce::ZEKLookAndFeel::getFilmstripFrameHeight (child), 2);

    juce::LookAndFeel_V4 plain;
    child.setLookAndFeel (&plain);
    // The child's own plain look is nearer than the parent's, and it has no strip, so 0.
    EXPECT_EQ (juce::ZEKLookAndFeel::getFilmstripFrameHeight (child), 0);

    child.setLookAndFeel (nullptr);
    parent.setLookAndFeel (nullptr);
}
