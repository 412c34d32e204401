/*
 * Tests the frame table, which cuts a tall strip image into equal frames, and the filmstrip
 * widget, which shows the frame for a value from 0 to 1. The helper strips paint each frame in a
 * colour that encodes its index, so both a returned frame and the pixels a widget paints can be
 * read back as that index. The widget tests cover mapping values to frames, inversion, repaint
 * tracking between ticks, wrap-around animation, greying, strips that failed to load, and decoding
 * frames only when they are painted or are about to be.
 */
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/images/ZEKFilmstrip.h"
#include "ui/images/ZEKFilmstripFrames.h"

#include <limits>

namespace
{
// Frames of 4 x 2 pixels keep every test image tiny.
constexpr int frameW = 4;
constexpr int frameH = 2;

// A registered strip of numFrames frames of 4 x 2 pixels, each in the colour
// that names its index.
juce::String registerStrip (int numFrames, int extraRows = 0)
{
    const auto name = UiTest::uniqueName ("STRIP");
    UiTest::registerPng (name, UiTest::makeStrip (frameW, frameH, numFrames, extraRows));
    return name;
}

// The frame index a filmstrip widget paints, read back from its pixels.
int paintedFrame (juce::ZEKFilmstrip& strip)
{
    return UiTest::frameIndexOf (UiTest::centreColour (UiTest::snapshot (strip)));
}

// With 101 frames, a value v shows frame v x 100. The size of 8 x 6 is not the frame's 2:1 shape,
// so painting has to stretch each frame.
struct Filmstrip101 : ::testing::Test
{
    juce::String name = registerStrip (101);
    juce::ZEKFilmstrip strip { name, 101 };

    Filmstrip101() { strip.setSize (2 * frameW, 3 * frameH); }   // stretched, aspect not kept
};
} // namespace

TEST (ZEKFilmstripFrames, FrameSizeDropsTheRemainderOfTheHeight)
{
    // A strip 60,601 or 60,650 pixels high holds 101 frames of 600 pixels.
    for (const auto extraRows : { 1, 50 })
    {
        SCOPED_TRACE (extraRows);
        const auto name = UiTest::uniqueName ("TALL");
        UiTest::registerPng (name, UiTest::makeStrip (6, 600, 101, extraRows));

        juce::ZEKFilmstripFrames frames;
        // The same resource serves as both the strip and its alternate.
        frames.setImages (name, name, 101, {});
        EXPECT_EQ (frames.numFrames, 101);
        EXPECT_EQ (frames.frameWidth, 6);
        // The frame height is the strip height divided by the frame count in integers: 60,650 /
        // 101 is about 600.5, which gives 600.
        EXPECT_EQ (frames.frameHeight, 600);

        for (const auto index : { 0, 50, 100 })
        {
            const auto frame = frames.getFrame (index, false);
            EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (6, 600));
            // Checking opposite corners shows that the frame is neither shifted by the leftover
            // rows nor cut short.
            EXPECT_EQ (UiTest::frameIndexOf (frame.getPixelAt (0, 0)), index);
            EXPECT_EQ (UiTest::frameIndexOf (frame.getPixelAt (5, 599)), index);
        }
    }
}

TEST (ZEKFilmstripFrames, AlternateStripAndIndexesOutsideTheStrip)
{
    const auto name = registerStrip (10);
    const auto alternate = UiTest::uniqueName ("ALTERNATE");
    UiTest::registerPng (alternate, UiTest::makeImage (frameW, 10 * frameH, juce::Colours::white));

    juce::ZEKFilmstripFrames missing;
    missing.setImages (name, "NO_SUCH_STRIP_RES", 10, {});
    // An alternate name that is not found shares the strip's own image.
    EXPECT_EQ (missing.alternateImage, missing.image);   // falls back to the strip itself

    juce::ZEKFilmstripFrames frames;
    frames.setImages (name, alternate, 10, {});
    // With the alternate flag set, frames come from the white image instead of the strip.
    EXPECT_EQ (frames.getFrame (3, true).getPixelAt (0, 0), juce::Colours::white);
    EXPECT_EQ (UiTest::frameIndexOf (frames.getFrame (3, false).getPixelAt (0, 0)), 3);

    // Indexes are limited to the strip rather than cut outside it.
    EXPECT_EQ (UiTest::frameIndexOf (frames.getFrame (-5, false).getPixelAt (0, 0)), 0);
    EXPECT_EQ (UiTest::frameIndexOf (frames.getFrame (10, false).getPixelAt (0, 0)), 9);
    // A clamped index still gives a full-sized frame.
    EXPECT_EQ (frames.getFrame (10, false).getBounds(), juce::Rectangle<int> (frameW, frameH));
}

