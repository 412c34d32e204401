/*
 * Turns per-sample rate and depth arrays into a delay modulation in seconds, using a coupled-form
 * sine oscillator.
 */
#include "engine/effects/ShimmerModulation.h"

void ShimmerModulation::prepare (float sampleRate) noexcept
{
    scale = (float) (3.141592653589793 / (double) sampleRate);
}

void ShimmerModulation::process (const float* rate, const float* depth, float* output, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto k = rate[i] * scale;

        // Two half steps of k give about 2 pi x rate / sampleRate of phase per sample.
        for (int half = 0; half < 2; ++half)
        {
            sine = cosine * k + sine;
            cosine = cosine - sine * k;
        }

        output[i] = (float) ((double) depth[i] * 0.002 * (double) sine);
    }
}
