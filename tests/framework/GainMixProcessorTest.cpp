/*
 * Tests the gain and dry/wet mix processors. runGain drives a gain processor in place over a
 * constant stereo buffer and checks that both channels receive the same gain. The gain tests trace
 * the decibel-to-linear mapping and the exact length of the gain ramp. The mix tests measure how
 * long the mix smoother ramps after each kind of preparation and how a dry input is blended into
 * the wet output. The last test checks that setting targets, processing and disabling never
 * allocate.
 */
#include <gtest/gtest.h>

#include "framework/GainProcessor.h"
#include "framework/MixProcessor.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
std::vector<float> runGain (ZEK::GainProcessor& gain, int numSamples)
{
    // Left is all 1.0, so each output sample equals the gain applied at that step; right starts at
    // -2.0 and must stay exactly -2 times left, so both channels share one ramp.
    std::vector<float> left ((size_t) numSamples, 1.0f), right ((size_t) numSamples, -2.0f);
    float* ch[] = { left.data(), right.data() };
    gain.process (ch, ch, numSamples, 2, 2);
    for (size_t i = 0; i < right.size(); ++i)
        EXPECT_EQ (right[i], -2.0f * left[i]);
    return left;
}
} // namespace

TEST (GainProcessor, DecibelsToLinearGain)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float decibels; float expected; float tolerance; };
    // -100 dB and anything below it, negative infinity and NaN all map to silence, while -99.9 dB
    // still gives its linear value of about 1.0e-5.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f },
        { 6.0f, 1.9953f, 1.0e-4f },
        { -6.0f, 0.50119f, 1.0e-5f },
        { -99.9f, 1.0116e-5f, 1.0e-7f },
        { -100.0f, 0.0f, 0.0f },
        { -150.0f, 0.0f, 0.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f, 0.0f },
        { nan, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decibels);
        ZEK::GainProcessor gain;
        gain.prepare (44100.0, 512);
        gain.setGainDecibels (c.decibels);
        // 500 samples at 44100 Hz are more than the 440-step ramp measured in the next test, so
        // the last sample holds the target and smoothing has ended.
        const auto out = runGain (gain, 500);
        EXPECT_NEAR (out.back(), c.expected, c.tolerance);
        EXPECT_FALSE (gain.getGain().isSmoothing());
    }
}

TEST (GainProcessor, RampReachesTargetOnItsLastStep)
{
    struct Case { double rate; int steps; };
    for (const auto c : { Case { 44100.0, 440 }, Case { 48000.0, 479 } })
    {
        ZEK::GainProcessor gain;
        gain.prepare (juce::dsp::ProcessSpec { c.rate, 512, 2 });
        gain.setGainDecibels (-6.0f);
        const auto target = gain.getGain().getTargetValue();
        const auto out = runGain (gain, c.steps + 5);

        EXPECT_LT (out[0], 1.0f);  // the first sample already takes the first step
        EXPECT_GT (out[0], 0.99f);
        // The final value is compared as the start 1 plus the difference target - 1, rounded in
        // float, which can differ from target itself; the step before it must not reach that value
        // yet.
        EXPECT_NE (out[(size_t) c.steps - 2], (target - 1.0f) + 1.0f);
        EXPECT_EQ (out[(size_t) c.steps - 1], (target - 1.0f) + 1.0f);
        EXPECT_EQ (out[(size_t) c.steps + 4], out[(size_t) c.steps - 1]);
    }
}

TEST (GainProcessor, BeforePrepareANewGainTakesEffectAtOnce)
{
    ZEK::GainProcessor gain;
    // Without prepare no ramp runs, so -100 dB already mutes the very first sample.
    gain.setGainDecibels (-100.0f);
    EXPECT_EQ (runGain (gain, 4)[0], 0.0f);
}

TEST (MixProcessor, RampLengthDependsOnHowItWasPrepared)
{
    struct Case { double rate; bool withSpec; int steps; };
    // 2205 and 2400 steps are both 50 ms at their rates; preparing with a rate and block size
    // instead of a spec gives no ramp, so the value jumps at once (0 steps).
    const Case cases[] = { { 44100.0, true, 2205 }, { 48000.0, true, 2400 }, { 48000.0, false, 0 } };

    for (const auto& c : cases)
    {
        ZEK::MixProcessor mix;
        if (c.withSpec)
            mix.prepare (juce::dsp::ProcessSpec { c.rate, 512, 2 });
        else
            mix.prepare (c.rate, 512);

        mix.mix.setTargetValue (0.0f);
        int steps = 0;
        while (mix.mix.isSmoothing())
        {
            mix.mix.getNextValue();
            ++steps;
        }
        EXPECT_EQ (steps, c.steps) << c.rate;
        EXPECT_EQ (mix.mix.getCurrentValue(), 0.0f);
    }
}

TEST (MixProcessor, BlendsInputsIntoOutputs)
{
    struct Case { float mix; float expected; };
    // The output is dry·(1 − mix) + wet·mix: mix 0 keeps the dry 0.75, mix 1 gives the wet -0.5,
    // and 0.25 gives 0.75·0.75 − 0.5·0.25 = 0.4375.
    const Case cases[] = { { 0.0f, 0.75f }, { 1.0f, -0.5f }, { 0.5f, 0.125f }, { 0.25f, 0.4375f } };

    for (const auto& c : cases)
    {
        ZEK::MixProcessor mix;
        mix.prepare (44100.0, 64);
        // This preparation gives no ramp, so the target applies at once and all 8 samples get the
        // same blend.
        mix.mix.setTargetValue (c.mix);

        std::vector<float> dry (8, 0.75f), wet (8, -0.5f);
        const float* in[] = { dry.data() };
        float* out[] = { wet.data() };
        mix.process (in, out, 8, 1, 1);

        for (auto v : wet)
            EXPECT_EQ (v, c.expected) << c.mix;
        EXPECT_EQ (dry[0], 0.75f);
    }
}

TEST (GainMixProcessor, ProcessNeverAllocates)
{
    ZEK::GainProcessor gain;
    ZEK::MixProcessor mix;
    gain.prepare (juce::dsp::ProcessSpec { 44100.0, 128, 2 });
    mix.prepare (juce::dsp::ProcessSpec { 44100.0, 128, 2 });
    std::vector<float> l (128, 0.5f), r (128, 0.25f), dl (128, 0.1f), dr (128, 0.2f);
    float* ch[] = { l.data(), r.data() };
    const float* dry[] = { dl.data(), dr.data() };

    // Counting starts here, so the buffers and preparation above are excluded while the target
    // changes and the disabled passes are included.
    AllocationCounter::Scope scope;
    gain.setGainDecibels (-12.0f);
    mix.mix.setTargetValue (0.3f);
    gain.process (ch, ch, 128, 2, 2);
    mix.process (dry, ch, 128, 2, 2);
    gain.setEnabled (false);
    mix.setEnabled (false);
    gain.process (ch, ch, 128, 2, 2);
    mix.process (dry, ch, 128, 2, 2);
    EXPECT_EQ (scope.count(), 0u);
}
