// Eight float or int lanes of an AVX2 register, with the operations of Sse2Lanes,
// for code chosen at run time on processors that have AVX2.
#pragma once

#include "engine/simd/Sse2Lanes.h"

// The eight-wide code relies on GCC compiling the shared templates for the caller's
// target (the callers are flattened functions with the AVX2 target); other compilers
// (clang, for the sanitizer builds) take the four-wide forms, which give the same results.
#if ZIRNA_SSE2_LANES && defined (__GNUC__) && ! defined (__clang__) && defined (__x86_64__)
 #include <immintrin.h>
 // Set to 1 only when all four conditions hold. Avx512Lanes.h takes its own switch from this one,
 // and any code naming Avx2Lanes must sit under this macro, since the struct is not declared
 // otherwise.
 #define ZIRNA_AVX2_LANES 1
#else
 #define ZIRNA_AVX2_LANES 0
#endif

#if ZIRNA_AVX2_LANES
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wpsabi"
/** Sse2Lanes with eight lanes; every function has the AVX2 target. */
struct Avx2Lanes
{
    // Lane count. loadPairs below also uses it as the widest spread of indices that one
    // eight-float load can cover.
    static constexpr int width = 8;
    using Float = __m256;
    using Int = __m256i;

    /** True when the processor has AVX2, so that code with these lanes may run. */
    static inline const bool available = __builtin_cpu_supports ("avx2");

