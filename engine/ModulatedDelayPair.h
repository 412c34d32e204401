// A left and a right modulated delay line, each swept by its own sine
// oscillator: the common body of the wow/flutter stages and the flanger.
#pragma once

#include "engine/ModulatedDelayLine.h"
#include "engine/SineLfo.h"

#include <algorithm>

class ModulatedDelayPair
{
public:
    /** Largest number of samples one call of process() may handle. */
    static constexpr int maxBlockSamples = 16384;

    /** Two 50 ms lines with the 40 Hz DC blocker on. */
    ModulatedDelayPair();

    /** Allocates and clears both lines and sets the oscillators' rate (Hz). */
    void prepare (double sampleRate);

    /** Silences both lines (contents, feedback memory, DC blockers) in constant time;
        the oscillators keep their phases. */
    void clear() noexcept
    {
        delayLeft.clearLazily();
        delayRight.clearLazily();
    }

    /** Runs numSamples (at most maxBlockSamples) samples: the left oscillator (no phase
        offset), then delayTimes from computeDelayTimes (lfoOutput, delayTimes, n), then
        the left line with the per-sample feedback; the same on the right with stereo as
        the oscillator's phase offsets (cycles), only when both inputRight and outputRight
        are given. Inputs and outputs may be the same arrays. */
    template <typename DelayTimes>
    void process (const float* inputLeft, const float* inputRight, const float* rate, const float* stereo,
                  const float* feedback, float* outputLeft, float* outputRight, int numSamples,
                  DelayTimes&& computeDelayTimes) noexcept
    {
        // The scratch arrays bound a call; the owner slices longer blocks.
        numSamples = std::min (numSamples, maxBlockSamples);

        lfoLeft.process (rate, nullptr, lfoOutput, numSamples);
        computeDelayTimes (lfoOutput, delayTimes, numSamples);
        delayLeft.process (inputLeft, delayTimes, feedback, outputLeft, numSamples);

        if (inputRight == nullptr || outputRight == nullptr)
            return;

        lfoRight.process (rate, stereo, lfoOutput, numSamples);
        computeDelayTimes (lfoOutput, delayTimes, numSamples);
        delayRight.process (inputRight, delayTimes, feedback, outputRight, numSamples);
    }

    ModulatedDelayLine delayLeft, delayRight;
    SineLfo lfoLeft, lfoRight;
    float delayTimes[maxBlockSamples] {};   // per-sample delay times of the block, seconds
    float lfoOutput[maxBlockSamples] {};    // oscillator output of the block
};
