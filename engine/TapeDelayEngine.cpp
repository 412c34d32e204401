#include "TapeDelayEngine.h"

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

float TapeDelayEngine::writeAndRead (ModulatedDelayLine& line, int& written, float input, float seconds) noexcept
{
    if (line.buffer == nullptr)
        return 0.0f;

    float* const data = line.buffer.get();
    const int size = line.size;
    const int writePos = line.writeIndex;

    data[writePos] = input;

    if (written < size)
        ++written;

    // A position holds material from before the last clear unless it is among the
    // `written` most recent writes; such material reads as silence.
    auto sampleAt = [data, size, writePos, written] (int index) noexcept
    {
        int age = writePos - index;

        if (age < 0)
            age += size;

        return age < written ? data[index] : 0.0f;
    };

    auto d = seconds * line.sampleRate;

    if (! (d >= 0.0f))
        d = 0.0f;

    d = std::min ((float) line.maxDelaySamples, d);

    auto position = (float) writePos - d;

    if (position < 0.0f)
        position = position + (float) size;

    int k = (int) position;
    const float f = position - (float) k;

    // Float rounding can bring a position just below 0 up to the end: wrap it.
    if (k >= size)
        k -= size;

    const int previous = k - 1 < 0 ? k - 1 + size : k - 1;
    const float a = sampleAt (previous);
    const float b = sampleAt (k);
    const float y = (b - a) * f + a;

    line.lastOutput = y;

    if (++line.writeIndex >= size)
        line.writeIndex = 0;

    return y;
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
            const float w = feedback[i] * lastLeft + inLeft[i];
            const float y = writeAndRead (leftLine, leftWritten, w, timeLeft[i]);
            outLeft[i] = y;
            lastLeft = y;

            if (damping != nullptr && damping[i] != 0.0f)
                lastLeft = leftDamping.processSample (lastLeft, damping[i]);
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Written so that a time that is not a number lands on a limit.
        float tL = timeLeft[i] > 0.001f ? timeLeft[i] : 0.001f;
        float tR = timeRight[i] > 0.001f ? timeRight[i] : 0.001f;
        tL = tL < maxSeconds ? tL : maxSeconds;
        tR = tR < maxSeconds ? tR : maxSeconds;

        const float inL = inLeft[i];
        const float inR = inRight[i];
        float wL, wR;

        if (pingPong == 0)
        {
            // Both lines lose the same level per second: the shorter one feeds back more.
            const float g = feedback[i];
            float gL = g, gR = g;

            if (tL != tR)
            {
                // The matched gains depend on nothing but g, tL and tR: they are worked out
                // again only when one of those differs (bit for bit) from the last time.
                if (! matched.holds (g, tL, tR))
                {
                    matched.set (g, tL, tR);

                    if (tL > tR)
                        matched.gainRight = std::exp (std::log (g) * tR / tL);
                    else
                        matched.gainLeft = std::exp (std::log (g) * tL / tR);
                }

                if (tL > tR)
                    gR = matched.gainRight;
                else
                    gL = matched.gainLeft;
            }

            wL = gL * lastLeft + inL;
            wR = gR * lastRight + inR;
        }
        else
        {
            // The right line carries the left line's output once more; only the way
            // back through the left line is scaled by the feedback.
            wL = inR + inL + lastRight * feedback[i];
            wR = lastLeft;
        }

        outLeft[i] = writeAndRead (leftLine, leftWritten, wL, tL);
        outRight[i] = writeAndRead (rightLine, rightWritten, wR, tR);

        lastLeft = outLeft[i];
        lastRight = outRight[i];

        if (damping != nullptr && damping[i] != 0.0f)
            dampFeedback (damping[i]);
    }
}
