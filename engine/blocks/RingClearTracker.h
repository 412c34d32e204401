// Constant-time clearing of a circular buffer: instead of zeroing the whole
// buffer on the audio thread, the owner marks it cleared and counts the samples
// written since; any position not rewritten since the clear reads as silence.
#pragma once

/**
    Tracks how much of a circular buffer of `length` samples has been rewritten
    since it was last cleared. The output is the same as if the buffer had been
    zeroed at the clear: positions written since then hold their new samples, all
    others read as 0. Once every position has been rewritten the buffer is plain
    again and reads cost nothing extra.
*/
class RingClearTracker
{
public:
    /** The whole buffer holds valid samples (it was really zeroed, e.g. in prepare). */
    void markValid() noexcept { written = validAll; }

    /** Everything in the buffer is stale and reads as silence until rewritten. */
    void markCleared() noexcept { written = 0; }

    /** True once every position has been rewritten since the clear (or none was cleared). */
    bool isComplete (int length) const noexcept { return written >= length; }

    /** Notes one sample written into the buffer. */
    void noteWrite (int length) noexcept
    {
        if (written < length)
            ++written;
    }

    /** Whether `position` was written since the clear, `newest` being the position of the latest write. */
    bool holds (int position, int newest, int length) const noexcept
    {
        if (written >= length)
            return true;

        auto age = newest - position;

        if (age < 0)
            age += length;

        return age < written;
    }

    /** Buffer sample at `position`, or 0 when it is stale. */
    float read (const float* buffer, int position, int newest, int length) const noexcept
    {
        return holds (position, newest, length) ? buffer[position] : 0.0f;
    }

private:
    static constexpr int validAll = 0x7fffffff;
    int written = validAll;
};
