// The tape delay's two delay lines with their feedback: decay matching between
// lines of unequal length, a ping-pong form, and damping of what is fed back.
#pragma once

#include "engine/blocks/DampingFilter.h"
#include "engine/blocks/ModulatedDelayLine.h"

#include <cmath>
#include <cstdint>
#include <cstring>

class TapeDelayEngine
{
public:
    /** Longest line, seconds. */
    static constexpr float maxDelaySeconds = 16.0f;

    TapeDelayEngine() noexcept;

    /** Allocates both 16 s lines for sampleRate (Hz), tunes the damping filters and
        sets maxSeconds. Not for the audio thread. */
    void prepare (double sampleRate);

    /** Silences the engine: the fed-back values, the lines' last outputs and contents
        and the damping states. Constant-time: line positions not written since the
        clear read as silence. The write positions stay. */
    void clear() noexcept;

    /** One block, in place allowed. Times (seconds), feedback (0..1) and damping (-1..1)
        are per-sample arrays; damping may be null (no damping). pingPong 1 sends the left
        line's output through the right line and back. A null inRight or outRight runs the
        one-channel form on the left side alone. */
    void process (const float* inLeft, const float* inRight, int pingPong,
                  const float* timeLeft, const float* timeRight,
                  const float* feedback, const float* damping,
                  float* outLeft, float* outRight, int numSamples) noexcept;

    /** One sample of the two-channel form of process(), sample index i of its arrays: inputs,
        times (seconds), feedback (0..1) and damping (-1..1; 0 for none) in, the two lines'
        outputs out. A caller that has its input one sample at a time (a filter's pass) runs
        the engine in that same pass with it. */
    void stepPair (float inL, float inR, int pingPong, float timeLeft, float timeRight,
                   float feedback, float damping, float& outLeft, float& outRight) noexcept
    {
        // Written so that a time that is not a number lands on a limit.
        float tL = timeLeft > 0.001f ? timeLeft : 0.001f;
        float tR = timeRight > 0.001f ? timeRight : 0.001f;
        tL = tL < maxSeconds ? tL : maxSeconds;
        tR = tR < maxSeconds ? tR : maxSeconds;

        float wL, wR;

        if (pingPong == 0)
        {
            // Both lines lose the same level per second: the shorter one feeds back more.
            const float g = feedback;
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
            wL = inR + inL + lastRight * feedback;
            wR = lastLeft;
        }

        outLeft = writeAndRead (leftLine, leftWritten, wL, tL);
        outRight = writeAndRead (rightLine, rightWritten, wR, tR);

        lastLeft = outLeft;
        lastRight = outRight;

        if (damping != 0.0f)
            dampFeedback (damping);
    }

    //==============================================================================
    float lastLeft = 0.0f;        // value fed back into the left line
    float lastRight = 0.0f;       // value fed back into the right line
    float maxSeconds = 0.0f;      // longest delay accepted, just under 16 s
    ModulatedDelayLine leftLine;
    ModulatedDelayLine rightLine;
    DampingFilter leftDamping;
    DampingFilter rightDamping;

private:
    // The decay-matched feedback gains last worked out and the feedback and times they
    // were worked out for (compared bit for bit). Only the gain of the shorter line is
    // a result; the other side's entry is unused.
    struct MatchedGains
    {
        std::uint32_t feedbackBits = 0, leftBits = 0, rightBits = 0;
        bool valid = false;
        float gainLeft = 0.0f, gainRight = 0.0f;

        static std::uint32_t bitsOf (float x) noexcept
        {
            std::uint32_t u;
            std::memcpy (&u, &x, sizeof (u));
            return u;
        }

        bool holds (float g, float tL, float tR) const noexcept
        {
            return valid && bitsOf (g) == feedbackBits && bitsOf (tL) == leftBits && bitsOf (tR) == rightBits;
        }

        void set (float g, float tL, float tR) noexcept
        {
            feedbackBits = bitsOf (g);
            leftBits = bitsOf (tL);
            rightBits = bitsOf (tR);
            valid = true;
        }
    };

    MatchedGains matched;

    // Samples written into each line since the last clear (up to the line's size);
    // older positions read as silence.
    int leftWritten = 0;
    int rightWritten = 0;

    static float writeAndRead (ModulatedDelayLine& line, int& written, float input, float seconds) noexcept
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

        const auto place = ModulatedDelayLine::readPlaceIn (seconds, writePos, line.sampleRate, line.maxDelaySamples, size);
        const float a = sampleAt (place.previous);
        const float b = sampleAt (place.index);
        const float y = (b - a) * place.fraction + a;

        line.lastOutput = y;

        if (++line.writeIndex >= size)
            line.writeIndex = 0;

        return y;
    }
    void dampFeedback (float damping) noexcept;
};
