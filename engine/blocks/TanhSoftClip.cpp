#include "engine/blocks/TanhSoftClip.h"

#include "engine/simd/Avx512Lanes.h"

// The lane form below follows the single-precision tanh and expm1 of fdlibm, which the
// C library's tanhf is built on; its constants are fdlibm's. The notice that comes with
// those algorithms:
//
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely granted,
//   provided that this notice is preserved.

#if ZIRNA_SSE2_LANES
 #if defined (__GNUC__)
  // The eight-lane functions pass registers by value between functions that all run
  // with AVX2; the note on the calling convention does not apply.
  #pragma GCC diagnostic ignored "-Wpsabi"
 #endif
namespace
{
template <typename L>
inline typename L::Float bitsAsFloat (int bits) noexcept { return L::mask (L::set (bits)); }

/** expm1 (u) in each lane, for u in (-2, -2^-54] or [2, 44): the cases of the scalar
    function that these arguments reach, each with its own operations. With smallNegative,
    for a register whose lanes all lie in (-2, 0]: the cases of a positive exponent, which
    those never reach, are left out. */
template <typename L, bool smallNegative>
inline typename L::Float expm1Lanes (typename L::Float u) noexcept
{
    using Float = typename L::Float;
    using Int = typename L::Int;

    const Float one = L::set (1.0f);
    const Float half = L::set (0.5f);
    const Float ln2Hi = bitsAsFloat<L> (0x3f317180);
    const Float ln2Lo = bitsAsFloat<L> (0x3717f7d1);
    const Float invLn2 = bitsAsFloat<L> (0x3fb8aa3b);

    const Int magnitude = L::both (L::bitsOf (u), L::set (0x7fffffff));
    const Float negative = L::less (u, L::set (0.0f));

    // Argument reduction: u = k ln2 + x, with c the rounding error of x.
    const Int tiny = L::less (magnitude, L::set (0x33000000));                         // |u| < 2^-25: u itself
    const Int noReduction = L::less (magnitude, L::set (0x3eb17219));                  // |u| <= ln2 / 2: k = 0
    const Int nearOne = L::butNot (noReduction, L::less (magnitude, L::set (0x3f851592))); // |u| < 1.5 ln2 (u < 0 here): k = -1

    const Int kGeneral = L::truncate (L::add (L::mul (invLn2, u), L::select (negative, L::set (-0.5f), half)));
    const Float kAsFloat = L::toFloat (kGeneral);
    const Float nearOneMask = L::mask (nearOne);
    const Float hi = L::select (nearOneMask, L::add (u, ln2Hi), L::sub (u, L::mul (kAsFloat, ln2Hi)));
    const Float lo = L::select (nearOneMask, bitsAsFloat<L> (static_cast<int> (0xb717f7d1u)), L::mul (kAsFloat, ln2Lo));
    const Int k = L::butNot (noReduction, L::select (nearOne, L::set (-1), kGeneral));

    const Float reduced = L::sub (hi, lo);
    const Float c = L::sub (L::sub (hi, reduced), lo);
    const Float x = L::select (L::mask (noReduction), u, reduced);

    // The rational approximation on the reduced range.
    const Float hfx = L::mul (x, half);
    const Float hxs = L::mul (x, hfx);
    Float r = L::mul (bitsAsFloat<L> (static_cast<int> (0xb457edbbu)), hxs);
    r = L::add (r, bitsAsFloat<L> (0x36867e54));
    r = L::mul (r, hxs);
    r = L::sub (r, bitsAsFloat<L> (0x38a670cd));
    r = L::mul (r, hxs);
    r = L::add (r, bitsAsFloat<L> (0x3ad00d01));
    r = L::mul (r, hxs);
    r = L::sub (r, bitsAsFloat<L> (0x3d088889));
    r = L::mul (r, hxs);
    const Float r1 = L::add (r, one);
    const Float t = L::sub (L::set (3.0f), L::mul (hfx, r1));
    const Float e = L::mul (L::div (L::sub (r1, t), L::sub (L::set (6.0f), L::mul (t, x))), hxs);

    // k = 0.
    const Float whenZero = L::sub (x, L::sub (L::mul (e, x), hxs));

    // k != 0: the exponent is put back.
    const Float e2 = L::sub (L::sub (L::mul (L::sub (e, c), x), c), hxs);
    const Int exponent = L::toExponent (k);
    const Float whenMinusOne = L::sub (L::mul (half, L::sub (x, e2)), half);
    const Float whenFar = L::sub (L::mask (L::add (L::bitsOf (L::sub (one, L::sub (e2, x))), exponent)), one);          // k <= -2 or k > 56

    if constexpr (smallNegative)
    {
        // Every lane in -2 < u <= 0: k is 0, -1, -2 or -3, so the cases of a positive k never arise.
        Float result = L::select (L::mask (L::equal (k, L::set (-1))), whenMinusOne, whenFar);
        result = L::select (L::mask (noReduction), whenZero, result);
        return L::select (L::mask (tiny), u, result);
    }

    const Float powerOfTwo = L::mask (L::toExponent (L::sub (L::set (0x7f), k)));      // 2^-k
    const Float whenSmall = L::mask (L::add (L::bitsOf (L::sub (L::sub (one, powerOfTwo), L::sub (e2, x))), exponent)); // 1 < k < 23
    const Float whenLarge = L::mask (L::add (L::bitsOf (L::add (L::sub (x, L::add (e2, powerOfTwo)), one)), exponent)); // 23 <= k <= 56

    const Int far = L::either (L::less (k, L::set (-1)), L::greater (k, L::set (56)));

    Float result = L::select (L::mask (L::less (k, L::set (23))), whenSmall, whenLarge);
    result = L::select (L::mask (far), whenFar, result);
    result = L::select (L::mask (L::equal (k, L::set (-1))), whenMinusOne, result);   // also a reduction that rounds to -1
    result = L::select (L::mask (noReduction), whenZero, result);
    return L::select (L::mask (tiny), u, result);
}

/** TanhSoftClip::process for a register of values without a NaN among them. */
template <typename L>
inline typename L::Float softClipLanes (typename L::Float input) noexcept
{
    using Float = typename L::Float;
    using Int = typename L::Int;

    const Float one = L::set (1.0f);
    const Float two = L::set (2.0f);
    const Float signBit = L::set (-0.0f);

    // The tanh argument: e |x|, in double and rounded to float (for x = +0 the one-value form
    // takes -0, whose tanh is -0 again; zeros are given back below).
    const Float a = L::timesInDouble (L::mask (L::both (L::bitsOf (input), L::set (0x7fffffff))), 2.718281828459045);
    const Int bits = L::bitsOf (a);

    const Float belowOne = L::mask (L::less (bits, L::set (0x3f800000)));
    Float y;

    if (L::all (belowOne))
    {
        // Every lane's a < 1 (the usual case): the cases of a larger a are left out.
        const Float t = expm1Lanes<L, true> (L::mul (a, L::set (-2.0f)));
        y = L::div (L::flip (t, signBit), L::add (t, two));
    }
    else
    {
        const Float t = expm1Lanes<L, false> (L::select (belowOne, L::mul (a, L::set (-2.0f)), L::add (a, a)));
        const Float inside = L::div (L::flip (t, signBit), L::add (t, two));   // a < 1
        const Float outside = L::sub (one, L::div (two, L::add (t, two)));     // 1 <= a < 22
        y = L::select (belowOne, inside, outside);
        y = L::select (L::mask (L::less (bits, L::set (0x41b00000))), y, one);  // a >= 22
    }

    y = L::select (L::mask (L::less (bits, L::set (0x24000000))), L::mul (L::add (one, a), a), y);  // a < 2^-55

    y = L::select (L::greater (input, L::set (0.0f)), y, L::flip (y, signBit));

    // A zero product (a zero input, or a denormal one read as zero) gives a zero of the input's sign.
    return L::select (L::equal (a, L::set (0.0f)), L::both (input, signBit), y);
}

// Runs whole registers of values from the start of values; returns how many it ran.
template <typename L>
inline int processInLanes (float* values, int count) noexcept
{
    int i = 0;

    for (; i + L::width <= count; i += L::width)
    {
        const auto x = L::load (values + i);

        if (L::anyNotANumber (x))
        {
            for (int j = i; j < i + L::width; ++j)
                values[j] = TanhSoftClip::process (values[j]);

            continue;
        }

        L::store (values + i, softClipLanes<L> (x));
    }

    return i;
}

