/*
 * Tests the shimmer reverb with helpers that make sines and measure the power of one frequency,
 * and a fixture that holds every per-sample control at a constant value and processes the signals
 * in place in blocks. The tests check the echo times at zero decay, octave shifts from the pitch
 * shifter alone and inside the loop, bounded output at maximum decay, that one long call matches
 * many short ones, that a restart matches a fresh reverb, and that one channel uses only the first
 * engine.
 */
#include "engine/effects/ShimmerReverb.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// Power of one frequency in a signal (Goertzel).
double powerAt (const std::vector<float>& x, size_t from, double frequency, double sampleRate)
{
    // Goertzel recursion: with coefficient 2 cos w, the last two states give the squared magnitude
    // at that frequency over samples from..end. It is not divided by length, so only compare calls
    // over the same range.
    const auto w = 2.0 * pi * frequency / sampleRate;
    const auto coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;

    for (auto i = from; i < x.size(); ++i)
    {
        const auto s0 = x[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

std::vector<float> sine (double frequency, double sampleRate, int length)
{
    std::vector<float> x ((size_t) length);

    for (int i = 0; i < length; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * pi * frequency * i / sampleRate);

    return x;
}

// A shimmer reverb with its per-sample controls held at constant values.
struct ShimmerFixture
{
    // Prepares the reverb, then fills the control arrays; pitch and brightness stay plain members
    // so tests can set them before a run.
    explicit ShimmerFixture (float sampleRate, float size = 6.0f, float decay = 0.46f, float lfoDepth = 0.25f)
        : rate (sampleRate)
    {
        reverb->prepare (sampleRate);
        setControls (size, decay, lfoDepth);
    }

    void setControls (float size, float decay, float lfoDepth)
    {
        std::fill (sizes.begin(), sizes.end(), size);
        std::fill (decays.begin(), decays.end(), decay);
        std::fill (lfoRates.begin(), lfoRates.end(), 0.5f);
        std::fill (lfoDepths.begin(), lfoDepths.end(), lfoDepth);
    }

    // Processes the signals in blocks of blockSize samples; right may be empty (one channel).
    void run (std::vector<float>& left, std::vector<float>& right, int blockSize)
    {
        for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
        {
            const auto n = (int) std::min ((size_t) blockSize, left.size() - start);
            // An empty right vector becomes a null right channel, which selects the one-channel
            // path; the reverb writes its output back over left and right.
            reverb->process (left.data() + start, right.empty() ? nullptr : right.data() + start, 0.0f,
                             sizes.data(), decays.data(), lfoRates.data(), lfoDepths.data(), pitch, brightness, n);
        }
    }

    float rate;
    float pitch = 0.0f;
    float brightness = 0.5f;
    std::unique_ptr<ShimmerReverb> reverb = std::make_unique<ShimmerReverb>();
    // Each control array holds 20000 samples, so no block passed to run may be longer than that.
    std::vector<float> sizes = std::vector<float> (20000), decays = sizes, lfoRates = sizes, lfoDepths = sizes;
};
} // namespace

TEST (ShimmerReverb, EchoesAtDecayZeroFallOnThePrimeLineTimes)
{
    // Decay 0 and no LFO depth make each line sound once, at a fixed time.
    ShimmerFixture f (48000.0f, 6.0f, 0.0f, 0.0f);
    f.brightness = 1.0f;

    std::vector<float> left (16000, 0.0f), right (16000, 0.0f);
    left[0] = right[0] = 1.0f;
    f.run (left, right, 512);

    // Lines 1..7 at size 6: 43, 71, 101, 131, 163, 193 and 229 ms, each 0.2 x the input.
    for (int ms : { 43, 71, 101, 131, 163, 193, 229 })
    {
        // At 48 kHz a millisecond is 48 samples; for example 43 ms lands on sample 2064.
        const auto index = (size_t) (ms * 48);
        EXPECT_NEAR (left[index], 0.2f, 1.0e-3f) << ms << " ms";
        // The sample before each arrival must be silent, so the echo starts exactly on the line
        // time.
        EXPECT_NEAR (left[index - 1], 0.0f, 1.0e-3f) << ms << " ms";

        // The right lines are 0.1 ms (4.8 samples) longer.
        EXPECT_GT (right[index + 5], 0.15f) << ms << " ms";
        EXPECT_NEAR (right[index], 0.0f, 1.0e-3f) << ms << " ms";
    }

    // Line 0 (19 ms): 15 % unshifted at once, 85 % through the pitch shifter half a window (198.5 ms) later.
    const auto line0 = (size_t) (19 * 48);
    // 912 + round(0.1985 x 48000) = 912 + 9528 = 10440.
    const auto shifted = line0 + (size_t) std::lround (0.1985 * 48000.0);
    const auto peakNear = [&left] (size_t centre)
    {
        auto peak = 0.0f;
        // Seven samples around the centre, because the shifted and unshifted arrivals may spread
        // or move by a few samples.
        for (auto i = centre - 3; i <= centre + 3; ++i)
            peak = std::max (peak, std::abs (left[i]));
        return peak;
    };

    EXPECT_NEAR (peakNear (line0), 0.2f * 0.15f, 0.01f);
    EXPECT_NEAR (peakNear (shifted), 0.2f * 0.85f, 0.03f);
    EXPECT_EQ (left[line0 - 2], 0.0f);
    EXPECT_EQ (left[100], 0.0f);
}

TEST (ShimmerReverb, PitchShifterTurnsASineAnOctaveUpOrDown)
{
    constexpr double rate = 48000.0;
    const auto input = sine (440.0, rate, 48000);

    // Each case pairs a shift in semitones with the frequency it should produce from 440 Hz.
    for (const auto& [semitones, expected] : { std::pair { 12.0f, 880.0 }, std::pair { -12.0f, 220.0 } })
    {
        ShimmerEngine engine;
        engine.prepare ((float) rate);

        std::vector<float> output (input.size());
        for (size_t i = 0; i < input.size(); ++i)
            output[i] = engine.readPitchShifted (input[i], semitones);

        // Power is measured only over the second half of the second, from sample 24000 on.
        const auto from = (size_t) rate / 2;
        const auto target = powerAt (output, from, expected, rate);
        // The target must exceed both the original 440 Hz and the opposite octave by a power
        // factor of 20.
        EXPECT_GT (target, 20.0 * powerAt (output, from, 440.0, rate)) << semitones;
        EXPECT_GT (target, 20.0 * powerAt (output, from, semitones > 0 ? 220.0 : 880.0, rate)) << semitones;
    }
}

TEST (ShimmerReverb, PitchInTheLoopAddsTheShiftedOctave)
{
    constexpr float rate = 48000.0f;

    // Builds a new one-channel reverb on each call, so runs with different pitches share no state.
    const auto energyAt = [rate] (float pitch, double frequency)
    {
        ShimmerFixture f (rate, 6.0f, 0.0f);
        f.pitch = pitch;
        f.brightness = 1.0f;

        auto left = sine (440.0, rate, 48000);
        std::vector<float> right;
        f.run (left, right, 256);
        return powerAt (left, 24000, frequency, rate);
    };

    // The shifted octave must be at least 100 times stronger in power than it is with no shift.
    EXPECT_GT (energyAt (12.0f, 880.0), 100.0 * energyAt (0.0f, 880.0));
    EXPECT_GT (energyAt (-12.0f, 220.0), 100.0 * energyAt (0.0f, 220.0));
}

TEST (ShimmerReverb, MaximumDecayWithSustainedNoiseStaysBounded)
{
    for (auto pitch : { 0.0f, 12.0f, -12.0f })
    {
        // Largest size used here with decay 1; 80 blocks of 4410 samples give 8 s of noise at 44.1
        // kHz.
        ShimmerFixture f (44100.0f, 10.0f, 1.0f);
        f.pitch = pitch;
        f.brightness = 1.0f;

        juce::Random random (7);
        auto peak = 0.0f;
        auto finite = true;
        std::vector<float> left (4410), right (4410);

        for (int block = 0; block < 80; ++block)
        {
            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = random.nextFloat() * 2.0f - 1.0f;
                right[i] = random.nextFloat() * 2.0f - 1.0f;
            }

            f.run (left, right, 441);

            for (size_t i = 0; i < left.size(); ++i)
            {
                finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
                peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
            }
        }

        EXPECT_TRUE (finite) << pitch;
        EXPECT_LT (peak, 100.0f) << pitch;
        // The peak must stay below 100 yet rise above 1, so the loop builds up without running
        // away.
        EXPECT_GT (peak, 1.0f) << pitch;
    }
}

TEST (ShimmerReverb, LongBlockIsProcessedInSlicesLikeShortBlocks)
{
    juce::Random random (3);
    std::vector<float> left (20000), right (20000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = random.nextFloat() - 0.5f;
        right[i] = random.nextFloat() - 0.5f;
    }

    auto whole = left, wholeRight = right, sliced = left, slicedRight = right;
    ShimmerFixture a (44100.0f), b (44100.0f);
    a.pitch = b.pitch = 7.0f;
    // One call of 20000 samples, the whole length of the control arrays, against calls of 333.
    a.run (whole, wholeRight, 20000);
    b.run (sliced, slicedRight, 333);

    EXPECT_EQ (whole, sliced);
    EXPECT_EQ (wholeRight, slicedRight);
    EXPECT_NE (whole, left);
    // The last sample changes too, so the single long call processed every sample.
    EXPECT_NE (whole[19999], left[19999]);
}

TEST (ShimmerReverb, RestartMatchesAFreshlyPreparedReverb)
{
    // A reverb that ran, then was restarted in place, must sound exactly like a new one,
    // also once the lines have been rewritten all the way round.
    juce::Random random (11);
    std::vector<float> noise (30000), noiseRight (30000);
    for (size_t i = 0; i < noise.size(); ++i)
    {
        noise[i] = random.nextFloat() - 0.5f;
        noiseRight[i] = random.nextFloat() - 0.5f;
    }

    ShimmerFixture used (22050.0f, 10.0f, 1.0f), fresh (22050.0f, 10.0f, 1.0f);
    used.pitch = fresh.pitch = 12.0f;

    auto warmUp = noise, warmUpRight = noiseRight;
    used.run (warmUp, warmUpRight, 1000);
    // Warm-up is 30000 samples, long enough to rewrite every line before the restart.
    used.reverb->restart();

    // The modulation keeps running across a restart.
    fresh.reverb->modulation.sine = used.reverb->modulation.sine;
    fresh.reverb->modulation.cosine = used.reverb->modulation.cosine;

    // Reversing the noise gives the reverb different input after the restart than before it.
    std::reverse (noise.begin(), noise.end());
    auto a = noise, aRight = noiseRight, b = noise, bRight = noiseRight;
    used.run (a, aRight, 480);
    fresh.run (b, bRight, 480);

    EXPECT_EQ (a, b);
    EXPECT_EQ (aRight, bRight);
}

TEST (ShimmerReverb, OneChannelRunsTheLeftEngineOnly)
{
    ShimmerFixture mono (44100.0f), stereo (44100.0f);
    auto left = sine (300.0, 44100.0, 5000), right = left;
    auto monoLeft = left;
    std::vector<float> none;

    mono.run (monoLeft, none, 500);
    stereo.run (left, right, 500);

    EXPECT_EQ (monoLeft, left);
    // The second engine's first feedback value stays 0 when no right channel is given.
    EXPECT_EQ (mono.reverb->engines[1].feedback[0], 0.0f);
}
