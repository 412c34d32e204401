#include "engine/blocks/ModulatedDelayLine.h"

#include <algorithm>
#include <cmath>
#include <new>

ModulatedDelayLine::ModulatedDelayLine() noexcept = default;

ModulatedDelayLine::~ModulatedDelayLine() = default;

void ModulatedDelayLine::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;

    const auto samples = maxDelaySeconds * sampleRate;
    const auto oldSize = size;
    maxDelaySamples = samples >= 0.0f ? (int) samples : 0;
    size = maxDelaySamples + 2;

    // A buffer of the same size is reused, so that re-preparing at an unchanged
    // rate never allocates; it is cleared below. A new one starts out zeroed.
    bool zeroed = false;

    if (buffer == nullptr || size != oldSize)
    {
        buffer.reset();
        buffer = ZeroedSamples::allocate ((size_t) size);
        zeroed = true;
    }

    inverseSampleRate = 1.0f / sampleRate;
    dcCoefficient = 1.0f - std::exp ((float) ((double) inverseSampleRate * -251.32741228718345));

    lastOutput = 0.0f;
    fresh.markValid();

    if (buffer != nullptr && ! zeroed)
        std::fill (buffer.get(), buffer.get() + size, 0.0f);

    // A smaller buffer than before must not leave the write position outside it.
    if (writeIndex >= size || writeIndex < 0)
        writeIndex = 0;
}

void ModulatedDelayLine::clear() noexcept
{
    if (buffer != nullptr)
        std::fill (buffer.get(), buffer.get() + size, 0.0f);

    lastOutput = 0.0f;
    dcState = 0.0f;
    fresh.markValid();
}

void ModulatedDelayLine::clearLazily() noexcept
{
    lastOutput = 0.0f;
    dcState = 0.0f;
    fresh.markCleared();
}

void ModulatedDelayLine::process (const float* input, const float* delaySeconds, const float* feedback,
                                  float* output, int numSamples) noexcept
{
    if (buffer == nullptr)
        return;

    // Until every position has been rewritten since a lazy clear, reads check their age.
    int done = 0;

    if (! fresh.isComplete (size))
        done = run<true> (input, delaySeconds, feedback, output, numSamples);

    run<false> (input + done, delaySeconds + done, feedback + done, output + done, numSamples - done);
}

template <bool checkAge>
int ModulatedDelayLine::run (const float* input, const float* delaySeconds, const float* feedback,
                             float* output, int numSamples) noexcept
{
    auto c = cursor();
    int i = 0;

    for (; i < numSamples; ++i)
    {
        if constexpr (checkAge)
        {
            if (fresh.isComplete (size))
                break;

            output[i] = c.stepReading (input[i], delaySeconds[i], feedback[i],
                                       [this] { fresh.noteWrite (size); },
                                       [this, &c] (int position) { return fresh.read (c.data, position, c.writeIndex, size); });
        }
        else
        {
            output[i] = c.step (input[i], delaySeconds[i], feedback[i]);
        }
    }

    setCursor (c);
    return i;
}
