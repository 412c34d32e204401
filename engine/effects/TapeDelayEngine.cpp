/*
 * Sets up and runs the tape delay's two feedback delay lines. prepare allocates the lines and
 * counts their zeroed contents as written. clear drops the fed-back values and sets the written
 * counts to zero, so old material reads as silence without the buffers being touched. process runs
 * a one-channel loop on the left line when either right pointer is null; otherwise it hands each
 * sample to stepPair.
 */
#include "engine/effects/TapeDelayEngine.h"

#include <algorithm>
#include <cmath>

TapeDelayEngine::TapeDelayEngine() noexcept
{
    leftLine.maxDelaySeconds = maxDelaySeconds;
    rightLine.maxDelaySeconds = maxDelaySeconds;
    leftLine.dcBlockerOn = false;
    rightLine.dcBlockerOn = false;
}

void TapeDelayEngine::prepare (double sampleRate)
{
    leftLine.maxDelaySeconds = maxDelaySeconds;
    rightLine.maxDelaySeconds = maxDelaySeconds;
    leftLine.prepare ((float) sampleRate);
    rightLine.prepare ((float) sampleRate);

    // prepare() hands over zeroed buffers: everything in them is valid silence.
    leftWritten = leftLine.size;
    rightWritten = rightLine.size;

    leftDamping.prepare (sampleRate);
    rightDamping.prepare (sampleRate);

    // maxSeconds comes from the line's own sample count, so stepPair clamps times to what the
    // buffer holds.
    maxSeconds = (float) leftLine.maxDelaySamples / leftLine.sampleRate;
}

void TapeDelayEngine::clear() noexcept
{
    lastLeft = 0.0f;
    lastRight = 0.0f;

    for (auto* line : { &leftLine, &rightLine })
    {
        line->lastOutput = 0.0f;
        line->dcState = 0.0f;
    }

    leftWritten = 0;
    rightWritten = 0;

    leftDamping.reset();
    rightDamping.reset();
}

void TapeDelayEngine::dampFeedback (float damping) noexcept
{
    lastLeft = leftDamping.processSample (lastLeft, damping);
    lastRight = rightDamping.processSample (lastRight, damping);
}

void TapeDelayEngine::process (const float* inLeft, const float* inRight, int pingPong,
                               const float* timeLeft, const float* timeRight,
                               const float* feedback, const float* damping,
                               float* outLeft, float* outRight, int numSamples) noexcept
{
    if (inRight == nullptr || outRight == nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // In the one-channel form the feedback scales the previous output directly, with no
            // decay matching and no ping-pong.
            const float w = feedback[i] * lastLeft + inLeft[i];
            const float y = writeAndRead (leftLine, leftWritten, w, timeLeft[i]);
            outLeft[i] = y;
            lastLeft = y;

            // Zero damping leaves the fed-back value as it is and skips the filter.
            if (damping != nullptr && damping[i] != 0.0f)
                lastLeft = leftDamping.processSample (lastLeft, damping[i]);
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
        stepPair (inLeft[i], inRight[i], pingPong, timeLeft[i], timeRight[i], feedback[i],
                  damping != nullptr ? damping[i] : 0.0f, outLeft[i], outRight[i]);
}
