// The circular buffer under the shimmer reverb's delay lines and pitch shifter.
#pragma once

#include "engine/blocks/CatmullRom.h"
#include "engine/blocks/RingClearTracker.h"
#include "engine/blocks/ZeroedSamples.h"

/**
    A circular buffer read back at a fractional delay (samples) with Catmull-Rom
    interpolation; samples not written since the last clear read as silence.
    Per sample the owner writes, reads, then advances. Owners size it in prepare.
*/
class CatmullRomRing
{
public:
    bool hasBuffer() const noexcept { return buffer != nullptr && length >= 3; }

    /** True when every position holds a sample written since the last clear (reads need no age check). */
    bool isSettled() const noexcept { return hasBuffer() && fresh.isComplete (length); }

    /** Writes one sample at the write position. */
    void write (float sample) noexcept
    {
        buffer[(size_t) writeIndex] = sample;
        fresh.noteWrite (length);
    }

    /** Interpolated value delaySamples behind the write position (the sample just written is 0 behind). */
    float readDelayed (float delaySamples) const noexcept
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

    ZeroedSamples::Pointer buffer;
    int writeIndex = 0;
    int length = 0;

protected:
    CatmullRomRing() noexcept = default;
    ~CatmullRomRing() = default;

    RingClearTracker fresh;

private:
    CatmullRomRing (const CatmullRomRing&) = delete;
    CatmullRomRing& operator= (const CatmullRomRing&) = delete;
};
