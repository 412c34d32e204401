// Hot loops whose state needs more vector registers than SSE2 and AVX2 have (16) run
// through here: compiled once more for AVX-512 and chosen at run time.
#pragma once

#include "engine/simd/Avx2Lanes.h"

/**
    Runs a piece of work with everything it calls inlined into one function. With GCC on
    x86-64 that function is compiled a second time for AVX-512F and AVX-512VL, taken on
    processors that have them: the same operations in the same order, on the same 128- and
    256-bit registers, but with 32 of them instead of 16, so a loop that carries many
    filter states keeps them all in registers. The results are the same bit for bit.
*/
struct WideRegisters
{
    /** Returns work() (work takes no arguments). */
    template <typename Work>
    static auto run (const Work& work) noexcept
    {
       #if ZIRNA_AVX2_LANES
        if (available)
            return runWide (work);
       #endif

        return runFlat (work);
    }

private:
    template <typename Work>
   #if defined (__GNUC__)
    [[gnu::flatten]]
   #endif
    static auto runFlat (const Work& work) noexcept
    {
        return work();
    }

   #if ZIRNA_AVX2_LANES
    template <typename Work>
    [[gnu::target ("avx512f,avx512vl"), gnu::flatten]] static auto runWide (const Work& work) noexcept
    {
        return work();
    }

    static inline const bool available = __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl");
   #endif
};
