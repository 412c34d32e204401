// One stage of the wow/flutter mode: a sine oscillator per channel sweeping the
// delay time of a short, feedback-free modulated delay line around 4 ms.
#pragma once

#include "engine/ModulatedDelayLine.h"
#include "engine/SineLfo.h"

class WowFlutterEngine
{
public:
    /** Largest number of samples one call of process() may handle. */
    static constexpr int maxBlockSamples = 16384;

    WowFlutterEngine();

    /** Allocates and clears both delay lines and sets the oscillators' rate (Hz). */
    void prepare (double sampleRate);

    /** Runs the stage over numSamples (at most maxBlockSamples) samples.
        baseDelay is in seconds, rate in Hz, depth 0..1.15, stereo the right oscillator's
        phase offset in cycles (0..0.5). The right side runs only when both inputRight
        and outputRight are given; inputs and outputs may be the same arrays. */
    void process (const float* inputLeft, const float* inputRight,
                  const float* baseDelay, const float* rate, const float* depth, const float* stereo,
                  float* outputLeft, float* outputRight, int numSamples) noexcept;

    ModulatedDelayLine delayLeft, delayRight;
    SineLfo lfoLeft, lfoRight;
    float delayTimes[maxBlockSamples] {};   // per-sample delay times of the block, seconds
    float lfoOutput[maxBlockSamples] {};    // oscillator output of the block

private:
    void computeDelayTimes (const float* baseDelay, const float* depth, int numSamples) noexcept;
};
