/*
 * Checks six waveshaping curves. Each plain float function must agree exactly with its
 * Waveshapers::Function object and closely with a double reference formula. The cubic soft clip
 * must also hit ±1 exactly at the knees and never decrease over [-2, 2].
 */
#include <gtest/gtest.h>

#include "framework/Waveshapers.h"

#include <cmath>
#include <limits>

TEST (Waveshapers, CurvesAndTheirFunctionObjects)
{
    struct Curve
    {
        const char* name;
        float (*plain) (float) noexcept;
        const Waveshapers::Function& object;
        double (*reference) (double);
    };

    const Curve curves[] = {
        { "abs", waveshaperAbs, Waveshapers::abs, [] (double x) { return std::abs (x); } },
        { "halfWaveDouble", waveshaperHalfWaveDouble, Waveshapers::halfWaveDouble, [] (double x) { return 2.0 * std::max (x, 0.0); } },
        { "exp", waveshaperExp, Waveshapers::exp, [] (double x) { return (std::exp (1.9305019 * x) - 1.0) * 5.0; } },
        { "hardClip", waveshaperHardClip, Waveshapers::hardClip, [] (double x) { return std::clamp (x, -1.0, 1.0); } },
        { "cubicSoftClip", waveshaperCubicSoftClip, Waveshapers::cubicSoftClip,
          [] (double x) { return x > 1 ? 1.0 : x < -1 ? -1.0 : (x - x * x * x / 3.0) * 1.5; } },
        { "tanh", waveshaperTanh, Waveshapers::tanh, [] (double x) { return std::tanh (x); } },
    };

    for (const auto& curve : curves)
        for (float x : { -3.0f, -1.0f, -0.7f, -0.1f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 2.5f })
        {
            const float y = curve.plain (x);
            EXPECT_EQ (curve.object (x), y) << curve.name << " at " << x;
            // The bound turns relative above 1: exp at 2.5 gives about 619, which allows about
            // 1.2e-3, while small outputs keep 2e-6.
            EXPECT_NEAR (y, curve.reference (x), 2e-6 * std::max (1.0, std::abs (curve.reference (x)))) << curve.name << " at " << x;
        }
}

TEST (Waveshapers, CubicSoftClipMeetsItsLimitsExactlyAtPlusMinusOne)
{
    // At ±1 the cubic (x - x³/3)·1.5 equals ±1 with zero slope, so the clamp beyond joins it
    // without a step, and the test demands the exact float.
    EXPECT_EQ (waveshaperCubicSoftClip (1.0f), 1.0f);
    EXPECT_EQ (waveshaperCubicSoftClip (-1.0f), -1.0f);

    const float below = std::nextafter (1.0f, 0.0f);
    const float above = std::nextafter (1.0f, 2.0f);
    EXPECT_NEAR (waveshaperCubicSoftClip (below), 1.0f, 1e-6f);
    EXPECT_EQ (waveshaperCubicSoftClip (above), 1.0f);
    EXPECT_NEAR (waveshaperCubicSoftClip (-below), -1.0f, 1e-6f);
    EXPECT_EQ (waveshaperCubicSoftClip (-above), -1.0f);

    // Monotonic across the whole range.
    float previous = waveshaperCubicSoftClip (-2.0f);
    for (float x = -2.0f; x <= 2.0f; x += 0.001f)
    {
        const float y = waveshaperCubicSoftClip (x);
        // ASSERT stops at the first decrease rather than reporting every later sample.
        ASSERT_GE (y, previous) << x;
        previous = y;
    }
}
