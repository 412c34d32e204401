// Strips stored as PNG runs: decoded only where drawn, within a bounded cache,
// ahead of time on the worker, and the same pixels as the whole picture.
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/images/ZEKFilmstripFrames.h"
#include "ui/images/ZEKStripImage.h"

#include <thread>

namespace
{
constexpr int frameW = 5;
constexpr int frameH = 3;
constexpr size_t frameBytes = (size_t) frameW * frameH * 4;

juce::MemoryBlock pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    return out.getMemoryBlock();
}

// A tall test strip (UiTest::makeStrip) written as PNGs of runs of frames, one
// after the other, as the artwork generator writes the editor's strips.
struct RunStrip
{
    RunStrip (int numFrames, int framesPerRun)
        : whole (UiTest::makeStrip (frameW, frameH, numFrames)),
          bytes (UiTest::makeStripRuns (frameW, frameH, numFrames, framesPerRun))
    {
        // Where each run starts: a PNG reader stops at the end of one.
        juce::MemoryInputStream in (bytes, false);

        while (! in.isExhausted())
        {
            runStarts.push_back ((size_t) in.getPosition());
            juce::PNGImageFormat().decodeImage (in);
        }
    }

    juce::ZEKStripImage::Ptr make() const { return juce::ZEKStripImage::fromData (bytes.getData(), bytes.getSize()); }

    static juce::Range<int> rowsOfFrame (int index) { return { index * frameH, (index + 1) * frameH }; }

    juce::Image whole;
    juce::MemoryBlock bytes;
    std::vector<size_t> runStarts;
};

// Waits (without a message loop) until the worker has decoded the rows.
bool decodedSoon (const juce::ZEKStripImage& strip, juce::Range<int> rows)
{
    for (int i = 0; i < 500 && ! strip.isDecoded (rows); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    return strip.isDecoded (rows);
}
} // namespace

TEST (ZEKStripImage, RunsGiveTheSamePixelsAsTheWholePicture)
{
    const RunStrip runs (10, 3);   // runs of 3, 3, 3 and 1 frames
    const auto strip = runs.make();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getNumRuns(), 4);
    EXPECT_EQ (strip->getWidth(), frameW);
    EXPECT_EQ (strip->getHeight(), 10 * frameH);

    for (int index = 0; index < 10; ++index)
    {
        SCOPED_TRACE (index);
        const juce::Rectangle<int> area (0, index * frameH, frameW, frameH);
        EXPECT_TRUE (UiTest::sameImage (strip->getArea (area), runs.whole.getClippedImage (area).createCopy()));
    }

    // Rows across two runs, a part of a frame, the whole strip, and rows outside it.
    for (const auto area : { juce::Rectangle<int> (0, 2 * frameH + 1, frameW, frameH + 2), juce::Rectangle<int> (1, 4, 3, 1),
                             juce::Rectangle<int> (0, 0, frameW, 10 * frameH) })
        EXPECT_TRUE (UiTest::sameImage (strip->getArea (area), runs.whole.getClippedImage (area).createCopy()));

    EXPECT_TRUE (UiTest::sameImage (strip->getWholeImage(), runs.whole));
    EXPECT_TRUE (UiTest::sameImage (strip->getArea ({ 0, 9 * frameH, frameW, 10 }), runs.whole.getClippedImage ({ 0, 9 * frameH, frameW, frameH })));
    EXPECT_TRUE (strip->getArea ({ 0, 10 * frameH, frameW, frameH }).isNull());

    // One PNG is a strip of one run.
    const auto single = pngOf (runs.whole);
    const auto one = juce::ZEKStripImage::fromData (single.getData(), single.getSize());
    ASSERT_NE (one, nullptr);
    EXPECT_EQ (one->getNumRuns(), 1);
    EXPECT_TRUE (UiTest::sameImage (one->getArea ({ 0, 6, frameW, frameH }), runs.whole.getClippedImage ({ 0, 6, frameW, frameH })));
}

