// A 2048-entry sine and cosine table with linear interpolation, for oscillators
// and filter tuning without a transcendental function per sample.
#pragma once

/**
    sine[i] = sin (float (i) x twoPi x inverseSize) and the same for cosine, for
    i in 0..2047, each followed by a guard entry [2048] = [0] so that a position
    that float rounding brings to the table's end still reads inside the array.
    The entries are the same for every oscillator and filter, so one pair of tables
    serves the whole process: the first construction fills it (thread-safely), and
    every object that holds a SineCosineTable reads the shared entries.
*/
struct SineCosineTable
{
    static constexpr int size = 2048;
    static constexpr float inverseSize = 1.0f / 2048.0f;
    static constexpr float twoPi = 6.2831855f;
    static constexpr float inverseTwoPi = 0.15915494f;
    /** Table positions per radian: 2047 / (2 pi). */
    static constexpr float indexScale = 325.79016f;

    /** Fills both shared tables if no construction has done so yet. */
    SineCosineTable() noexcept;

    /** Linearly interpolated sine table value at a table position (0 <= position < 2048).
        Positions outside the table (only from non-finite or out-of-range input) read as 0. */
    float sineAt (float position) const noexcept { return sineAtPosition (position); }

    /** sineAt() without an object: the tables are shared. */
    static float sineAtPosition (float position) noexcept
    {
        if (! (position >= 0.0f && position < (float) size))
            position = 0.0f;

        const auto k = (int) position;
        const auto a = sine[k];
        return a + (sine[k + 1] - a) * (position - (float) k);
    }

    static float sine[size + 1];
    static float cosine[size + 1];
};