    [[gnu::target ("avx2")]] static Float set (float v) noexcept                      { return _mm256_set1_ps (v); }
    [[gnu::target ("avx2")]] static Int set (int v) noexcept                          { return _mm256_set1_epi32 (v); }
    // _mm256_set_epi32 lists lanes from the highest down, so lane k holds k, with lane 0 holding
    // 0.
    [[gnu::target ("avx2")]] static Int laneNumbers() noexcept                        { return _mm256_set_epi32 (7, 6, 5, 4, 3, 2, 1, 0); }
    // Unaligned: p needs no 32-byte alignment, but the eight floats from p onward must be
    // readable.
    [[gnu::target ("avx2")]] static Float load (const float* p) noexcept              { return _mm256_loadu_ps (p); }
    [[gnu::target ("avx2")]] static void store (float* p, Float v) noexcept           { _mm256_storeu_ps (p, v); }
    [[gnu::target ("avx2")]] static Int load (const int* p) noexcept                  { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p)); }
    [[gnu::target ("avx2")]] static void store (int* p, Int v) noexcept               { _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), v); }
    [[gnu::target ("avx2")]] static Float add (Float a, Float b) noexcept             { return _mm256_add_ps (a, b); }
    [[gnu::target ("avx2")]] static Float sub (Float a, Float b) noexcept             { return _mm256_sub_ps (a, b); }
    [[gnu::target ("avx2")]] static Float mul (Float a, Float b) noexcept             { return _mm256_mul_ps (a, b); }
    [[gnu::target ("avx2")]] static Float div (Float a, Float b) noexcept             { return _mm256_div_ps (a, b); }
    [[gnu::target ("avx2")]] static Float min (Float a, Float b) noexcept             { return _mm256_min_ps (a, b); }
    [[gnu::target ("avx2")]] static Float max (Float a, Float b) noexcept             { return _mm256_max_ps (a, b); }
    // These are ordered compares, so a lane where either operand is NaN gives zero (for equal as
    // well), as the SSE2 compares do.
    [[gnu::target ("avx2")]] static Float less (Float a, Float b) noexcept            { return _mm256_cmp_ps (a, b, _CMP_LT_OS); }
    [[gnu::target ("avx2")]] static Float greater (Float a, Float b) noexcept         { return _mm256_cmp_ps (a, b, _CMP_GT_OS); }
    [[gnu::target ("avx2")]] static Float notLess (Float a, Float b) noexcept         { return _mm256_cmp_ps (a, b, _CMP_GE_OS); }
    [[gnu::target ("avx2")]] static Float equal (Float a, Float b) noexcept           { return _mm256_cmp_ps (a, b, _CMP_EQ_OQ); }
    [[gnu::target ("avx2")]] static Float both (Float a, Float b) noexcept            { return _mm256_and_ps (a, b); }
    [[gnu::target ("avx2")]] static Float flip (Float a, Float b) noexcept            { return _mm256_xor_ps (a, b); }
    // blendv takes its second operand where the mask lane's top bit is set, so the values are
    // passed swapped to give m ? a : b. Only that sign bit counts, so masks must be whole all-ones
    // or all-zero lanes to match the bitwise select of Sse2Lanes.
    [[gnu::target ("avx2")]] static Float select (Float m, Float a, Float b) noexcept { return _mm256_blendv_ps (b, a, m); }
    // movemask gathers the eight sign bits, so 0xff means every lane's mask is set.
    [[gnu::target ("avx2")]] static bool all (Float m) noexcept                       { return _mm256_movemask_ps (m) == 0xff; }
    // An unordered compare of a lane with itself holds only where that lane is NaN.
    [[gnu::target ("avx2")]] static bool anyNotANumber (Float a) noexcept             { return _mm256_movemask_ps (_mm256_cmp_ps (a, a, _CMP_UNORD_Q)) != 0; }
    // Rounds toward zero. A lane outside the int range, or NaN, gives INT_MIN, the indefinite
    // integer.
    [[gnu::target ("avx2")]] static Int truncate (Float v) noexcept                   { return _mm256_cvttps_epi32 (v); }
    [[gnu::target ("avx2")]] static Float toFloat (Int v) noexcept                    { return _mm256_cvtepi32_ps (v); }
    [[gnu::target ("avx2")]] static Int bitsOf (Float v) noexcept                     { return _mm256_castps_si256 (v); }
    [[gnu::target ("avx2")]] static Float mask (Int m) noexcept                       { return _mm256_castsi256_ps (m); }
    [[gnu::target ("avx2")]] static Int add (Int a, Int b) noexcept                   { return _mm256_add_epi32 (a, b); }
    [[gnu::target ("avx2")]] static Int sub (Int a, Int b) noexcept                   { return _mm256_sub_epi32 (a, b); }
    // AVX2 has only a signed greater-than compare for 32-bit ints, so less swaps the operands.
    [[gnu::target ("avx2")]] static Int less (Int a, Int b) noexcept                  { return _mm256_cmpgt_epi32 (b, a); }
    [[gnu::target ("avx2")]] static Int greater (Int a, Int b) noexcept               { return _mm256_cmpgt_epi32 (a, b); }
    [[gnu::target ("avx2")]] static Int equal (Int a, Int b) noexcept                 { return _mm256_cmpeq_epi32 (a, b); }
    [[gnu::target ("avx2")]] static Int both (Int a, Int b) noexcept                  { return _mm256_and_si256 (a, b); }
    [[gnu::target ("avx2")]] static Int butNot (Int m, Int a) noexcept                { return _mm256_andnot_si256 (m, a); }
    [[gnu::target ("avx2")]] static Int either (Int a, Int b) noexcept                { return _mm256_or_si256 (a, b); }
    // Chooses byte by byte on each byte's top bit, which equals lane-wise selection when the lane
    // masks are all-ones or all-zero.
    [[gnu::target ("avx2")]] static Int select (Int m, Int a, Int b) noexcept         { return _mm256_blendv_epi8 (b, a, m); }
    // Tests the sign bits of all 32 bytes, so with whole-lane masks it is true when any lane is
    // set.
    [[gnu::target ("avx2")]] static bool any (Int m) noexcept                         { return _mm256_movemask_epi8 (m) != 0; }
    // With k = 127 the result is 0x3F800000, the bits of 1.0f. k must lie in 0..255 for the result
    // to stay inside the exponent field.
    [[gnu::target ("avx2")]] static Int toExponent (Int k) noexcept                   { return _mm256_slli_epi32 (k, 23); }

    // Splits the eight indices into two halves of four, runs the Sse2Lanes pair loads on each and
    // joins them, with the low half going into lanes 0..3. table[index + 1] must be readable for
    // every lane.
    [[gnu::target ("avx2")]] static void loadPairs (const float* table, Int index, Float& first, Float& second) noexcept
    {
        __m128 low, high, lowNext, highNext;
        Sse2Lanes::loadPairs (table, _mm256_castsi256_si128 (index), low, lowNext);
        Sse2Lanes::loadPairs (table, _mm256_extracti128_si256 (index, 1), high, highNext);
        first = _mm256_insertf128_ps (_mm256_castps128_ps256 (low), high, 1);
        second = _mm256_insertf128_ps (_mm256_castps128_ps256 (lowNext), highNext, 1);
    }

    /** loadPairs from a table of `count` entries: when the indices lie within eight entries of
        each other (a slowly moving read position), two loads of the stretch they lie in and a
        permute each, else one load per pair. */
    [[gnu::target ("avx2")]] static void loadPairs (const float* table, int count, Int index, Float& first, Float& second) noexcept
    {
        // Three min/max steps (against the halves swapped, then the 64-bit pairs swapped, then
        // neighbours swapped) leave the minimum and maximum of all eight indices in every lane.
        __m256i low = _mm256_min_epi32 (index, _mm256_permute2x128_si256 (index, index, 1));
        __m256i high = _mm256_max_epi32 (index, _mm256_permute2x128_si256 (index, index, 1));
        low = _mm256_min_epi32 (low, _mm256_shuffle_epi32 (low, _MM_SHUFFLE (1, 0, 3, 2)));
        high = _mm256_max_epi32 (high, _mm256_shuffle_epi32 (high, _MM_SHUFFLE (1, 0, 3, 2)));
        low = _mm256_min_epi32 (low, _mm256_shuffle_epi32 (low, _MM_SHUFFLE (2, 3, 0, 1)));
        high = _mm256_max_epi32 (high, _mm256_shuffle_epi32 (high, _MM_SHUFFLE (2, 3, 0, 1)));
        const int lowest = _mm256_cvtsi256_si32 (low);
        const int highest = _mm256_cvtsi256_si32 (high);

        // The fast path needs no negative index, a spread under eight so every offset fits in
        // 0..7, and lowest + 9 <= count, because the second load reads table[lowest + 1] through
        // table[lowest + 8]. Example: indices 100..105 with count 200 give a spread of 5 and 109
        // <= 200, so the fast path runs; with count 108 they fall back.
        if (lowest >= 0 && highest - lowest < width && lowest + width + 1 <= count)
        {
            // low holds the minimum in every lane, so each offset is index - lowest.
            const Int offset = _mm256_sub_epi32 (index, low);
            // Lane k of first takes element offset[k] of the eight floats loaded from table +
            // lowest, which is table[index[k]]. The load one entry later gives table[index[k] +
            // 1].
            first = _mm256_permutevar8x32_ps (_mm256_loadu_ps (table + lowest), offset);
            second = _mm256_permutevar8x32_ps (_mm256_loadu_ps (table + lowest + 1), offset);
            return;
        }

        // Indices that are spread out, negative or near the end of the table take the general
        // path.
        loadPairs (table, index, first, second);
    }

    // Each half of four lanes is widened to double, multiplied and rounded back to float once,
    // matching the Sse2Lanes result lane for lane.
    [[gnu::target ("avx2")]] static Float timesInDouble (Float x, double factor) noexcept
    {
        const __m256d f = _mm256_set1_pd (factor);
        const __m128 low = _mm256_cvtpd_ps (_mm256_mul_pd (f, _mm256_cvtps_pd (_mm256_castps256_ps128 (x))));
        const __m128 high = _mm256_cvtpd_ps (_mm256_mul_pd (f, _mm256_cvtps_pd (_mm256_extractf128_ps (x, 1))));
        return _mm256_insertf128_ps (_mm256_castps128_ps256 (low), high, 1);
    }
};
 #pragma GCC diagnostic pop
#endif
