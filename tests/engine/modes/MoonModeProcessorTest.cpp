/*
 * Tests the reverb mode processor through a fixture that owns one instance on the heap, prepares
 * it fully wet and runs two 40000-sample work buffers through its crossfading process call, in
 * place and in blocks. Tests fill the buffers with seeded noise or silence, run them, and check
 * exact results. These cover impulse arrival and level in mode 0, exact silence after a mode
 * switch and at the end of a fade-out, and bit-identical output for whole and sliced long blocks.
 * They also check that processing, switching and fading never allocate, and that non-finite
 * control values leave the previous targets in place.
 */
#include "engine/modes/MoonModeProcessor.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A prepared reverb mode, fully wet, with a stereo work buffer.
struct MoonFixture
{
    // Each work buffer holds 40000 samples, more than any test here runs (24000 at most), and
    // keeps its contents between runs.
    explicit MoonFixture (double sampleRate, int blockSize = 512, int channels = 2)
        : numChannels (channels), left ((size_t) 40000), right ((size_t) 40000)
    {
        moon->mixProcessor.mix.setTargetValue (1.0f);
        // The spec always declares two channels, whatever numChannels is, so a test can later run
        // one channel without preparing again.
        moon->prepare (juce::dsp::ProcessSpec { sampleRate, (juce::uint32) blockSize, 2 });
    }

    // Runs n samples of the work buffer starting at `start` through the node's crossfading process.
    void run (int start, int n)
    {
        float* channels[2] = { left.data() + start, right.data() + start };
        moon->process (channels, channels, n, numChannels, numChannels);
    }

    // Writes uniform noise in [-1, 1) to the first n samples of each channel, with left and right
    // drawn in turn from one generator; samples past n keep what the last run left.
    void fillNoise (int n, int seed)
    {
        juce::Random random (seed);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            right[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        }
    }

    void fillSilence()
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
    }

    // Runs the first `total` samples in blocks of blockSize.
    void runBlocks (int total, int blockSize)
    {
        // The last block takes what is left: 24000 samples in blocks of 512 are 46 full blocks and
        // one of 448.
        for (int start = 0; start < total; start += blockSize)
            run (start, std::min (blockSize, total - start));
    }

    // Compares against exact zero, so any residual tail, however small, counts as sound.
    bool silent (int n) const
    {
        for (int i = 0; i < n; ++i)
            if (left[(size_t) i] != 0.0f || right[(size_t) i] != 0.0f)
                return false;
        return true;
    }

    std::unique_ptr<MoonModeProcessor> moon = std::make_unique<MoonModeProcessor>();
    int numChannels;
    std::vector<float> left, right;
};

// std::max_element keeps the first of equal maxima, so ties resolve to the earliest index.
int indexOfPeak (const std::vector<float>& x, int n)
{
    const auto peak = std::max_element (x.begin(), x.begin() + n, [] (float a, float b) { return std::abs (a) < std::abs (b); });
    return (int) (peak - x.begin());
}
} // namespace

TEST (MoonModeProcessor, MatrixImpulseAtDecayZeroArrivesAfterThePreDelayOfLineZero)
{
    EXPECT_EQ (std::make_unique<MoonModeProcessor>()->mode, 0);

    auto moon = std::make_unique<MoonModeProcessor>();
    moon->hallDecayBuffer.fill (0.0f);
    moon->hallModDepthBuffer.fill (0.0f);
    moon->setHallSize (0.0f);
    moon->mixProcessor.mix.setTargetValue (1.0f);
    moon->prepare (juce::dsp::ProcessSpec { 48000.0, 1024, 2 });

    std::vector<float> left (1024, 0.0f), right (1024, 0.0f);
    left[0] = right[0] = 1.0f;
    float* channels[2] = { left.data(), right.data() };
    moon->process (channels, channels, 1024, 2, 2);

    // 6.5 ms (left) and 7.5 ms (right) at 48 kHz, plus the one sample of the linear read,
    // scaled by 0.35 and +5 dB, then through the damping and the reverb filters (whose
    // low-pass delays the peak by a sample).
    for (const auto& [channel, arrival] : { std::pair { &left, 313 }, std::pair { &right, 361 } })
    {
        // Worked: 0.0065 × 48000 = 312, plus 1 gives 313 for left; 0.0075 × 48000 = 360, plus 1
        // gives 361 for right.
        const auto& x = *channel;
        EXPECT_GE (indexOfPeak (x, 1024), arrival);
        // The peak may sit on the arrival sample or one later, the sample the low-pass adds.
        EXPECT_LE (indexOfPeak (x, 1024), arrival + 1);
        EXPECT_LT (std::abs (x[(size_t) arrival - 2]), 1.0e-4f);

        const auto peak = std::abs (x[(size_t) indexOfPeak (x, 1024)]);
        // Bounds: 0.35 × 1.7782794 ≈ 0.622 above, 40 % of that, ≈ 0.249, below.
        EXPECT_GT (peak, 0.35f * 1.7782794f * 0.4f);
        EXPECT_LT (peak, 0.35f * 1.7782794f);
    }
}

