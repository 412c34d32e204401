// One of the eight delay lines of a shimmer reverb channel.
#pragma once

#include "CatmullRom.h"
#include "RingClearTracker.h"
#include "ZeroedSamples.h"

#include <memory>

/**
    A circular buffer of `seconds` (one second) read back at a fractional delay
    with Catmull-Rom interpolation. Per sample the owner writes, reads, then advances.
*/
class ShimmerDelayLine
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

    bool hasBuffer() const noexcept { return buffer != nullptr && length >= 3; }

    /** Writes one sample at the write position. */
    void write (float sample) noexcept
    {
        buffer[(size_t) writeIndex] = sample;
        fresh.noteWrite (length);
    }

    /** Interpolated value delaySamples behind the write position (the sample just written is 0 behind). */
    float read (float delaySamples) const noexcept
    {
        auto position = (float) writeIndex - delaySamples;

        if (position < 0.0f)
            position = position + (float) length;

        return CatmullRom::readRing (buffer.get(), length, position, fresh, writeIndex);
    }

    /** Moves the write position on by one sample. */
    void advance() noexcept
    {
        if (++writeIndex >= length)
            writeIndex = 0;
    }

    float sampleRate = 44100.0f;
    ZeroedSamples::Pointer buffer;
    float seconds = 1.0f;
    int writeIndex = 0;
    int length = 0;
    int byteLength = 0;

private:
    RingClearTracker fresh;

    ShimmerDelayLine (const ShimmerDelayLine&) = delete;
    ShimmerDelayLine& operator= (const ShimmerDelayLine&) = delete;
};