TEST (ZEKFilmstripFrames, AFailedLoadKeepsWhatTheRecordHeld)
{
    const auto name = registerStrip (10);
    juce::ZEKFilmstripFrames frames;

    struct Case { const char* what; juce::String name; int count; };
    // A count above the 20 pixel rows would leave frames under one row high, so it fails like the
    // other cases.
    const Case failures[] = {
        { "unknown name", "NO_SUCH_STRIP_RES", 10 },
        { "no frames", name, 0 },
        { "negative count", name, -3 },
        { "more frames than pixel rows", name, 10 * frameH + 1 },
    };

    for (const auto& c : failures)
    {
        SCOPED_TRACE (c.what);
        juce::ZEKFilmstripFrames empty;
        empty.setImages (c.name, c.name, c.count, {});
        EXPECT_EQ (empty.numFrames, 0);
        EXPECT_EQ (empty.image, nullptr);
        EXPECT_TRUE (empty.getFrame (0, false).isNull());
    }

    frames.setImages (name, name, 10, {});
    // A failed load on a record that already holds a strip keeps the earlier 10 frames rather than
    // emptying the record.
    frames.setImages ("NO_SUCH_STRIP_RES", "NO_SUCH_STRIP_RES", 5, {});
    EXPECT_EQ (frames.numFrames, 10);
    EXPECT_EQ (frames.frameHeight, frameH);

    frames.clear();
    EXPECT_EQ (frames.numFrames, 0);
    // clear drops the strip image and the alternate image alike.
    EXPECT_TRUE (frames.image == nullptr && frames.alternateImage == nullptr);
}

TEST_F (Filmstrip101, ShowsTheFrameOfAValue)
{
    EXPECT_EQ (strip.getCurrentFrame(), 0);   // from construction
    EXPECT_EQ (strip.getValue(), 0.0f);

    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float value; int frame; };
    // The frame is the value times (frames - 1), truncated, so 0.999 x 100 = 99.9 gives 99. NaN
    // and infinities keep the frame of the last value, 0.3, which is 30.
    const Case cases[] = {
        { 0.5f, 50 }, { 0.999f, 99 }, { 1.0f, 100 }, { 0.0f, 0 },
        { 1.5f, 100 }, { -0.5f, 0 },                                  // limited to the strip
        { 0.3f, 30 }, { std::numeric_limits<float>::quiet_NaN(), 30 }, { inf, 30 }, { -inf, 30 },   // ignored
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        strip.setValue (c.value);
        EXPECT_EQ (strip.getCurrentFrame(), c.frame);
        EXPECT_EQ (paintedFrame (strip), c.frame);
    }
}

TEST_F (Filmstrip101, InvertedStripRunsFromTheLastFrameAndTakesEveryNewValue)
{
    strip.inverted = true;
    // Setting the inverted flag alone updates nothing, so setValue is called to apply it. The
    // inverted frame is (1 - v) x 100, for example 0.25 gives 75.
    strip.setValue (0.0f);   // the inversion changed: 0 now shows the last frame
    EXPECT_EQ (strip.getCurrentFrame(), 100);

    struct Case { float value; int frame; };
    for (const auto c : { Case { 0.25f, 75 }, Case { 0.75f, 25 }, Case { 1.0f, 0 }, Case { 0.0f, 100 } })
    {
        SCOPED_TRACE (c.value);
        strip.setValue (c.value);
        EXPECT_EQ (strip.getCurrentFrame(), c.frame);
        EXPECT_EQ (paintedFrame (strip), c.frame);
    }
}

TEST_F (Filmstrip101, RepaintsOnlyAfterANewFrameOnTheNextTick)
{
    // The first tick clears any repaint left pending from construction.
    strip.timerCallback();
    EXPECT_FALSE (strip.isDirty());

    // 0.005 x 100 = 0.5 truncates to frame 0, which is already shown, so no repaint is pending.
    strip.setValue (0.005f);    // still frame 0
    EXPECT_FALSE (strip.isDirty());
    strip.setValue (0.2f);
    strip.setValue (0.4f);
    // Two frame changes before a tick leave a single pending repaint, and that tick clears it.
    EXPECT_TRUE (strip.isDirty());
    strip.timerCallback();
    EXPECT_FALSE (strip.isDirty());
    strip.setValue (0.4f);
    EXPECT_FALSE (strip.isDirty());
}

TEST_F (Filmstrip101, AnimationWrapsPastOneAndKeepsExactlyOne)
{
    strip.animating = true;
    strip.setValue (0.99f);
    // Each animation tick adds 0.03, and any value past 1 wraps to 0.
    strip.timerCallback();   // 1.02 > 1
    EXPECT_EQ (strip.getValue(), 0.0f);

    const float landsOnOne = 1.0f - 0.03f;
    // The assertion makes sure the float sum lands exactly on 1, so the check below tests keeping
    // exactly 1 and not rounding.
    ASSERT_EQ (landsOnOne + 0.03f, 1.0f);
    strip.setValue (landsOnOne);
    strip.timerCallback();
    // A value of exactly 1 is kept for one tick and shows the last frame. It wraps only on the
    // tick after.
    EXPECT_EQ (strip.getValue(), 1.0f);
    EXPECT_EQ (strip.getCurrentFrame(), 100);
    strip.timerCallback();
    EXPECT_EQ (strip.getValue(), 0.0f);
}

