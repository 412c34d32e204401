// The tape delay's two delay lines with their feedback: decay matching between
// lines of unequal length, a ping-pong form, and damping of what is fed back.
#pragma once

#include "DampingFilter.h"
#include "ModulatedDelayLine.h"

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

    static float writeAndRead (ModulatedDelayLine& line, int& written, float input, float seconds) noexcept;
    void dampFeedback (float damping) noexcept;
};
