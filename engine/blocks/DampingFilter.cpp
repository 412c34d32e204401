/*
 * Clamps the damping, lets its positive part raise the high-pass cutoff and its negative part
 * lower the low-pass cutoff, and recomputes each coefficient only when its cutoff changes.
 */
#include "engine/blocks/DampingFilter.h"

#include <algorithm>
#include <cmath>

void DampingFilter::prepare (double sampleRate) noexcept
{
    const auto omega = (float) (6.283185307179586 / sampleRate);
    lowPassOmega = omega;
    highPassOmega = omega;
}

float DampingFilter::processSample (float input, float damping) noexcept
{
    // A damping that is not a number acts as 0.
    const auto x = damping < -1.0f ? -1.0f : (damping > 1.0f ? 1.0f : damping);

    // For example, damping 0.5 gives 0.25 x 1980 + 20 = 515 Hz here, and q = 1 gives a 20 kHz
    // low-pass.
    const auto p = std::max (0.0f, x);
    const auto highCutoff = p * 1980.0f * p + 20.0f;

    if (highCutoff != highPassCutoff)
    {
        highPassCutoff = highCutoff;
        highPassCoefficient = 1.0f - std::exp (-highCutoff * highPassOmega);
    }

    highPassState = (input - highPassState) * highPassCoefficient + highPassState;
    // The high-pass output is the input minus its one-pole low-pass state.
    const auto a = input - highPassState;

    const auto q = std::min (1.0f, x + 1.0f);
    // Damping -0.5 gives q = 0.5: 0.25 x 19980 + 20 = 5015 Hz.
    const auto lowCutoff = q * 19980.0f * q + 20.0f;

    if (lowCutoff != lowPassCutoff)
    {
        lowPassCutoff = lowCutoff;
        lowPassCoefficient = 1.0f - std::exp (-lowCutoff * lowPassOmega);
    }

    lowPassState = (a - lowPassState) * lowPassCoefficient + lowPassState;
    return lowPassState;
}
