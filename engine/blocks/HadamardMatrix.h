// The 8 x 8 mixing matrix of the reverbs' feedback networks.
#pragma once

/**
    The Sylvester-Hadamard matrix of order 8, entries +1 and -1, not normalised:
    entry (k, j) is -1 when k AND j has an odd number of set bits. Row 0 is all +1.
*/
struct HadamardMatrix
{
    static constexpr int order = 8;

    constexpr HadamardMatrix()
    {
        for (int k = 0; k < order; ++k)
            for (int j = 0; j < order; ++j)
            {
                auto odd = false;

                for (auto bits = k & j; bits != 0; bits &= bits - 1)
                    odd = ! odd;

                negative[k][j] = odd;
            }
    }

    /** Row k applied to the eight values y, summed in column order in single precision. */
    constexpr float row (int k, const float* y) const noexcept
    {
        auto sum = y[0];

        for (int j = 1; j < order; ++j)
            sum = negative[k][j] ? sum - y[j] : sum + y[j];

        return sum;
    }

    bool negative[order][order] {};
};

/** The one shared instance. */
inline constexpr HadamardMatrix hadamardMatrix;
