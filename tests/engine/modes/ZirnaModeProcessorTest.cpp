/*
 * Tests the wow/flutter mode processor, built by makeMode with depth, blend and stereo set before
 * prepare and run through the shared mode test helpers. At depth 0 each channel must match two
 * plain delay lines in series. The stereo setting decides whether identical inputs stay identical,
 * and blend splits the depth between the wow and flutter stages. Further checks cover the
 * full-depth delay range, the depth glide, bit-identical slicing of long blocks, mono running only
 * the left lines, and no allocation while processing and switching.
 */
#include <gtest/gtest.h>

#include "engine/modes/ZirnaModeProcessor.h"
#include "tests/engine/modes/ModeTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <memory>

using namespace modetest;

namespace
{
std::unique_ptr<ZirnaModeProcessor> makeMode (float depth, float blend, float stereo)
{
    auto mode = std::make_unique<ZirnaModeProcessor>();
    mode->depth = depth;
    mode->setBlend (blend);
    mode->setModStereo (stereo);
    mode->prepare (spec());   // the glides start at their targets
    return mode;
}

struct Range
{
    // Starts with low above high, so high > low only once two differing values have been added;
    // the starting bounds suit delay times in seconds.
    float low = 1.0f, high = -1.0f;
    void add (const float* x, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            low = std::min (low, x[i]);
            high = std::max (high, x[i]);
        }
    }
};
} // namespace

TEST (ZirnaModeProcessor, DepthZeroIsTheTwoBareDelayLines)
{
    auto mode = makeMode (0.0f, 10.0f, 0.0f);
    auto signal = noise (8192, 1);
    const auto input = signal;
    run (*mode, signal, 512);

    // Reference: per channel two 50 ms lines with the DC blocker, in series, at a
    // fixed 3 ms + 1 ms and no feedback.
    const int n = (int) input.size();
    // Every sample asks 3 ms + 1 ms with no feedback, the fixed time of an idle stage.
    std::vector<float> delay ((size_t) n, 0.003f + 0.001f), feedback ((size_t) n, 0.0f);
    for (auto [in, out] : { std::pair (&input.left, &signal.left), std::pair (&input.right, &signal.right) })
    {
        ModulatedDelayLine first, second;
        prepareModeLine (first);
        prepareModeLine (second);
        std::vector<float> expected (*in);
        // The first line's output, written back in place, is the second line's input.
        first.process (expected.data(), delay.data(), feedback.data(), expected.data(), n);
        second.process (expected.data(), delay.data(), feedback.data(), expected.data(), n);
        EXPECT_EQ (expected, *out);
    }
}

TEST (ZirnaModeProcessor, ModStereoDecidesWhetherIdenticalChannelsStayIdentical)
{
    for (auto [stereo, identical] : { std::pair (0.0f, true), std::pair (100.0f, false) })
    {
        auto mode = makeMode (1.15f, 50.0f, stereo);
        auto signal = noise (16384, 2);
        // Right starts as an exact copy of left, so any later difference comes from the stereo
        // setting.
        signal.right = signal.left;
        run (*mode, signal, 512);
        EXPECT_EQ (signal.left == signal.right, identical) << "stereo " << stereo;
    }
}

TEST (ZirnaModeProcessor, BlendSharesTheDepthBetweenTheStages)
{
    struct Case { float blend, wow, flutter; };
    // The cases fit flutter = min(1, blend / 50) and wow = min(1, (100 − blend) / 50): blend 10
    // gives flutter 0.2, blend 75 gives wow 0.5.
    for (auto c : { Case { 0.0f, 1.0f, 0.0f }, Case { 10.0f, 1.0f, 0.2f }, Case { 50.0f, 1.0f, 1.0f },
                    Case { 75.0f, 0.5f, 1.0f }, Case { 100.0f, 0.0f, 1.0f } })
    {
        auto mode = makeMode (1.0f, c.blend, 0.0f);
        EXPECT_FLOAT_EQ (mode->wowWeight, c.wow) << "blend " << c.blend;
        EXPECT_FLOAT_EQ (mode->flutterWeight, c.flutter) << "blend " << c.blend;

        // A stage with weight 0 is a fixed 4 ms delay; the other one sweeps.
        auto signal = noise (4096, 3);
        Range wow, flutter;
        for (size_t start = 0; start < signal.size(); start += 512)
        {
            float* ch[2] = { signal.left.data() + start, signal.right.data() + start };
            mode->process (ch, ch, 512, 2, 2);
            // delayTimes holds the per-sample times of the block just run, so the range gathers
            // over all eight 512-sample blocks of the 4096.
            wow.add (mode->wowEngine.delayTimes, 512);
            flutter.add (mode->flutterEngine.delayTimes, 512);
        }
        EXPECT_EQ (wow.high > wow.low, c.wow > 0.0f) << "blend " << c.blend;
        EXPECT_EQ (flutter.high > flutter.low, c.flutter > 0.0f) << "blend " << c.blend;
        if (c.flutter == 0.0f)
        {
            // A stage of weight 0 sits exactly at the 4 ms of the depth-0 test.
            EXPECT_EQ (flutter.low, 0.003f + 0.001f);
        }
    }
}

