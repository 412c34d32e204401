/*
 * Fills output with one oscillator value per sample, testing phaseOffsets once so neither loop
 * checks for null.
 */
#include "engine/blocks/SineLfo.h"

void SineLfo::process (const float* frequencyHz, const float* phaseOffsets, float* output, int numSamples) noexcept
{
    if (phaseOffsets != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = next (frequencyHz[i], phaseOffsets[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = next (frequencyHz[i]);
    }
}
