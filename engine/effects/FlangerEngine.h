// The flanger sub-mode's engine: one modulated short delay per channel with
// feedback, swept by a sine oscillator between 0.1 ms and 10.1 ms.
#pragma once

#include "engine/blocks/ModulatedDelayPair.h"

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

    /** Samples per stage of the staged two-channel form (see processInStages). */
    static constexpr int stageSamples = 64;

    /** True when the staged two-channel form (processInStages) can run the next block:
        both lines settled, their DC blockers on and at least stageSamples long. */
    bool canRunInStages() const noexcept
    {
        return delayLeft.isSettled() && delayRight.isSettled() && delayLeft.dcBlockerOn && delayRight.dcBlockerOn
            && delayLeft.size >= stageSamples && delayRight.size >= stageSamples;
    }

    /** Both sides of a pair for which canRunInStages() holds, stageSamples samples at a
        time: first the oscillator phases (a short recurrence), then for all samples of the
        stage at once the oscillator values, delay times and read places (worked several
        samples at a time), then the lines themselves sample by sample. Each value is
        computed with exactly the arithmetic of the one-sample-at-a-time form. Once sample j
        of both sides is made, write (j, inputLeft[j], inputRight[j], left, right) runs with
        the two new samples, for j = 0, 1, 2 ... in turn: it stores the outputs. The inputs
        of sample j are read before write (j) runs, so outputs may overwrite them. write is
        copied in, and the copy, with whatever state it carried along, is returned: kept
        local to the loop, a following stage's state can stay in registers. */
    template <typename Write>
    Write processInStages (const float* inputLeft, const float* inputRight,
                           const float* baseDelay, const float* feedback, const float* rate,
                           const float* amount, const float* stereo, int numSamples, const Write& stage) noexcept
    {
        numSamples = std::min (numSamples, maxBlockSamples);
        Write write (stage);

        auto left = delayLeft.cursor(), right = delayRight.cursor();
        ReadPlaces placesLeft, placesRight;

        for (int start = 0; start < numSamples; start += stageSamples)
        {
            const int n = std::min (stageSamples, numSamples - start);
            findReadPlaces (placesLeft, placesRight, left, right, rate + start, stereo + start,
                            amount + start, baseDelay + start, start, n);

            // The lines: write the input (plus feedback), read back, block DC.
            float* const dataLeft = left.data;
            float* const dataRight = right.data;
            int writeLeft = left.writeIndex, writeRight = right.writeIndex;
            float lastLeft = left.lastOutput, lastRight = right.lastOutput;
            float dcLeft = left.dcState, dcRight = right.dcState;
            const float coefficientLeft = left.dcCoefficient, coefficientRight = right.dcCoefficient;

            for (int j = 0; j < n; ++j)
            {
                const float amountOfFeedback = feedback[start + j];
                const float inLeft = inputLeft[start + j];
                const float inRight = inputRight[start + j];
                float writtenLeft = inLeft, writtenRight = inRight;

                if (amountOfFeedback != 0.0f)
                {
                    writtenLeft = amountOfFeedback * lastLeft + writtenLeft;
                    writtenRight = amountOfFeedback * lastRight + writtenRight;
                }

                dataLeft[writeLeft] = writtenLeft;
                dataRight[writeRight] = writtenRight;

                const float aLeft = dataLeft[placesLeft.previousIndex[j]];
                const float aRight = dataRight[placesRight.previousIndex[j]];
                float yLeft = (dataLeft[placesLeft.index[j]] - aLeft) * placesLeft.fraction[j] + aLeft;
                float yRight = (dataRight[placesRight.index[j]] - aRight) * placesRight.fraction[j] + aRight;
                dcLeft = (yLeft - dcLeft) * coefficientLeft + dcLeft;
                dcRight = (yRight - dcRight) * coefficientRight + dcRight;
                yLeft = yLeft - dcLeft;
                yRight = yRight - dcRight;
                lastLeft = yLeft;
                lastRight = yRight;

                if (++writeLeft >= left.size)
                    writeLeft = 0;
                if (++writeRight >= right.size)
                    writeRight = 0;

                write (start + j, inLeft, inRight, yLeft, yRight);
            }

            left.writeIndex = writeLeft;
            right.writeIndex = writeRight;
            left.lastOutput = lastLeft;
            right.lastOutput = lastRight;
            left.dcState = dcLeft;
            right.dcState = dcRight;
        }

        delayLeft.setCursor (left);
        delayRight.setCursor (right);
        return Write (write);
    }

private:
    // Where one side reads its line for each sample of a stage.
    struct ReadPlaces
    {
        float oscillatorPhase[stageSamples];   // phase the oscillator is read at, cycles
        int index[stageSamples];               // later sample of the interpolated pair
        int previousIndex[stageSamples];       // earlier sample of the pair
        float fraction[stageSamples];          // weight of the later sample
    };

    // The oscillators of both sides over n samples of a stage that starts at sample start
    // of the block, and from them both sides' read places; the right side's oscillator values
    // and delay times go to the scratch arrays, as the one-side-at-a-time form leaves them.
    void findReadPlaces (ReadPlaces& placesLeft, ReadPlaces& placesRight,
                         const ModulatedDelayLine::Cursor& left, const ModulatedDelayLine::Cursor& right,
                         const float* rate, const float* stereo, const float* amount, const float* baseDelay,
                         int start, int n) noexcept;

    // One side's read place for sample j of a stage, from the oscillator phase in places;
    // returns the oscillator's value.
    static float findReadPlace (ReadPlaces& places, const ModulatedDelayLine::Cursor& line,
                                float amount, float baseDelay, int j) noexcept;
};
