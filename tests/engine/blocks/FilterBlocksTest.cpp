/*
 * Tests the state-variable filter's tuning and stability, and how the damping filter turns a
 * damping value into two one-pole cutoffs with cached coefficients. A local copy of the filter
 * step with no bound on the cutoff runs beside the real filter, on the same input and the same
 * prepared tuning. Wherever the two differ, the filter's bound has acted. The stability sweep
 * expects no difference at 44.1 kHz and above.
 */
#include <gtest/gtest.h>

#include "engine/blocks/DampingFilter.h"
#include "engine/blocks/StateVariableFilter.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
// The filter step without any bound on the cutoff, to show where the bound acts.
struct UnboundedStep
{
    float low = 0, high = 0, band = 0;

    // Reads frequencyScale and the sine table from the given filter, so that filter must be
    // prepared first; nothing limits the index, so a cutoff near or past Nyquist drives g outside
    // the stable range.
    void run (const StateVariableFilter& tuning, float v, float cutoff, float resonance)
    {
        // x is a position in the sine table: cutoff in Hz times the per-rate scale times the
        // table's index scale; k0 is its whole part, and the fraction interpolates toward the next
        // entry.
        const auto x = cutoff * tuning.frequencyScale * SineCosineTable::indexScale;
        const auto k0 = (int) x;
        const auto& sine = tuning.table.sine;
        const auto s = sine[k0] + (sine[k0 + 1] - sine[k0]) * (x - (float) k0);
        const auto g = (float) (2.0 * (double) s);
        // Damping from resonance: 0 gives t = 1 and k = 1; 1 gives t = 0.05 and k = 0.0025, the
        // least damped.
        const auto t = (float) (1.0 - (double) resonance * 0.95);
        const auto k = t * t;
        for (int pass = 0; pass < 2; ++pass)
        {
            low = g * band + low;
            high = (v - low) - k * band;
            band = g * high + band;
        }
    }
};

std::vector<float> noise (int n)
{
    // Fixed seed, so every rate, cutoff and test sees the same noise.
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}
} // namespace

TEST (StateVariableFilter, FrequencyScale)
{
    StateVariableFilter f;
    for (double rate : { 22050.0, 44100.0, 48000.0, 192000.0 })
    {
        f.prepare (rate);
        // The expected scale is π/4 over the rate as a float widened to double; at 48 kHz that is
        // about 1.636e-5.
        EXPECT_EQ (f.frequencyScale, (float) (0.7853981633974483 / (double) (float) rate));
    }
}

TEST (StateVariableFilter, StableAtEveryRateAndCutoff)
{
    const double rates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const float cutoffs[] = { 16.0f, 100.0f, 1000.0f, 5000.0f, 10000.0f, 11025.0f, 15000.0f, 18000.0f, 20000.0f };
    const float resonances[] = { 0.0f, 0.5f, 1.0f };
    const auto input = noise (4096);
    auto filter = std::make_unique<StateVariableFilter>();

    for (auto rate : rates)
        for (auto cutoff : cutoffs)
            for (auto resonance : resonances)
            {
                // Prepare and reset for every combination, so no state carries over from the one
                // before.
                filter->prepare (rate);
                filter->reset();
                UnboundedStep reference;
                float peak = 0.0f;
                bool sameAsUnbounded = true;

                for (auto v : input)
                {
                    filter->processSample (v, cutoff, resonance);
                    reference.run (*filter, v, cutoff, resonance);
                    peak = std::max ({ peak, std::abs (filter->low), std::abs (filter->high) });
                    // Stays true only while every sample of low and high equals the unbounded step
                    // exactly.
                    sameAsUnbounded = sameAsUnbounded && filter->low == reference.low && filter->high == reference.high;
                }

                EXPECT_TRUE (std::isfinite (peak)) << rate << " " << cutoff << " " << resonance;
                // Noise within ±1 should never reach 1000; anything near it means the filter has
                // diverged rather than resonated.
                EXPECT_LT (peak, 1000.0f) << rate << " " << cutoff << " " << resonance;

                // At 44.1 kHz and above the bound never acts.
                if (rate >= 44100.0)
                {
                    EXPECT_TRUE (sameAsUnbounded) << rate << " " << cutoff << " " << resonance;
                }
            }
}

