// A left and a right modulated delay line, each swept by its own sine
// oscillator: the common body of the wow/flutter stages and the flanger.
#pragma once

#include "engine/blocks/ModulatedDelayLine.h"
#include "engine/blocks/SineLfo.h"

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
        offset), then the delay time delayTime (oscillator value, sample index) of each
        sample, then the left line with the per-sample feedback; the same on the right with
        stereo as the oscillator's phase offsets (cycles), only when both inputRight and
        outputRight are given. Inputs and outputs may be the same arrays.

        With both sides running and both lines settled, the two sides run side by side in
        one pass, sample by sample; each oscillator and line sees exactly what it would see
        running alone. */
    template <typename DelayTime>
    void process (const float* inputLeft, const float* inputRight, const float* rate, const float* stereo,
                  const float* feedback, float* outputLeft, float* outputRight, int numSamples,
                  DelayTime&& delayTime) noexcept
    {
        // The scratch arrays bound a call; the owner slices longer blocks.
        numSamples = std::min (numSamples, maxBlockSamples);

        const bool stereoPair = inputRight != nullptr && outputRight != nullptr;

        if (stereoPair && delayLeft.isSettled() && delayRight.isSettled())
        {
            auto lineLeft = delayLeft.cursor(), lineRight = delayRight.cursor();
            auto oscillatorLeft = lfoLeft.cursor(), oscillatorRight = lfoRight.cursor();

            for (int j = 0; j < numSamples; ++j)
            {
                const float left = oscillatorLeft.next (rate[j]);
                const float right = oscillatorRight.next (rate[j], stereo[j]);
                const float inLeft = inputLeft[j];
                const float inRight = inputRight[j];
                const float timeRight = delayTime (right, j);
                outputLeft[j] = lineLeft.step (inLeft, delayTime (left, j), feedback[j]);
                outputRight[j] = lineRight.step (inRight, timeRight, feedback[j]);

                // The scratch arrays end up as the one-side-at-a-time form leaves them: the right side's.
                lfoOutput[j] = right;
                delayTimes[j] = timeRight;
            }

            delayLeft.setCursor (lineLeft);
            delayRight.setCursor (lineRight);
            lfoLeft.setCursor (oscillatorLeft);
            lfoRight.setCursor (oscillatorRight);
            return;
        }

        lfoLeft.process (rate, nullptr, lfoOutput, numSamples);

        for (int j = 0; j < numSamples; ++j)
            delayTimes[j] = delayTime (lfoOutput[j], j);

        delayLeft.process (inputLeft, delayTimes, feedback, outputLeft, numSamples);

        if (! stereoPair)
            return;

        lfoRight.process (rate, stereo, lfoOutput, numSamples);

        for (int j = 0; j < numSamples; ++j)
            delayTimes[j] = delayTime (lfoOutput[j], j);

        delayRight.process (inputRight, delayTimes, feedback, outputRight, numSamples);
    }

    ModulatedDelayLine delayLeft, delayRight;
    SineLfo lfoLeft, lfoRight;
    float delayTimes[maxBlockSamples] {};   // per-sample delay times of the block, seconds
    float lfoOutput[maxBlockSamples] {};    // oscillator output of the block
};
