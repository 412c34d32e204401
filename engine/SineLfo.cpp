/*
 * Writes one table sine value per sample from the stored phase plus an optional offset, then
 * advances the phase by frequency × phaseIncrementScale and wraps it into 0..1.
 */
#include "SineLfo.h"

void SineLfo::process (const float* frequencyHz, const float* phaseOffsets, float* output, int numSamples) noexcept
{
    constexpr double twoPiDouble = 6.283185307179586;

    for (int i = 0; i < numSamples; ++i)
    {
        auto c = phase;

        if (phaseOffsets != nullptr)
        {
            c = c + phaseOffsets[i];

            // One subtraction wraps the read position: phase 0.7 with offset 0.5 reads at 0.2.
            if (c >= 1.0f)
                c = c - 1.0f;
        }

        const auto x = (float) ((double) c * twoPiDouble) * SineCosineTable::indexScale;
        output[i] = table.sineAt (x);

        phase = frequencyHz[i] * phaseIncrementScale + phase;

        if (phase >= 1.0f)
            phase = phase - 1.0f;
        else if (phase < 0.0f)
            phase = phase + 1.0f;
    }
}
