/*
 * Tests GranularDelayEngine through a helper that holds the controls constant and pre-fills the
 * output with 123, so any sample the engine leaves unwritten shows. Signal checks use seeded JUCE
 * noise, a generated sine, and a Hann-windowed FFT that measures how much energy stays near one
 * frequency. The tests cover the grain ranges drawn at prepare, silence once input stops or with
 * no grains, and pitch kept without detune. They also cover output fixed by seed, clear behaving
 * like a fresh engine, and finite output under NaN or extreme controls.
 */
#include <gtest/gtest.h>

#include "engine/effects/GranularDelayEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Per-sample controls of a granular run, held constant.
struct GrainControls
{
    // Count and reverse are passed once per process call; size, detune and feedback go in as
    // arrays with one value per sample.
    int count = 30;
    float size = 0.5f;
    bool reverse = false;
    float detune = 0.0f;
    float feedback = 0.5f;
};

std::vector<float> runGrains (GranularDelayEngine& engine, const std::vector<float>& input, const GrainControls& c)
{
    const size_t n = input.size();
    const std::vector<float> size (n, c.size), detune (n, c.detune), feedback (n, c.feedback);
    // 123 marks samples the engine did not write.
    std::vector<float> out (n, 123.0f);
    engine.process (input.data(), c.count, size.data(), c.reverse, detune.data(), feedback.data(), out.data(), (int) n);
    return out;
}

std::vector<float> noise (int n, int seed)
{
    // Seeded juce::Random, so a given seed yields the same noise on every run.
    juce::Random random (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = random.nextFloat() * 2.0f - 1.0f;
    return x;
}

std::vector<float> sine (int n, float frequency, float rate)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
    return x;
}

// Share of the signal's energy within `width` Hz of `frequency` (Hann-windowed FFT).
double energyNear (const std::vector<float>& x, double frequency, double width, double rate)
{
    // A 32,768-point transform: x must hold at least that many samples, and the frequency-only
    // transform needs a buffer of twice the size.
    constexpr int order = 15, size = 1 << order;
    std::vector<float> data (2 * size, 0.0f);
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = x[(size_t) i] * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size));
    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());

    double near = 0.0, total = 0.0;
    // Bin 0 (DC) is left out; bin k is centred at k × rate / size, about 1.46 Hz apart at 48 kHz.
    for (int bin = 1; bin < size / 2; ++bin)
    {
        const double e = (double) data[(size_t) bin] * data[(size_t) bin];
        total += e;
        if (std::abs (bin * rate / size - frequency) <= width)
            near += e;
    }
    return near / total;
}
} // namespace

TEST (GranularDelayEngine, PrepareDrawsGrainsWithinTheirRanges)
{
    GranularDelayEngine engine;
    engine.prepare (44100.0f);
    // One second of recording, and a fade of 2% of the rate: 882 samples at 44.1 kHz, 960 at 48
    // kHz.
    EXPECT_EQ (engine.length, 44100);
    EXPECT_EQ (engine.fadeLength, 882);

    for (int k = 0; k < GranularDelayEngine::maxGrains; ++k)
    {
        // Each grain's shortest length lies between 20 and 100 ms and its longest between 100 and
        // 500 ms, in samples; the 0.01 allows for float rounding.
        EXPECT_GE (engine.minLength[k], 0.02f * 44100.0f - 0.01f);
        EXPECT_LE (engine.minLength[k], 0.10f * 44100.0f + 0.01f);
        EXPECT_GE (engine.maxLength[k], 0.10f * 44100.0f - 0.01f);
        EXPECT_LE (engine.maxLength[k], 0.50f * 44100.0f + 0.01f);
        EXPECT_GE (engine.readOffset[k], 0.0f);
        EXPECT_LE (engine.readOffset[k], 44100.0f);
    }

    GranularDelayEngine at48;
    at48.prepare (48000.0f);
    EXPECT_EQ (at48.fadeLength, 960);
}

TEST (GranularDelayEngine, WithoutFeedbackTheOutputIsSilentOneSecondAfterTheInputStops)
{
    GranularDelayEngine engine;
    engine.prepare (48000.0f);
    GrainControls c;
    c.feedback = 0.0f;

    const auto loud = runGrains (engine, noise (24000, 1), c);
    float peak = 0.0f;
    for (float v : loud)
        peak = std::max (peak, std::abs (v));
    EXPECT_GT (peak, 0.0f);

    // After a first silent second, every sample of the second silent second must be exactly zero.
    runGrains (engine, std::vector<float> (48000, 0.0f), c);
    for (float v : runGrains (engine, std::vector<float> (48000, 0.0f), c))
        ASSERT_EQ (v, 0.0f);
}