TEST (ZirnaModeProcessor, FullDepthSwingsBetween2275And5725Microseconds)
{
    // Amount and magnitude at 100 % give the depth 1.15: 4 ms +/- 1.725 ms.
    auto mode = makeMode (1.15f, 50.0f, 100.0f);
    auto signal = noise (512, 4);
    Range times;
    for (int block = 0; block < 200; ++block)   // 2.3 s, more than a wow cycle
    {
        float* ch[2] = { signal.left.data(), signal.right.data() };
        mode->process (ch, ch, 512, 2, 2);
        times.add (mode->wowEngine.delayTimes, 512);
        times.add (mode->flutterEngine.delayTimes, 512);
    }
    // Worked: 1.15 × 1.5 ms = 1.725 ms either side of 4 ms gives 2.275 to 5.725 ms; 0.1 µs is
    // allowed for rounding.
    EXPECT_GE (times.low, 0.002275f - 1.0e-7f);
    EXPECT_LE (times.high, 0.005725f + 1.0e-7f);
    // The extremes must also come within 15 µs of each bound, so the sweep really reaches both
    // ends.
    EXPECT_LT (times.low, 0.00229f);
    EXPECT_GT (times.high, 0.00571f);
}

TEST (ZirnaModeProcessor, DepthChangesGlideOverTenMilliseconds)
{
    auto mode = makeMode (0.0f, 50.0f, 0.0f);
    mode->depth = 1.0f;
    mode->updateDepths();

    Stereo signal (512);
    run (*mode, signal, 512);
    // The glide moves 1/440 per sample: sample 0 holds 1/440, sample 438 is still below 1, and
    // sample 439, the 440th, reaches it exactly.
    EXPECT_FLOAT_EQ (mode->wowDepthBuffer[0], 1.0f / 440.0f);
    EXPECT_LT (mode->wowDepthBuffer[438], 1.0f);
    EXPECT_EQ (mode->wowDepthBuffer[439], 1.0f);
    EXPECT_EQ (mode->flutterDepthBuffer[511], 1.0f);
}

TEST (ZirnaModeProcessor, LongBlocksAreProcessedInSlices)
{
    auto whole = makeMode (1.0f, 30.0f, 60.0f);
    auto sliced = makeMode (1.0f, 30.0f, 60.0f);
    auto a = noise (40000, 5);
    auto b = a;
    run (*whole, a, 40000);
    run (*sliced, b, ZirnaModeProcessor::maxSliceSamples);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (ZirnaModeProcessor, MonoOutputRunsOnlyTheLeftLines)
{
    auto mode = makeMode (1.0f, 50.0f, 0.0f);
    auto signal = noise (2048, 6);
    const auto right = signal.right;
    run (*mode, signal, 512, 1);
    EXPECT_EQ (signal.right, right);
    // writeIndex still 0 shows the right line never ran, while the left one moved.
    EXPECT_EQ (mode->wowEngine.delayRight.writeIndex, 0);
    EXPECT_NE (mode->wowEngine.delayLeft.writeIndex, 0);
}

TEST (ZirnaModeProcessor, ProcessingAndSwitchingDoNotAllocate)
{
    auto mode = makeMode (0.5f, 10.0f, 0.0f);
    auto signal = noise (512, 7);

    AllocationCounter::Scope scope;
    // Blend and stereo change at block 3, a fade-out starts at block 5 and a fade-in at block 20,
    // all inside the allocation scope.
    for (int block = 0; block < 40; ++block)
    {
        if (block == 3) { mode->setBlend (80.0f); mode->setModStereo (70.0f); }
        if (block == 5) mode->setEnabled (false);
        if (block == 20) mode->setEnabled (true);
        float* ch[2] = { signal.left.data(), signal.right.data() };
        mode->process (ch, ch, 512, 2, 2);
    }
    float* ch[2] = { signal.left.data(), signal.right.data() };
    // A zero-length block must also pass without allocating.
    mode->process (ch, ch, 0, 2, 2);
    EXPECT_EQ (scope.count(), 0u);
}
