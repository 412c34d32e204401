// Sixteen float or int lanes of an AVX-512 register, with the operations of Sse2Lanes,
// for code chosen at run time on processors that have AVX-512F and AVX-512DQ.
#pragma once

#include "engine/simd/Avx2Lanes.h"

#if ZIRNA_AVX2_LANES
 // Follows ZIRNA_AVX2_LANES, so the same compiler and target conditions apply. Whether the
 // processor has the instructions is left to available at run time.
 #define ZIRNA_AVX512_LANES 1
#else
 #define ZIRNA_AVX512_LANES 0
#endif

#if ZIRNA_AVX512_LANES
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wpsabi"
 // Spelled once for every function below and undefined at the end of the file.
 #define ZIRNA_AVX512_TARGET gnu::target ("avx512f,avx512dq")
/** Sse2Lanes with sixteen lanes; every function has the AVX-512F and AVX-512DQ target.
    Comparisons give all-ones lanes, as with the narrower lanes, so that code written for
    those runs unchanged; arithmetic follows the same rounding and denormal modes. */
struct Avx512Lanes
{
    static constexpr int width = 16;
    using Float = __m512;
    using Int = __m512i;

    /** True when the processor has AVX-512F and AVX-512DQ, so that code with these lanes may run. */
    static inline const bool available = __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq");