TEST (GranularDelayEngine, WithoutDetuneASineKeepsItsPitch)
{
    constexpr float rate = 48000.0f, frequency = 750.0f;
    const auto input = sine (3 * 48000, frequency, rate);

    auto concentration = [&] (float detune, bool reverse)
    {
        GranularDelayEngine engine;
        engine.prepare (rate);
        GrainControls c;
        c.detune = detune;
        c.reverse = reverse;
        const auto out = runGrains (engine, input, c);
        // Only the last second is measured, two seconds in, within 60 Hz of 750 Hz.
        return energyNear (std::vector<float> (out.begin() + 96000, out.end()), frequency, 60.0, rate);
    };

    EXPECT_GT (concentration (0.0f, false), 0.95);
    EXPECT_GT (concentration (0.0f, true), 0.95);
    // Full detune moves most of the energy away from the input pitch.
    EXPECT_LT (concentration (1.0f, false), 0.6);
}

TEST (GranularDelayEngine, NoGrainsIsSilentButStillRecords)
{
    GranularDelayEngine engine;
    engine.prepare (48000.0f);
    GrainControls none;
    none.count = 0;

    for (float v : runGrains (engine, noise (30000, 2), none))
        ASSERT_EQ (v, 0.0f);

    // A negative count gives silence too.
    none.count = -3;
    for (float v : runGrains (engine, noise (100, 5), none))
        ASSERT_EQ (v, 0.0f);

    // What was recorded while no grain played is heard once grains play again.
    GrainControls some;
    some.feedback = 1.0f;
    float peak = 0.0f;
    for (float v : runGrains (engine, std::vector<float> (10000, 0.0f), some))
        peak = std::max (peak, std::abs (v));
    EXPECT_GT (peak, 0.01f);
}

TEST (GranularDelayEngine, SameSeedSameOutput)
{
    const auto input = noise (60000, 4);
    GrainControls c;
    c.detune = 0.4f;
    c.count = 100; // limited to 64

    // Seeds 7 and 7 must give identical output; seed 8 must give different output.
    GranularDelayEngine a (7), b (7), other (8);
    a.prepare (44100.0f);
    b.prepare (44100.0f);
    other.prepare (44100.0f);

    const auto outA = runGrains (a, input, c);
    EXPECT_EQ (outA, runGrains (b, input, c));
    EXPECT_NE (outA, runGrains (other, input, c));

    // A second prepare draws new grains from the running sequence.
    const float firstOffset = a.readOffset[0];
    a.prepare (44100.0f);
    EXPECT_NE (a.readOffset[0], firstOffset);
}

TEST (GranularDelayEngine, ClearEqualsAFreshEngine)
{
    // clear() does not zero the recording; it must still behave as an empty one.
    GranularDelayEngine used (9), fresh (9);
    used.prepare (48000.0f);
    fresh.prepare (48000.0f);
    GrainControls c;
    c.feedback = 0.8f;
    c.detune = 0.3f;

    runGrains (used, noise (70000, 6), c);
    used.clear();

    const auto input = noise (100000, 7);
    // A cleared engine and a fresh one with the same seed must agree sample for sample, so nothing
    // recorded before the clear is heard.
    EXPECT_EQ (runGrains (used, input, c), runGrains (fresh, input, c));

    used.clear();
    for (float v : runGrains (used, std::vector<float> (5000, 0.0f), c))
        ASSERT_EQ (v, 0.0f);
}

TEST (GranularDelayEngine, BeforePrepareNothingIsWritten)
{
    GranularDelayEngine engine;
    // Without prepare every sample keeps the 123 marker.
    for (float v : runGrains (engine, noise (64, 1), GrainControls {}))
        EXPECT_EQ (v, 123.0f);
}

TEST (GranularDelayEngine, DetuneThatIsNotANumberKeepsTheReadInsideTheBuffer)
{
    GranularDelayEngine engine;
    engine.prepare (22050.0f);
    GrainControls c;
    c.detune = std::numeric_limits<float>::quiet_NaN();
    // First a run with NaN detune; the ordinary run after it must still give finite output.
    runGrains (engine, noise (3000, 3), c);

    c.detune = 0.0f;
    float peak = 0.0f;
    for (float v : runGrains (engine, noise (22050, 3), c))
        peak = std::max (peak, std::abs (v));
    EXPECT_TRUE (std::isfinite (peak));
}

TEST (GranularDelayEngine, SizesOutsideTheRangeKeepTheReadInsideTheBuffer)
{
    // Lengths below zero (the phases then climb far past the recording), longer than the
    // recording or vast, each followed by the others and by an ordinary size that the
    // phases left far out of range must not fool.
    GranularDelayEngine engine;
    engine.prepare (22050.0f);
    GrainControls c;
    c.count = 64;
    // All 64 grains at full detune, so the reads cover the widest range.
    c.detune = 1.0f;

    for (const float size : { -1.0f, 0.5f, 2.5f, 1.0e30f, -1.0f, 0.5f })
    {
        // Each size runs in both directions, one after another, so each case starts from the state
        // the last one left.
        for (const bool reverse : { true, false })
        {
            c.size = size;
            c.reverse = reverse;
            float peak = 0.0f;

            for (float v : runGrains (engine, noise (11025, 4), c))
                peak = std::max (peak, std::abs (v));

            EXPECT_TRUE (std::isfinite (peak)) << "size " << size << ", reverse " << reverse;
        }
    }
}
