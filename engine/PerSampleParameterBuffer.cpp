#include "PerSampleParameterBuffer.h"

#include <cstring>

PerSampleParameterBuffer::PerSampleParameterBuffer (float initialValue) noexcept
    : value (initialValue)
{
    values.fill (initialValue);
}

void PerSampleParameterBuffer::fill (float newValue) noexcept
{
    // Compared bit for bit, so that -0 and 0 (or two NaNs) are told apart correctly.
    if (std::memcmp (&newValue, &value, sizeof (float)) == 0)
        return;

    value = newValue;
    values.fill (newValue);
}
