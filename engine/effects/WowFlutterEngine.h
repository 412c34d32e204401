// One stage of the wow/flutter mode: a sine oscillator per channel sweeping the
// delay time of a short, feedback-free modulated delay line around 4 ms.
#pragma once

#include "engine/blocks/ModulatedDelayPair.h"

class WowFlutterEngine : public ModulatedDelayPair
{
public:
    /** Runs the stage over numSamples (at most maxBlockSamples) samples.
        baseDelay is in seconds, rate in Hz, depth 0..1.15, stereo the right oscillator's
        phase offset in cycles (0..0.5). The right side runs only when both inputRight
        and outputRight are given; inputs and outputs may be the same arrays. */
    void process (const float* inputLeft, const float* inputRight,
                  const float* baseDelay, const float* rate, const float* depth, const float* stereo,
                  float* outputLeft, float* outputRight, int numSamples) noexcept;
};