TEST (MoonModeProcessor, OutputIsExactlyZeroRightAfterAModeSwitch)
{
    MoonFixture f (48000.0);

    // The mode goes 0 → 1 → 0 → 1; each round runs half a second of noise at full decay, switches,
    // then checks one block.
    for (int newMode : { 1, 0, 1 })
    {
        f.moon->shimmerDecayBuffer.fill (1.0f);
        f.moon->hallDecayBuffer.fill (1.0f);
        f.fillNoise (24000, newMode + 1);
        f.runBlocks (24000, 512);

        f.moon->setMode (newMode);
        // The whole buffer is zeroed, so any output in the checked block can only be tail.
        f.fillSilence();
        f.runBlocks (512, 512);
        EXPECT_TRUE (f.silent (512)) << newMode;
    }
}

TEST (MoonModeProcessor, FadeOutEndSilencesBothEngines)
{
    MoonFixture f (48000.0);
    f.moon->setMode (1);
    f.fillNoise (24000, 4);
    f.runBlocks (24000, 512);

    // Ten blocks of 512, 5120 samples, must carry the fade-out to its end, which the assert
    // confirms.
    f.moon->setEnabled (false);
    for (int block = 0; block < 10; ++block)
        f.runBlocks (512, 512);
    ASSERT_FALSE (f.moon->isFading());

    // Both engines, run directly on silence, have nothing left to say.
    std::vector<float> size (512, 6.0f), decay (512, 1.0f), rate (512, 0.5f), depth (512, 0.25f), damping (512, 0.0f);
    std::vector<float> left (512, 0.0f), right (512, 0.0f);
    // Zero input straight into the engine, bypassing the fade: any nonzero sample is state left
    // from the noise.
    f.moon->shimmerReverb.process (left.data(), right.data(), 0.0f, size.data(), decay.data(), rate.data(),
                                   depth.data(), 12.0f, 1.0f, 512);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));

    // The same vectors serve as input and output here; they were just shown to be all zero.
    f.moon->matrixEngine.process (left.data(), right.data(), 0.0f, size.data(), decay.data(), rate.data(),
                                  depth.data(), damping.data(), left.data(), right.data(), 512);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float x) { return x == 0.0f; }));
}

TEST (MoonModeProcessor, LongBlocksAreProcessedInSlicesLikeShortBlocks)
{
    for (int mode : { 0, 1 })
    {
        MoonFixture whole (44100.0, 20000), sliced (44100.0, 20000);
        for (auto* f : { &whole, &sliced })
        {
            f->moon->setMode (mode);
            f->moon->setHallSize (20.0f);
            f->moon->setShimmerSize (90.0f);
            f->fillNoise (20000, 8);
        }

        const auto input = whole.left;
        whole.runBlocks (20000, 20000);
        // 20000 is exactly 80 blocks of 250.
        sliced.runBlocks (20000, 250);

        EXPECT_EQ (whole.left, sliced.left) << mode;
        EXPECT_EQ (whole.right, sliced.right) << mode;
        // Proves the output is wet, so equality above is not two untouched buffers.
        EXPECT_NE (whole.left[19999], input[19999]) << mode;
    }
}

TEST (MoonModeProcessor, NothingAllocatesWhileProcessingSwitchingAndFading)
{
    MoonFixture f (48000.0, 512);
    f.fillNoise (20000, 2);

    // Allocations count only while this scope lives, after construction and preparation.
    AllocationCounter::Scope scope;

    f.runBlocks (4096, 512);
    f.moon->setMode (1);
    f.moon->setShimmerSize (100.0f);
    f.moon->shimmerPitch = -12.0f;
    f.runBlocks (4096, 512);

    // Fade out to its end (the engines are silenced there) and back in.
    f.moon->setEnabled (false);
    f.runBlocks (8192, 512);
    f.moon->setEnabled (true);
    f.runBlocks (4096, 512);

    f.moon->setMode (0);
    f.moon->setHallSize (100.0f);
    // One 20000-sample block, far past the prepared 512.
    f.runBlocks (20000, 20000);

    // One output channel.
    f.numChannels = 1;
    f.runBlocks (4096, 64);

    EXPECT_EQ (scope.count(), 0u);
}

TEST (MoonModeProcessor, NonFiniteControlValuesAreIgnored)
{
    MoonFixture f (44100.0);
    f.moon->setMode (1);
    f.moon->setShimmerSize (std::numeric_limits<float>::quiet_NaN());
    f.moon->setHallSize (std::numeric_limits<float>::infinity());
    f.moon->shimmerPitch = std::numeric_limits<float>::quiet_NaN();
    f.moon->shimmerBrightness = std::numeric_limits<float>::infinity();
    f.fillNoise (8192, 6);
    f.runBlocks (8192, 512);

    // The targets keep 6 and 0.6, the values held before the non-finite calls; sample 8000 below
    // being nonzero shows the mode still sounds.
    EXPECT_FLOAT_EQ (f.moon->shimmerSizeSmoother.getTargetValue(), 6.0f);
    EXPECT_FLOAT_EQ (f.moon->hallSizeSmoother.getTargetValue(), 0.6f);
    EXPECT_TRUE (std::all_of (f.left.begin(), f.left.begin() + 8192, [] (float x) { return std::isfinite (x); }));
    EXPECT_NE (f.left[8000], 0.0f);
}

