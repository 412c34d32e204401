// One parameter value per sample of a block, for the DSP to read by index.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

/**
    Holds one parameter value for each of up to 44,100 samples of a block. The
    writer fills every entry with the same, already converted value; the DSP reads
    entry i for sample i (or passes data() to a block that takes per-sample arrays).

    Every entry always equals the value last filled in, so the entries are written
    only when a block first asks for them through data(): a new value costs nothing
    until it is used, and then only as many entries as the longest block read since.

    Threads: only the audio thread writes a buffer (and prepare/construction on the
    host's thread while no audio runs). A parameter changed on another thread
    reaches it through the engine's lock-free hand-over queue, which the owner of
    the chain drains at the start of each block on the audio thread; the new value
    therefore arrives whole and takes effect from the start of that block, without
    a ramp. Nothing here allocates: the entries are held inline.

    A block longer than `capacity` samples must be processed in slices.
*/
class PerSampleParameterBuffer
{
public:
    /** Number of samples the buffer holds. */
    static constexpr int capacity = 44100;

    /** Every entry set to initialValue. */
    explicit PerSampleParameterBuffer (float initialValue = 0.0f) noexcept : value (initialValue)
    {
        // The entries of a typical block are written now, so that their memory is in place
        // before audio runs.
        writeEntries (entriesWrittenAtOnce);
    }

    /** Sets every entry to value; does nothing when the buffer already holds exactly that value. */
    void fill (float value) noexcept;

    /** The value the buffer was last filled with. */
    float getValue() const noexcept { return value; }

    /** Entry for sample index i (0 <= i < capacity). */
    float operator[] (int) const noexcept { return value; }

    /** All `capacity` entries, one per sample. */
    const float* data() const noexcept { return data (capacity); }

    /** The entries, of which the first numSamples (at most `capacity`) are read. */
    const float* data (int numSamples) const noexcept
    {
        if (numSamples > written)
            writeEntries (numSamples);

        return values.data();
    }

    static constexpr int size() noexcept { return capacity; }

private:
    static constexpr int entriesWrittenAtOnce = 4096;

    void writeEntries (int numSamples) const noexcept;

    float value = 0.0f;
    // Leading entries that hold `value`; the rest are written when first read.
    mutable int written = 0;
    mutable std::array<float, capacity> values;
};

/** Writes the next numSamples values of a linear ramp (juce::SmoothedValue) to out, as
    numSamples calls of getNextValue() would; a ramp at rest gives its target for every
    sample, written at once. */
template <typename Ramp>
inline void fillFromRamp (Ramp& ramp, float* out, int numSamples) noexcept
{
    if (! ramp.isSmoothing())
    {
        std::fill (out, out + numSamples, ramp.getTargetValue());
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        out[i] = ramp.getNextValue();
}
