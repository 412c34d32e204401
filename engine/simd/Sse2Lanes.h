// Four float or int lanes of an SSE2 register, behind named operations, for the
// engine's code that is written once for several register widths.
#pragma once

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZIRNA_SSE2_LANES 1
#else
 #define ZIRNA_SSE2_LANES 0
#endif

#if ZIRNA_SSE2_LANES
/**
    Four lanes, the instruction set every x86-64 processor has. Every operation acts on
    each lane on its own, with the IEEE single-precision result of the scalar operation
    of the same name; comparisons give all-ones lanes where they hold.
*/
struct Sse2Lanes
{
    static constexpr int width = 4;
    using Float = __m128;
    using Int = __m128i;

    static Float set (float v) noexcept                      { return _mm_set1_ps (v); }
    static Int set (int v) noexcept                          { return _mm_set1_epi32 (v); }
    static Int laneNumbers() noexcept                        { return _mm_set_epi32 (3, 2, 1, 0); }
    static Float load (const float* p) noexcept              { return _mm_loadu_ps (p); }
    static void store (float* p, Float v) noexcept           { _mm_storeu_ps (p, v); }
    static Int load (const int* p) noexcept                  { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
    static void store (int* p, Int v) noexcept               { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }
    static Float add (Float a, Float b) noexcept             { return _mm_add_ps (a, b); }
    static Float sub (Float a, Float b) noexcept             { return _mm_sub_ps (a, b); }
    static Float mul (Float a, Float b) noexcept             { return _mm_mul_ps (a, b); }
    static Float div (Float a, Float b) noexcept             { return _mm_div_ps (a, b); }
    static Float min (Float a, Float b) noexcept             { return _mm_min_ps (a, b); }
    /** a > b ? a : b; b where either is not a number. */
    static Float max (Float a, Float b) noexcept             { return _mm_max_ps (a, b); }
    static Float less (Float a, Float b) noexcept            { return _mm_cmplt_ps (a, b); }
    static Float greater (Float a, Float b) noexcept         { return _mm_cmpgt_ps (a, b); }
    static Float notLess (Float a, Float b) noexcept         { return _mm_cmpge_ps (a, b); }
    static Float equal (Float a, Float b) noexcept           { return _mm_cmpeq_ps (a, b); }
    static Float both (Float a, Float b) noexcept            { return _mm_and_ps (a, b); }
    static Float flip (Float a, Float b) noexcept            { return _mm_xor_ps (a, b); }
    static Float select (Float m, Float a, Float b) noexcept { return _mm_or_ps (_mm_and_ps (m, a), _mm_andnot_ps (m, b)); }
    static bool all (Float m) noexcept                       { return _mm_movemask_ps (m) == 0xf; }
    static bool anyNotANumber (Float a) noexcept             { return _mm_movemask_ps (_mm_cmpunord_ps (a, a)) != 0; }
    static Int truncate (Float v) noexcept                   { return _mm_cvttps_epi32 (v); }
    static Float toFloat (Int v) noexcept                    { return _mm_cvtepi32_ps (v); }
    static Int bitsOf (Float v) noexcept                     { return _mm_castps_si128 (v); }
    static Float mask (Int m) noexcept                       { return _mm_castsi128_ps (m); }
    static Int add (Int a, Int b) noexcept                   { return _mm_add_epi32 (a, b); }
    static Int sub (Int a, Int b) noexcept                   { return _mm_sub_epi32 (a, b); }
    static Int less (Int a, Int b) noexcept                  { return _mm_cmplt_epi32 (a, b); }
    static Int greater (Int a, Int b) noexcept               { return _mm_cmpgt_epi32 (a, b); }
    static Int equal (Int a, Int b) noexcept                 { return _mm_cmpeq_epi32 (a, b); }
    static Int both (Int a, Int b) noexcept                  { return _mm_and_si128 (a, b); }
    static Int butNot (Int m, Int a) noexcept                { return _mm_andnot_si128 (m, a); }
    static Int either (Int a, Int b) noexcept                { return _mm_or_si128 (a, b); }
    static Int select (Int m, Int a, Int b) noexcept         { return _mm_or_si128 (_mm_and_si128 (m, a), _mm_andnot_si128 (m, b)); }
    static bool any (Int m) noexcept                         { return _mm_movemask_epi8 (m) != 0; }
    /** Each lane shifted left by 23 bits: an exponent field from a small int. */
    static Int toExponent (Int k) noexcept                   { return _mm_slli_epi32 (k, 23); }

    /** first = table[index], second = table[index + 1], lane by lane. */
    static void loadPairs (const float* table, Int index, Float& first, Float& second) noexcept
    {
        alignas (16) int at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), index);
        const auto pairAt = [table] (int k) noexcept { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (table + k))); };
        const __m128 pairs01 = _mm_unpacklo_ps (pairAt (at[0]), pairAt (at[1]));
        const __m128 pairs23 = _mm_unpacklo_ps (pairAt (at[2]), pairAt (at[3]));
        first = _mm_movelh_ps (pairs01, pairs23);
        second = _mm_movehl_ps (pairs23, pairs01);
    }

    /** loadPairs from a table of `count` entries (the wider lanes can use the count). */
    static void loadPairs (const float* table, int, Int index, Float& first, Float& second) noexcept
    {
        loadPairs (table, index, first, second);
    }

    /** float (factor x) lane by lane, the product in double precision. */
    static Float timesInDouble (Float x, double factor) noexcept
    {
        const __m128d f = _mm_set1_pd (factor);
        return _mm_movelh_ps (_mm_cvtpd_ps (_mm_mul_pd (f, _mm_cvtps_pd (x))),
                              _mm_cvtpd_ps (_mm_mul_pd (f, _mm_cvtps_pd (_mm_movehl_ps (x, x)))));
    }
};
#endif
