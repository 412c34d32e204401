// A plain integer delay in front of the matrix reverb's lines.
#pragma once

#include "engine/blocks/RingClearTracker.h"
#include "engine/blocks/ZeroedSamples.h"

#include <memory>

/**
    Circular buffer delaying a signal by a whole number of samples, up to one
    second. The owner sets `delaySamples` before each process() call; a delay of 0
    passes the signal through unchanged. Without a buffer (before prepare, or after
    a failed allocation) process() does nothing.
*/
class PreDelayLine
{
public:
    PreDelayLine() noexcept;
    ~PreDelayLine();

    /** Allocates and zeroes a buffer for one second at the given rate (Hz); the write position restarts. */
    void prepare (float newSampleRate);

    /** Delays numSamples samples of input by `delaySamples` into output (which may be the same array). */
    void process (const float* input, float* output, int numSamples) noexcept;

    /** Silences the buffer in constant time; the write position stays. Audio-thread safe. */
    void clear() noexcept;

    ZeroedSamples::Pointer buffer;
    int size = 0;
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    int delaySamples = 0;
    int maxDelaySamples = 0;

private:
    RingClearTracker fresh;

    PreDelayLine (const PreDelayLine&) = delete;
    PreDelayLine& operator= (const PreDelayLine&) = delete;
};
