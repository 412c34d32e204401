#include "engine/blocks/PerSampleParameterBuffer.h"

#include <algorithm>
#include <cstring>

void PerSampleParameterBuffer::fill (float newValue) noexcept
{
    // Compared bit for bit, so that -0 and 0 (or two NaNs) are told apart correctly.
    if (std::memcmp (&newValue, &value, sizeof (float)) == 0)
        return;

    value = newValue;
    written = 0;
}

void PerSampleParameterBuffer::writeEntries (int numSamples) const noexcept
{
    const int end = std::min (numSamples, capacity);

    if (end > written)
    {
        std::fill (values.begin() + written, values.begin() + end, value);
        written = end;
    }
}
