// Four-point Catmull-Rom interpolation, shared by the shimmer reverb's delay
// lines and its pitch shifter.
#pragma once

#include "engine/blocks/RingClearTracker.h"

namespace CatmullRom
{
/** Value between y0 (u = 0) and y1 (u = 1) from the four neighbouring samples.
    The coefficient products are formed in double precision and each coefficient
    is kept in single precision; the polynomial itself is evaluated in single precision. */
inline float interpolate (float yMinus1, float y0, float y1, float y2, float u) noexcept
{
    const auto c1 = (float) ((y1 - yMinus1) * 0.5);
    const auto c2 = (float) (yMinus1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2);
    const auto c3 = (float) ((y2 - yMinus1) * 0.5 + (y0 - y1) * 1.5);
    return ((c2 + c3 * u) * u + c1) * u + y0;
}

/** Interpolated read of a circular buffer of `length` (at least 3) samples at a fractional
    position, the four samples wrapped into the buffer. Positions not rewritten since the
    buffer's last clear read as silence (`newest` is the position of the latest write). */
inline float readRing (const float* buffer, int length, float position,
                       const RingClearTracker& fresh, int newest) noexcept
{
    // Only non-finite or far out-of-range positions (from bad input) fall outside the buffer.
    if (! (position >= 0.0f && position <= (float) length))
        position = 0.0f;

    auto j = (int) position;
    const auto u = position - (float) j;

    if (j >= length)
        j -= length;

    const auto jMinus1 = j - 1 < 0 ? j - 1 + length : j - 1;
    const auto j1 = j + 1 >= length ? j + 1 - length : j + 1;
    const auto j2 = j + 2 >= length ? j + 2 - length : j + 2;

    return interpolate (fresh.read (buffer, jMinus1, newest, length),
                        fresh.read (buffer, j, newest, length),
                        fresh.read (buffer, j1, newest, length),
                        fresh.read (buffer, j2, newest, length),
                        u);
}
} // namespace CatmullRom
