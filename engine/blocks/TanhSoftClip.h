// The tape saturator's soft clip, tanh (e x), for one value or for a whole array
// several values at a time.
#pragma once

#include <cmath>

/**
    tanh (e x) in single precision. process() is the definition: the product e x is
    worked out in double precision and rounded to float, and the C library's
    single-precision tanh is taken of it (of -x for x <= 0, negated after).

    processBlock() gives the same results, bit for bit, sixteen, eight or four values at a time.
    The C library's single-precision tanh, and the expm1 it is built on, are fdlibm's
    (argument reduction by ln 2, a rational approximation on the reduced range, then
    the exponent put back); processBlock() runs exactly those operations, in their
    order, in vector lanes, and falls back to process() for a value that is not a
    number. With a C library whose tanhf is another algorithm the two would differ;
    the tests compare them over a spread of every sign and exponent and around every
    change of case, and on request over all 2^32 inputs.
*/
struct TanhSoftClip
{
    /** tanh (e x) as the single-precision tanh of the product rounded to float. */
    static float process (float x) noexcept
    {
        constexpr double e = 2.718281828459045;
        return x > 0.0f ? std::tanh ((float) (e * (double) x)) : -std::tanh ((float) (e * (double) -x));
    }

    /** The widest registers processBlock() may take. */
    enum class Width { sixteen, eight, four };

    /** values[i] = process (values[i]) for every i < count, several values at a time:
        sixteen at a time on processors with AVX-512 (F and DQ), eight on those with AVX2,
        else four; never more than widest. */
    static void processBlock (float* values, int count, Width widest = Width::sixteen) noexcept;
};