TEST (ZEKStripImage, DecodesOnlyTheRunsItDrawsAndKeepsTheRecentOnesWithinItsLimit)
{
    const RunStrip runs (12, 3);
    const auto strip = runs.make();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getCachedBytes(), 0u);

    strip->getArea ({ 0, 4 * frameH, frameW, frameH });   // frame 4, in the second run
    EXPECT_FALSE (strip->isDecoded (RunStrip::rowsOfFrame (0)));
    EXPECT_TRUE (strip->isDecoded (RunStrip::rowsOfFrame (3)));
    EXPECT_EQ (strip->getCachedBytes(), 3 * frameBytes);

    // Room for two runs: the one used least recently goes.
    strip->setCacheLimit (6 * frameBytes);
    strip->getArea ({ 0, 0, frameW, frameH });           // run 0
    strip->getArea ({ 0, 4 * frameH, frameW, frameH });  // run 1 again: now the most recent
    strip->getArea ({ 0, 7 * frameH, frameW, frameH });  // run 2: run 0 goes
    EXPECT_FALSE (strip->isDecoded (RunStrip::rowsOfFrame (0)));
    EXPECT_TRUE (strip->isDecoded (RunStrip::rowsOfFrame (4)));
    EXPECT_TRUE (strip->isDecoded (RunStrip::rowsOfFrame (7)));
    EXPECT_LE (strip->getCachedBytes(), 6 * frameBytes);

    // A frame shown before its run was dropped keeps its pixels.
    const auto shown = strip->getArea ({ 0, 4 * frameH, frameW, frameH });
    strip->setCacheLimit (0);
    EXPECT_EQ (strip->getCachedBytes(), 0u);
    EXPECT_TRUE (UiTest::sameImage (shown, runs.whole.getClippedImage ({ 0, 4 * frameH, frameW, frameH })));

    // An area that needs more than the limit still comes out whole.
    EXPECT_TRUE (UiTest::sameImage (strip->getArea ({ 0, 2 * frameH, frameW, 2 * frameH }),
                                    runs.whole.getClippedImage ({ 0, 2 * frameH, frameW, 2 * frameH })));
}

TEST (ZEKStripImageThreaded, DecodeAheadFillsTheCacheOnTheWorker)
{
    const RunStrip runs (12, 1);
    const auto strip = runs.make();
    ASSERT_NE (strip, nullptr);

    strip->decodeAhead (RunStrip::rowsOfFrame (7));
    strip->decodeAhead ({ 9 * frameH, 11 * frameH });   // frames 9 and 10
    EXPECT_TRUE (decodedSoon (*strip, RunStrip::rowsOfFrame (7)));
    EXPECT_TRUE (decodedSoon (*strip, { 9 * frameH, 11 * frameH }));
    EXPECT_FALSE (strip->isDecoded (RunStrip::rowsOfFrame (8)));
    EXPECT_EQ (strip->getCachedBytes(), 3 * frameBytes);
    EXPECT_TRUE (UiTest::sameImage (strip->getArea ({ 0, 7 * frameH, frameW, frameH }),
                                    runs.whole.getClippedImage ({ 0, 7 * frameH, frameW, frameH })));

    // A strip that goes while the worker still has work for it leaves nothing behind.
    auto other = runs.make();
    for (int index = 0; index < 12; ++index)
        other->decodeAhead (RunStrip::rowsOfFrame (index));
    other = nullptr;
}

