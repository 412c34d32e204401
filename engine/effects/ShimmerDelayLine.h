// One of the eight delay lines of a shimmer reverb channel.
#pragma once

#include "engine/blocks/CatmullRomRing.h"

#include <memory>

/**
    A circular buffer of `seconds` (one second) read back at a fractional delay
    with Catmull-Rom interpolation. Per sample the owner writes, reads, then advances.
*/
class ShimmerDelayLine : public CatmullRomRing
{
public:
    ShimmerDelayLine() noexcept;
    ~ShimmerDelayLine();

    /** Allocates and zeroes one second of buffer at the given rate (Hz); the write position restarts. */
    void prepare (float newSampleRate);

    /** Silences the buffer in constant time; the write position stays. Audio-thread safe. */
    void clear() noexcept;

    /** Silences the buffer and moves the write position back to the start, as a fresh prepare leaves it. */
    void restart() noexcept;

    /** Interpolated value delaySamples behind the write position (the sample just written is 0 behind). */
    float read (float delaySamples) const noexcept { return readDelayed (delaySamples); }

    float sampleRate = 44100.0f;
    float seconds = 1.0f;
    int byteLength = 0;
};