TEST_F (Filmstrip101, ADesaturatedFrameLeavesTheSharedStripInColour)
{
    juce::ZEKFilmstrip other (name, 101);
    // Both widgets hold the same strip image.
    EXPECT_EQ (other.getFrames().image, strip.getFrames().image);   // one shared strip

    strip.setValue (0.5f);
    strip.coloured = false;
    // Turning coloured off greys only what this widget paints. The other widget and the shared
    // frame table still give coloured frame 50.
    const auto grey = UiTest::centreColour (UiTest::snapshot (strip));
    EXPECT_EQ (grey.getRed(), grey.getGreen());
    EXPECT_EQ (grey.getGreen(), grey.getBlue());

    other.setSize (frameW, frameH);
    other.setValue (0.5f);
    EXPECT_EQ (paintedFrame (other), 50);
    EXPECT_EQ (UiTest::frameIndexOf (strip.getFrames().getFrame (50, false).getPixelAt (0, 0)), 50);
}

TEST (ZEKFilmstrip, AStripThatFailedToLoadPaintsNothing)
{
    juce::ZEKFilmstrip strip ("NO_SUCH_STRIP_RES", 101);
    strip.setSize (8, 8);
    // An unloaded strip reports frame -1 and value 0.
    EXPECT_EQ (strip.getCurrentFrame(), -1);
    EXPECT_EQ (strip.getValue(), 0.0f);

    // Setting the value it already holds leaves nothing pending, and a new value still leaves the
    // frame at -1 and paints nothing.
    strip.setValue (0.0f);   // the value it holds: nothing happens
    EXPECT_FALSE (strip.isDirty());
    strip.setValue (0.7f);
    EXPECT_EQ (strip.getCurrentFrame(), -1);
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (strip)));

    // A strip that loads but is given 0 frames also paints nothing.
    juce::ZEKFilmstrip noFrames (registerStrip (4), 0);
    noFrames.setSize (8, 8);
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (noFrames)));
}

TEST (ZEKFilmstrip, AFrameIsDecodedWhenItIsFirstPainted)
{
    // A strip of one PNG per frame, as the editor's large strips are stored.
    const auto name = UiTest::uniqueName ("FRAMES");
    UiTest::registerBytes (name, UiTest::makeStripRuns (frameW, frameH, 10, 1));

    juce::ZEKFilmstrip strip (name, 10);
    strip.setSize (frameW, frameH);
    // 0.5 x 9 = 4.5 truncates to frame 4.
    strip.setValue (0.5f);
    ASSERT_EQ (strip.getCurrentFrame(), 4);
    // The widget is not on a desktop, so setting the value decodes nothing, neither its own frame
    // nor any frame ahead.
    EXPECT_EQ (strip.getFrames().image->getCachedBytes(), 0u);   // off screen: nothing decoded, nothing ahead

    EXPECT_EQ (paintedFrame (strip), 4);
    // Painting decodes exactly one 4 x 2 frame at 4 bytes per pixel, 32 bytes.
    EXPECT_EQ (strip.getFrames().image->getCachedBytes(), (size_t) (frameW * frameH * 4));
}

// On screen, a moving strip has its frame decoded before the tick paints it,
// and the frames of the next two values if it keeps moving the same way.
TEST (ZEKFilmstripOnDesktop, TheFramesOfTheNextValuesAreDecodedAhead)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto name = UiTest::uniqueName ("FRAMES");
    UiTest::registerBytes (name, UiTest::makeStripRuns (frameW, frameH, 20, 1));

    juce::ZEKFilmstrip strip (name, 20);
    strip.setSize (frameW * 4, frameH * 4);
    UiTest::DesktopWindow window (strip);
    auto& cache = *strip.getFrames().image;
    cache.setCacheLimit (0);
    cache.setCacheLimit (juce::ZEKStripImage::defaultCacheBytes);

    strip.setValue (0.1f);   // frame 1 (19 x 0.1)
    strip.setValue (0.2f);   // frame 3; moving by 0.1: frames 5 and 7 next
    // Frame k takes pixel rows k x 2 up to (k + 1) x 2.
    const auto rows = [] (int index) { return juce::Range<int> (index * frameH, (index + 1) * frameH); };

    for (const auto index : { 3, 5, 7 })
    {
        // Frames decode asynchronously, so the test polls each one for up to 500 x 10 ms.
        for (int i = 0; i < 500 && ! cache.isDecoded (rows (index)); ++i)
            juce::Thread::sleep (10);
        EXPECT_TRUE (cache.isDecoded (rows (index))) << index;
    }

    // Frames 4 and 6, which lie between the current frame and the predicted ones, stay undecoded,
    // so only the predicted values are decoded ahead.
    EXPECT_FALSE (cache.isDecoded (rows (4)));
    EXPECT_FALSE (cache.isDecoded (rows (6)));
}
