/*
 * Sets up the one-second ring. prepare sizes it as sampleRate x seconds, allocates at least one
 * sample and rewinds it; clear and restart mark it silent without touching the memory.
 */
#include "engine/effects/ShimmerDelayLine.h"

#include <algorithm>
#include <new>

ShimmerDelayLine::ShimmerDelayLine() noexcept = default;

ShimmerDelayLine::~ShimmerDelayLine() = default;

void ShimmerDelayLine::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    const auto samples = sampleRate * seconds;
    length = samples > 0.0f ? (int) samples : 0;
    byteLength = 4 * length;

    buffer.reset();
    buffer = ZeroedSamples::allocate ((size_t) std::max (length, 1));

    writeIndex = 0;
    fresh.markValid();
}

void ShimmerDelayLine::clear() noexcept
{
    fresh.markCleared();
}

void ShimmerDelayLine::restart() noexcept
{
    fresh.markCleared();
    writeIndex = 0;
}
