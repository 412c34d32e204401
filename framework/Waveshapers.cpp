/*
 * Defines the six curves as plain noexcept functions of one sample, and wraps each one in a static
 * std::function object that calls it.
 */
#include "framework/Waveshapers.h"

#include <algorithm>
#include <cmath>

float waveshaperAbs (float x) noexcept            { return std::abs (x); }
// A negative input gives 0, and 0.3 gives 0.6.
float waveshaperHalfWaveDouble (float x) noexcept { return 2.0f * std::max (x, 0.0f); }
// The curve is not symmetric: 0 gives 0, 1 gives about 29.5 and -1 gives about -4.3.
float waveshaperExp (float x) noexcept            { return (std::exp (1.9305019f * x) - 1.0f) * 5.0f; }
float waveshaperHardClip (float x) noexcept       { return std::clamp (x, -1.0f, 1.0f); }
float waveshaperTanh (float x) noexcept           { return std::tanh (x); }

float waveshaperCubicSoftClip (float x) noexcept
{
    // Inside the knee, 0.5 gives (0.5 - 0.0417) × 1.5 ≈ 0.69, and the slope at 0 is 1.5.
    if (x > 1.0f)
        return 1.0f;

    if (x < -1.0f)
        return -1.0f;

    // Evaluated in double: in single precision (1 - 1/3) × 1.5 rounds to just
    // below 1, and the curve must meet its limits exactly at the knee.
    const double v = x;
    return (float) ((v - v * v * v / 3.0) * 1.5);
}

const Waveshapers::Function Waveshapers::abs            { waveshaperAbs };
const Waveshapers::Function Waveshapers::halfWaveDouble { waveshaperHalfWaveDouble };
const Waveshapers::Function Waveshapers::exp            { waveshaperExp };
const Waveshapers::Function Waveshapers::hardClip       { waveshaperHardClip };
const Waveshapers::Function Waveshapers::cubicSoftClip  { waveshaperCubicSoftClip };
const Waveshapers::Function Waveshapers::tanh           { waveshaperTanh };
