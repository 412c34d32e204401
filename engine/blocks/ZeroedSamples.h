// Sample storage that starts out silent, for the long delay lines.
#pragma once

#include <cstddef>
#include <memory>

/**
    Allocates float arrays whose every entry is 0. Large arrays are mapped as fresh
    pages, which the system supplies already zeroed and (where it can) all at once,
    so a delay line of many seconds needs no clearing pass of its own and no page
    is first supplied while audio runs. Small arrays come zeroed from the heap.
    Not for the audio thread (it allocates).
*/
struct ZeroedSamples
{
    /** Frees what allocate() returned. */
    struct Deleter
    {
        void operator() (float* samples) const noexcept;
    };

    using Pointer = std::unique_ptr<float[], Deleter>;

    /** numSamples zeroed floats (at least one), or nullptr when memory runs out. */
    static Pointer allocate (std::size_t numSamples) noexcept;

    /** Reads and writes back one sample in every memory page of samples[0 .. numSamples), so
        that no layer of the system (the page tables, and under some hypervisors shadow page
        tables that are only filled on first access) first meets a page while audio runs.
        For buffers that audio reads at many scattered places at once from the first block
        on. The values are unchanged. Not for the audio thread. */
    static void touchPages (float* samples, std::size_t numSamples) noexcept;

    /** Bytes currently mapped by allocate() in the whole process (outside the heap, so
        heap statistics do not see them). */
    static std::size_t getMappedBytes() noexcept;
};
