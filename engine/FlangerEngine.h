// The flanger sub-mode's engine: one modulated short delay per channel with
// feedback, swept by a sine oscillator between 0.1 ms and 10.1 ms.
#pragma once

#include "engine/ModulatedDelayPair.h"

class FlangerEngine : public ModulatedDelayPair
{
public:
    /** Runs the flanger over numSamples (at most maxBlockSamples) samples.
        baseDelay is in seconds, feedback -0.9..0.9, rate in Hz, amount 0..1, stereo the
        right oscillator's phase offset in cycles (0..0.5). The right side runs only when
        both inputRight and outputRight are given; inputs and outputs may be the same. */
    void process (const float* inputLeft, const float* inputRight,
                  const float* baseDelay, const float* feedback, const float* rate,
                  const float* amount, const float* stereo,
                  float* outputLeft, float* outputRight, int numSamples) noexcept;
};
