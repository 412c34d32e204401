// One parameter value per sample of a block, for the DSP to read by index.
#pragma once

#include <array>
#include <cstddef>

/**
    Holds one parameter value for each of up to 44,100 samples of a block. The
    writer fills every entry with the same, already converted value; the DSP reads
    entry i for sample i (or passes data() to a block that takes per-sample arrays).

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
    explicit PerSampleParameterBuffer (float initialValue = 0.0f) noexcept;

    /** Sets every entry to value; does nothing when the buffer already holds exactly that value. */
    void fill (float value) noexcept;

    /** The value the buffer was last filled with. */
    float getValue() const noexcept { return value; }

    /** Entry for sample index i (0 <= i < capacity). */
    float operator[] (int i) const noexcept { return values[(std::size_t) i]; }

    /** The entries, one per sample. */
    const float* data() const noexcept { return values.data(); }

    static constexpr int size() noexcept { return capacity; }

private:
    float value = 0.0f;
    std::array<float, capacity> values;
};