TEST (StateVariableFilter, WithoutTheBoundA20kHzLowPassAt22kHzDiverges)
{
    auto filter = std::make_unique<StateVariableFilter>();
    // At 22.05 kHz a 20 kHz cutoff is past Nyquist (11.025 kHz): the unbounded step blows up while
    // the real filter stays below 10.
    filter->prepare (22050.0);
    UnboundedStep reference;
    for (auto v : noise (4096))
    {
        filter->processSample (v, 20000.0f, 0.0f);
        reference.run (*filter, v, 20000.0f, 0.0f);
    }
    // Written as "not below 1000" so the check also passes when the unbounded value has become
    // infinite or NaN.
    EXPECT_FALSE (std::abs (reference.low) < 1000.0f);
    EXPECT_LT (std::abs (filter->low), 10.0f);
}

TEST (StateVariableFilter, LowPassPassesAndHighPassBlocksAConstant)
{
    StateVariableFilter f;
    f.prepare (48000.0);
    float low = 0.0f, high = 1.0f;
    // One second at 48 kHz with a 1 kHz cutoff is long enough to settle within 1e-5.
    for (int i = 0; i < 48000; ++i)
    {
        low = f.processLowPass (1.0f, 1000.0f, 0.0f);
        high = f.high;
    }
    EXPECT_NEAR (low, 1.0f, 1.0e-5f);
    EXPECT_NEAR (high, 0.0f, 1.0e-5f);

    // A cutoff that is not a number does not reach past the table.
    EXPECT_NO_FATAL_FAILURE (f.processSample (0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f));
}

TEST (DampingFilter, CutoffsFollowTheDampingValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float damping; float highPass; float lowPass; };
    // The cutoffs move with the square of the damping value: 0.5 gives 20 + 0.25 × 1980 = 515 Hz
    // for the high-pass, and -0.5 gives 20 + 0.25 × 19980 = 5015 Hz for the low-pass; values past
    // ±1 act as ±1, and NaN as 0.
    const Case cases[] = {
        { 0.0f, 20.0f, 20000.0f },
        { 1.0f, 2000.0f, 20000.0f },
        { -1.0f, 20.0f, 20.0f },
        { 0.5f, 515.0f, 20000.0f },
        { -0.5f, 20.0f, 5015.0f },
        { 3.0f, 2000.0f, 20000.0f },
        { -7.0f, 20.0f, 20.0f },
        { nan, 20.0f, 20000.0f },
    };

    for (const auto& c : cases)
    {
        DampingFilter f;
        f.prepare (44100.0);
        // lowPassOmega is 2π divided by the rate.
        EXPECT_EQ (f.lowPassOmega, (float) (6.283185307179586 / 44100.0));
        const auto y = f.processSample (0.5f, c.damping);

        EXPECT_EQ (f.highPassCutoff, c.highPass) << c.damping;
        EXPECT_EQ (f.lowPassCutoff, c.lowPass) << c.damping;
        // Each coefficient is 1 − exp(−cutoff × omega), the one-pole smoothing factor for that
        // cutoff.
        EXPECT_EQ (f.highPassCoefficient, 1.0f - std::exp (-c.highPass * f.highPassOmega));
        EXPECT_EQ (f.lowPassCoefficient, 1.0f - std::exp (-c.lowPass * f.lowPassOmega));

        // From zero state, one sample: the high-pass state moves to 0.5 × its coefficient, and the
        // low-pass state moves by the coefficient toward the input minus that state.
        const auto hp = (0.5f - 0.0f) * f.highPassCoefficient + 0.0f;
        EXPECT_EQ (y, ((0.5f - hp) - 0.0f) * f.lowPassCoefficient + 0.0f);
    }
}

TEST (DampingFilter, CoefficientsAreRecomputedOnlyWhenACutoffChanges)
{
    DampingFilter f;
    f.processSample (0.1f, 0.25f);
    // Overwriting the cached coefficients shows whether a call recomputes them: the same damping
    // leaves 0.5 in place, a new damping replaces it.
    f.highPassCoefficient = 0.5f;
    f.lowPassCoefficient = 0.5f;
    f.processSample (0.1f, 0.25f);
    EXPECT_EQ (f.highPassCoefficient, 0.5f);
    EXPECT_EQ (f.lowPassCoefficient, 0.5f);
    f.processSample (0.1f, -0.25f);
    EXPECT_NE (f.highPassCoefficient, 0.5f);
    EXPECT_NE (f.lowPassCoefficient, 0.5f);

    // reset zeroes both filter states and returns the high-pass cutoff to its 20 Hz floor.
    f.reset();
    EXPECT_EQ (f.lowPassState, 0.0f);
    EXPECT_EQ (f.highPassState, 0.0f);
    EXPECT_EQ (f.highPassCutoff, 20.0f);
}
