// Sample storage that starts out silent, for the long delay lines.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

/**
    Allocates float arrays whose every entry is 0. The memory comes from calloc,
    which hands out large blocks as fresh pages that the system supplies already
    zeroed, so a delay line of many seconds costs nothing to clear when it is
    allocated: its pages are only touched when the audio first reaches them.
    Not for the audio thread (it allocates).
*/
struct ZeroedSamples
{
    /** Frees what allocate() returned. */
    struct Deleter
    {
        void operator() (float* samples) const noexcept { std::free (samples); }
    };

    using Pointer = std::unique_ptr<float[], Deleter>;

    /** numSamples zeroed floats (at least one), or nullptr when memory runs out. */
    static Pointer allocate (std::size_t numSamples) noexcept
    {
        return Pointer (static_cast<float*> (std::calloc (numSamples > 0 ? numSamples : 1, sizeof (float))));
    }
};
