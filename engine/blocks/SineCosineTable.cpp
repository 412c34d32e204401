#include "engine/blocks/SineCosineTable.h"

#include <cmath>

float SineCosineTable::sine[SineCosineTable::size + 1];
float SineCosineTable::cosine[SineCosineTable::size + 1];

SineCosineTable::SineCosineTable() noexcept
{
    // Filled on the first construction only; a concurrent first construction waits for it.
    static const bool filled = []
    {
        for (int i = 0; i < size; ++i)
        {
            const auto angle = (float) i * twoPi * inverseSize;
            sine[i] = std::sin (angle);
            cosine[i] = std::cos (angle);
        }

        // Guard entries: a position rounded up to the very end of the table reads
        // the start of the next cycle.
        sine[size] = sine[0];
        cosine[size] = cosine[0];
        return true;
    }();

    (void) filled;
}
