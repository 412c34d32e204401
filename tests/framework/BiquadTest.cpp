/*
 * Checks juce::Biquad: filtering with the given coefficients, an optional function applied to each
 * new state, non-finite input read as silence, what prepare resets, and no allocation while
 * processing. Each test sends an impulse or a short block through processBlock in place and
 * compares the output exactly or to float precision.
 */
#include <gtest/gtest.h>

#include "framework/Biquad.h"
#include "framework/Waveshapers.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <vector>

namespace
{
// Puts an impulse of the given height at index 0 and filters it in place; n must be at least 1.
std::vector<float> impulseResponse (juce::Biquad& f, int n, float amplitude)
{
    std::vector<float> v ((size_t) n, 0.0f);
    v[0] = amplitude;
    f.processBlock (v.data(), n);
    return v;
}

void setResonant (juce::Biquad& f)
{
    // a2 = 0.8 and |a1| = 1.6 < 1.8 keep both poles inside the unit circle, and a1² = 2.56 < 4 ×
    // 0.8 makes them complex, so the impulse rings and then decays.
    f.setCoefficients (0.2f, 0.3f, 0.1f, -1.6f, 0.8f);
}
} // namespace

TEST (Biquad, FiltersWithTheGivenCoefficients)
{
    juce::Biquad f;
    setResonant (f);
    f.prepare (48000.0);
    const auto h = impulseResponse (f, 4, 1.0f);

    // y0 = b0, y1 = b1 - a1 y0, y2 = b2 - a1 y1 - a2 y0
    EXPECT_FLOAT_EQ (h[0], 0.2f);
    EXPECT_FLOAT_EQ (h[1], 0.3f + 1.6f * 0.2f);
    // In numbers: 0.2, then 0.3 + 0.32 = 0.62, then 0.1 + 0.992 - 0.16 = 0.932.
    EXPECT_FLOAT_EQ (h[2], 0.1f + 1.6f * h[1] - 0.8f * 0.2f);
}

TEST (Biquad, EmptyStateFunctionActsAsIdentity)
{
    juce::Biquad plain, emptied;
    setResonant (plain);
    setResonant (emptied);
    // An empty state function must neither throw nor change a single output sample.
    emptied.setStateFunction ({});

    std::vector<float> a, b;
    ASSERT_NO_THROW (b = impulseResponse (emptied, 64, 1.0f));
    a = impulseResponse (plain, 64, 1.0f);
    EXPECT_EQ (a, b);
}

TEST (Biquad, StateFunctionShapesEveryNewState)
{
    juce::Biquad shaped, plain;
    setResonant (shaped);
    setResonant (plain);
    shaped.setStateFunction (Waveshapers::hardClip);

    // An impulse of 8 drives the state well past 1, so the clipped and plain responses have to
    // differ.
    const auto s = impulseResponse (shaped, 200, 8.0f);
    const auto p = impulseResponse (plain, 200, 8.0f);
    EXPECT_NE (s, p);

    // After the impulse the output is the first state, which the clip keeps inside -1..1.
    for (size_t i = 1; i < s.size(); ++i)
        ASSERT_LE (std::abs (s[i]), 1.0f);
}

TEST (Biquad, NonFiniteSamplesAreTakenAsSilence)
{
    juce::Biquad f, reference;
    setResonant (f);
    setResonant (reference);
    // Both blocks are filtered in place, so the comparison is between outputs: NaN and both
    // infinities must give exactly what zeros give.
    std::vector<float> block { 1.0f, NAN, INFINITY, -INFINITY, 0.5f, 0.0f, 0.0f };
    std::vector<float> clean { 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f };
    f.processBlock (block.data(), (int) block.size());
    reference.processBlock (clean.data(), (int) clean.size());
    EXPECT_EQ (block, clean);
}

TEST (Biquad, PrepareClearsTheStateAndTakesTheRate)
{
    juce::Biquad f;
    setResonant (f);
    const auto first = impulseResponse (f, 16, 1.0f);
    f.prepare (96000.0);
    EXPECT_EQ (f.getSampleRate(), 96000.0f);
    // The response after prepare matches the first one, so prepare cleared the state and kept the
    // coefficients.
    EXPECT_EQ (impulseResponse (f, 16, 1.0f), first);
}

TEST (Biquad, ProcessingWithAStateFunctionAllocatesNothing)
{
    juce::Biquad f;
    setResonant (f);
    f.setStateFunction (Waveshapers::tanh);
    std::vector<float> block (512, 0.5f);

    AllocationCounter::Scope scope;
    f.processBlock (block.data(), (int) block.size());
    EXPECT_EQ (scope.count(), 0u);
}