TEST (ZEKStripImage, DamagedOrForeignDataGivesNoStripOrNoRows)
{
    const RunStrip runs (6, 2);
    const auto* data = static_cast<const char*> (runs.bytes.getData());

    EXPECT_EQ (juce::ZEKStripImage::fromData (nullptr, 0), nullptr);
    EXPECT_EQ (juce::ZEKStripImage::fromData ("not a picture", 13), nullptr);

    // Cut short inside a run's chunks.
    EXPECT_EQ (juce::ZEKStripImage::fromData (data, runs.bytes.getSize() - 5), nullptr);
    EXPECT_EQ (juce::ZEKStripImage::fromData (data, runs.runStarts[1] + 20), nullptr);

    // A run of another width.
    auto mixed = runs.bytes;
    const auto wider = pngOf (UiTest::makeStrip (frameW + 1, frameH, 1));
    mixed.append (wider.getData(), wider.getSize());
    EXPECT_EQ (juce::ZEKStripImage::fromBytes (mixed), nullptr);

    // Bytes after the last run that are not another PNG are ignored.
    auto trailing = runs.bytes;
    trailing.append ("garbage", 7);
    const auto withTrailing = juce::ZEKStripImage::fromBytes (trailing);
    ASSERT_NE (withTrailing, nullptr);
    EXPECT_EQ (withTrailing->getHeight(), 6 * frameH);

    // A run whose pixel data is damaged: its rows are null, the others decode.
    auto damaged = runs.bytes;
    static_cast<juce::uint8*> (damaged.getData())[runs.runStarts[2] - 20] ^= 0x5a;
    const auto partly = juce::ZEKStripImage::fromBytes (damaged);
    ASSERT_NE (partly, nullptr);
    EXPECT_TRUE (partly->getArea ({ 0, 2 * frameH, frameW, frameH }).isNull());
    EXPECT_TRUE (partly->getArea ({ 0, 2 * frameH, frameW, frameH }).isNull());   // not tried as something else
    EXPECT_TRUE (UiTest::sameImage (partly->getArea ({ 0, 4 * frameH, frameW, frameH }),
                                    runs.whole.getClippedImage ({ 0, 4 * frameH, frameW, frameH })));

    // Another picture format is decoded whole at once.
    juce::MemoryOutputStream jpeg;
    ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (UiTest::makeImage (4, 6, juce::Colours::red), jpeg));
    const auto fromJpeg = juce::ZEKStripImage::fromBytes (jpeg.getMemoryBlock());
    ASSERT_NE (fromJpeg, nullptr);
    EXPECT_EQ (fromJpeg->getNumRuns(), 1);
    EXPECT_TRUE (fromJpeg->isDecoded ({ 0, 6 }));
    EXPECT_EQ (fromJpeg->getArea ({ 0, 3, 4, 3 }).getHeight(), 3);
}

TEST (ZEKStripImageThreaded, FramesAskedForAheadAreDecodedOnTheWorker)
{
    const RunStrip runs (20, 1);
    const auto name = UiTest::uniqueName ("RUNS");
    UiTest::registerBytes (name, runs.bytes);

    juce::ZEKFilmstripFrames frames;
    frames.setImages (name, name, 20, {});
    ASSERT_EQ (frames.numFrames, 20);
    ASSERT_EQ (frames.frameHeight, frameH);
    EXPECT_EQ (frames.image->getCachedBytes(), 0u);   // nothing decoded by loading

    frames.decodeAhead ({ 5, 7, 9 });
    frames.decodeAhead ({ 25, -3 });   // limited to the strip: 19 and 0

    for (const auto index : { 5, 7, 9, 19, 0 })
        EXPECT_TRUE (decodedSoon (*frames.image, RunStrip::rowsOfFrame (index))) << index;

    EXPECT_EQ (frames.image->getCachedBytes(), 5 * frameBytes);
    EXPECT_EQ (UiTest::frameIndexOf (frames.getFrame (19, false).getPixelAt (0, 0)), 19);
}

// The drawing thread and the worker on the same runs, with a cache too small to
// keep them: every frame drawn is whole and right.
TEST (ZEKStripImageThreaded, DrawingWhileTheWorkerDecodesTheSameRuns)
{
    const RunStrip runs (40, 2);
    const auto strip = runs.make();
    ASSERT_NE (strip, nullptr);
    strip->setCacheLimit (4 * frameBytes);

    for (int step = 0; step < 400; ++step)
    {
        const auto index = (step * 7) % 40;
        strip->decodeAhead ({ index * frameH, juce::jmin (40, index + 4) * frameH });
        const auto frame = strip->getArea ({ 0, index * frameH, frameW, frameH });
        ASSERT_EQ (UiTest::frameIndexOf (frame.getPixelAt (frameW - 1, frameH - 1)), index) << step;
    }

    EXPECT_LE (strip->getCachedBytes(), 8 * frameBytes);
}