 #if defined (__GNUC__)
[[gnu::flatten]]
 #endif
int processInFourLanes (float* values, int count) noexcept
{
    return processInLanes<Sse2Lanes> (values, count);
}

 #if ZIRNA_AVX2_LANES
[[gnu::target ("avx2"), gnu::flatten]] int processInEightLanes (float* values, int count) noexcept
{
    return processInLanes<Avx2Lanes> (values, count);
}
 #endif

 #if ZIRNA_AVX512_LANES
[[gnu::target ("avx512f,avx512dq"), gnu::flatten]] int processInSixteenLanes (float* values, int count) noexcept
{
    return processInLanes<Avx512Lanes> (values, count);
}
 #endif
} // namespace
#endif

void TanhSoftClip::processBlock (float* values, int count, Width widest) noexcept
{
    int i = 0;

   #if ZIRNA_AVX512_LANES
    if (Avx512Lanes::available && widest == Width::sixteen)
        i = processInSixteenLanes (values, count);
   #endif

   #if ZIRNA_AVX2_LANES
    if (Avx2Lanes::available && widest != Width::four)
        i += processInEightLanes (values + i, count - i);
   #else
    (void) widest;
   #endif

   #if ZIRNA_SSE2_LANES
    i += processInFourLanes (values + i, count - i);
   #endif

    for (; i < count; ++i)
        values[i] = process (values[i]);
}