    [[ZIRNA_AVX512_TARGET]] static Float set (float v) noexcept                      { return _mm512_set1_ps (v); }
    [[ZIRNA_AVX512_TARGET]] static Int set (int v) noexcept                          { return _mm512_set1_epi32 (v); }
    // Lane k holds k, with lane 0 holding 0.
    [[ZIRNA_AVX512_TARGET]] static Int laneNumbers() noexcept                        { return _mm512_set_epi32 (15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0); }
    // Unaligned; the sixteen elements from p onward must be accessible.
    [[ZIRNA_AVX512_TARGET]] static Float load (const float* p) noexcept              { return _mm512_loadu_ps (p); }
    [[ZIRNA_AVX512_TARGET]] static void store (float* p, Float v) noexcept           { _mm512_storeu_ps (p, v); }
    [[ZIRNA_AVX512_TARGET]] static Int load (const int* p) noexcept                  { return _mm512_loadu_si512 (p); }
    [[ZIRNA_AVX512_TARGET]] static void store (int* p, Int v) noexcept               { _mm512_storeu_si512 (p, v); }
    [[ZIRNA_AVX512_TARGET]] static Float add (Float a, Float b) noexcept             { return _mm512_add_ps (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Float sub (Float a, Float b) noexcept             { return _mm512_sub_ps (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Float mul (Float a, Float b) noexcept             { return _mm512_mul_ps (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Float div (Float a, Float b) noexcept             { return _mm512_div_ps (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Float min (Float a, Float b) noexcept             { return _mm512_min_ps (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Float max (Float a, Float b) noexcept             { return _mm512_max_ps (a, b); }
    // AVX-512 compares give a 16-bit mask register, not a vector. lanesOf widens it to all-ones
    // lanes so the result combines with both, flip and select like the narrower compares, with NaN
    // lanes again giving zero.
    [[ZIRNA_AVX512_TARGET]] static Float less (Float a, Float b) noexcept            { return lanesOf (_mm512_cmp_ps_mask (a, b, _CMP_LT_OS)); }
    [[ZIRNA_AVX512_TARGET]] static Float greater (Float a, Float b) noexcept         { return lanesOf (_mm512_cmp_ps_mask (a, b, _CMP_GT_OS)); }
    [[ZIRNA_AVX512_TARGET]] static Float notLess (Float a, Float b) noexcept         { return lanesOf (_mm512_cmp_ps_mask (a, b, _CMP_GE_OS)); }
    [[ZIRNA_AVX512_TARGET]] static Float equal (Float a, Float b) noexcept           { return lanesOf (_mm512_cmp_ps_mask (a, b, _CMP_EQ_OQ)); }
    [[ZIRNA_AVX512_TARGET]] static Float both (Float a, Float b) noexcept            { return _mm512_and_ps (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Float flip (Float a, Float b) noexcept            { return _mm512_xor_ps (a, b); }
    // Goes through the integer select, a bitwise ternary logic, so every bit of the mask decides,
    // as in Sse2Lanes and unlike the sign-bit blend of Avx2Lanes.
    [[ZIRNA_AVX512_TARGET]] static Float select (Float m, Float a, Float b) noexcept { return mask (select (bitsOf (m), bitsOf (a), bitsOf (b))); }
    // movepi32_mask (AVX-512DQ) takes the top bit of each lane; 0xffff means all sixteen are set.
    [[ZIRNA_AVX512_TARGET]] static bool all (Float m) noexcept                       { return _mm512_movepi32_mask (bitsOf (m)) == 0xffff; }
    // The compare's mask register is tested directly; a bit is set only for a NaN lane.
    [[ZIRNA_AVX512_TARGET]] static bool anyNotANumber (Float a) noexcept             { return _mm512_cmp_ps_mask (a, a, _CMP_UNORD_Q) != 0; }
    [[ZIRNA_AVX512_TARGET]] static Int truncate (Float v) noexcept                   { return _mm512_cvttps_epi32 (v); }
    [[ZIRNA_AVX512_TARGET]] static Float toFloat (Int v) noexcept                    { return _mm512_cvtepi32_ps (v); }
    [[ZIRNA_AVX512_TARGET]] static Int bitsOf (Float v) noexcept                     { return _mm512_castps_si512 (v); }
    [[ZIRNA_AVX512_TARGET]] static Float mask (Int m) noexcept                       { return _mm512_castsi512_ps (m); }
    [[ZIRNA_AVX512_TARGET]] static Int add (Int a, Int b) noexcept                   { return _mm512_add_epi32 (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Int sub (Int a, Int b) noexcept                   { return _mm512_sub_epi32 (a, b); }
    // Signed mask compares, expanded by movm to all-ones lanes where they hold.
    [[ZIRNA_AVX512_TARGET]] static Int less (Int a, Int b) noexcept                  { return _mm512_movm_epi32 (_mm512_cmplt_epi32_mask (a, b)); }
    [[ZIRNA_AVX512_TARGET]] static Int greater (Int a, Int b) noexcept               { return _mm512_movm_epi32 (_mm512_cmpgt_epi32_mask (a, b)); }
    [[ZIRNA_AVX512_TARGET]] static Int equal (Int a, Int b) noexcept                 { return _mm512_movm_epi32 (_mm512_cmpeq_epi32_mask (a, b)); }
    [[ZIRNA_AVX512_TARGET]] static Int both (Int a, Int b) noexcept                  { return _mm512_and_si512 (a, b); }
    [[ZIRNA_AVX512_TARGET]] static Int butNot (Int m, Int a) noexcept                { return _mm512_andnot_si512 (m, a); }
    [[ZIRNA_AVX512_TARGET]] static Int either (Int a, Int b) noexcept                { return _mm512_or_si512 (a, b); }
    // Bitwise m ? a : b.
    [[ZIRNA_AVX512_TARGET]] static Int select (Int m, Int a, Int b) noexcept         { return _mm512_ternarylogic_epi32 (m, a, b, 0xca); }
    [[ZIRNA_AVX512_TARGET]] static Int toExponent (Int k) noexcept                   { return _mm512_slli_epi32 (k, 23); }

    /** first = table[index], second = table[index + 1], lane by lane: each pair in one
        64-bit load. */
    [[ZIRNA_AVX512_TARGET]] static void loadPairs (const float* table, Int index, Float& first, Float& second) noexcept
    {
        // Each gather reads eight doubles at byte offsets of 4 × index, so one 64-bit element
        // holds table[index] in its low float and table[index + 1] in its high one. Indices 0..7
        // fill low and indices 8..15 fill high.
        const __m512 low = _mm512_castpd_ps (_mm512_i32gather_pd (_mm512_castsi512_si256 (index), table, 4));
        const __m512 high = _mm512_castpd_ps (_mm512_i32gather_pd (_mm512_extracti32x8_epi32 (index, 1), table, 4));
        // Selectors 0..15 pick from low and 16..31 from high, so the even selectors collect the
        // low floats of the pairs into first and the odd ones collect the high floats into second.
        // For example, lane 8 of first takes selector 16, the low float of high's first pair,
        // which is table[index[8]].
        first = _mm512_permutex2var_ps (low, _mm512_set_epi32 (30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0), high);
        second = _mm512_permutex2var_ps (low, _mm512_set_epi32 (31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1), high);
    }

    /** loadPairs from a table of `count` entries: when the indices lie within sixteen entries of
        each other (a slowly moving read position), two loads of the stretch they lie in and a
        permute each, else the gathers. */
    [[ZIRNA_AVX512_TARGET]] static void loadPairs (const float* table, int count, Int index, Float& first, Float& second) noexcept
    {
        // Reduces across all sixteen lanes to the smallest and largest index.
        const int lowest = _mm512_reduce_min_epi32 (index);
        const int highest = _mm512_reduce_max_epi32 (index);

        // Same test as in Avx2Lanes, with width 16: the second load reads table[lowest + 1]
        // through table[lowest + 16], hence lowest + 17 <= count. Example: indices 300..312 with
        // count 400 give a spread of 12 < 16 and 317 <= 400, so the fast path runs.
        if (lowest >= 0 && highest - lowest < width && lowest + width + 1 <= count)
        {
            // Offsets lie in 0..15, giving each index's position within the sixteen loaded floats.
            const Int offset = _mm512_sub_epi32 (index, _mm512_set1_epi32 (lowest));
            // _mm512_permutexvar_ps takes the selectors first and the data second, the reverse of
            // _mm256_permutevar8x32_ps.
            first = _mm512_permutexvar_ps (offset, _mm512_loadu_ps (table + lowest));
            second = _mm512_permutexvar_ps (offset, _mm512_loadu_ps (table + lowest + 1));
            return;
        }

        // Otherwise the two gathers run, which take any indices that leave table[index + 1]
        // readable.
        loadPairs (table, index, first, second);
    }

    // Each half of eight lanes is widened to double, multiplied and rounded back once, as in the
    // narrower lanes.
    [[ZIRNA_AVX512_TARGET]] static Float timesInDouble (Float x, double factor) noexcept
    {
        const __m512d f = _mm512_set1_pd (factor);
        const __m256 low = _mm512_cvtpd_ps (_mm512_mul_pd (f, _mm512_cvtps_pd (_mm512_castps512_ps256 (x))));
        const __m256 high = _mm512_cvtpd_ps (_mm512_mul_pd (f, _mm512_cvtps_pd (_mm512_extractf32x8_ps (x, 1))));
        return _mm512_insertf32x8 (_mm512_castps256_ps512 (low), high, 1);
    }

private:
    // movm_epi32 (AVX-512DQ) sets a lane to all ones where its mask bit is set, and to zero
    // elsewhere.
    [[ZIRNA_AVX512_TARGET]] static Float lanesOf (__mmask16 m) noexcept              { return mask (_mm512_movm_epi32 (m)); }
};
 #undef ZIRNA_AVX512_TARGET
 #pragma GCC diagnostic pop
#endif
