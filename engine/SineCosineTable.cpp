#include "SineCosineTable.h"

#include <cmath>

SineCosineTable::SineCosineTable() noexcept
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
}
