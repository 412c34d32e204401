/*
 * Sizes the pitch shifter's buffer and window for a sample rate and puts the write position and
 * the two taps at their starting delays. prepare allocates; restart does the same reset without
 * allocating.
 */
#include "engine/effects/ShimmerPitchShifter.h"

#include <algorithm>
#include <new>

ShimmerPitchShifter::ShimmerPitchShifter() noexcept = default;

ShimmerPitchShifter::~ShimmerPitchShifter() = default;

void ShimmerPitchShifter::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    sampleTime = (float) (1.0 / (double) newSampleRate);

    const auto perChannel = sampleRate * maxDelay;
    // At 44.1 kHz with maxDelay 1 s and two channels this is 88200; a rate of zero or less
    // allocates one sample.
    const auto allocated = perChannel > 0.0f ? (int) perChannel * channels : 0;

    buffer.reset();
    buffer = ZeroedSamples::allocate ((size_t) std::max (allocated, 1));

    window = std::min (0.397f, maxDelay);
    windowScale = 1.0f / window;

    const auto windowSamples = window * sampleRate;
    // length never exceeds the allocation: 0.397 s x 44100 gives 17507 samples.
    length = windowSamples > 0.0f ? std::min ((int) windowSamples, allocated) : 0;

    writeIndex = 0;
    phaseA = window;
    // The two taps start half a window apart.
    phaseB = window * 0.5f;
    fresh.markValid();
}

void ShimmerPitchShifter::restart() noexcept
{
    fresh.markCleared();
    writeIndex = 0;
    phaseA = window;
    phaseB = window * 0.5f;
}
