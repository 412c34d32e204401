/*
 * Runs a one-second whole-sample delay: prepare sizes and zeroes the ring, clear marks it stale,
 * and process writes each input before reading delaySamples back.
 */
#include "engine/blocks/PreDelayLine.h"

#include <algorithm>
#include <new>

PreDelayLine::PreDelayLine() noexcept = default;

PreDelayLine::~PreDelayLine() = default;

void PreDelayLine::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    maxDelaySamples = newSampleRate > 0.0f ? (int) newSampleRate : 0;
    // One slot beyond the longest delay: at 44100 Hz size is 44101, so delay 44100 reads the
    // oldest sample.
    size = maxDelaySamples + 1;
    writeIndex = 0;

    buffer.reset();
    buffer = ZeroedSamples::allocate ((size_t) size);

    fresh.markValid();
}

void PreDelayLine::clear() noexcept
{
    fresh.markCleared();
}

void PreDelayLine::process (const float* input, float* output, int numSamples) noexcept
{
    if (buffer == nullptr)
        return;

    auto* const data = buffer.get();
    const auto delay = std::clamp (delaySamples, 0, maxDelaySamples);

    for (int i = 0; i < numSamples; ++i)
    {
        data[writeIndex] = input[i];
        // The write is counted before the read, so delay 0 returns this very input.
        fresh.noteWrite (size);

        auto readIndex = writeIndex - delay;

        if (readIndex < 0)
            readIndex += size;

        output[i] = fresh.read (data, readIndex, writeIndex, size);

        if (++writeIndex >= size)
            writeIndex = 0;
    }
}
