#include "framework/Waveshapers.h"

#include <algorithm>
#include <cmath>

float waveshaperAbs (float x) noexcept            { return std::abs (x); }
float waveshaperHalfWaveDouble (float x) noexcept { return 2.0f * std::max (x, 0.0f); }
float waveshaperExp (float x) noexcept            { return (std::exp (1.9305019f * x) - 1.0f) * 5.0f; }
float waveshaperHardClip (float x) noexcept       { return std::clamp (x, -1.0f, 1.0f); }
float waveshaperTanh (float x) noexcept           { return std::tanh (x); }

float waveshaperCubicSoftClip (float x) noexcept
{
    if (x > 1.0f)
        return 1.0f;

    if (x < -1.0f)
        return -1.0f;

    return (x - x * x * x / 3.0f) * 1.5f;
}

const Waveshapers::Function Waveshapers::abs            { waveshaperAbs };
const Waveshapers::Function Waveshapers::halfWaveDouble { waveshaperHalfWaveDouble };
const Waveshapers::Function Waveshapers::exp            { waveshaperExp };
const Waveshapers::Function Waveshapers::hardClip       { waveshaperHardClip };
const Waveshapers::Function Waveshapers::cubicSoftClip  { waveshaperCubicSoftClip };
const Waveshapers::Function Waveshapers::tanh           { waveshaperTanh };
