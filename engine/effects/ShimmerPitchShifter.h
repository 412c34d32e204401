// The buffer and read taps of the shimmer reverb's pitch shifter.
#pragma once

#include "engine/blocks/CatmullRomRing.h"

#include <memory>

/**
    A circular buffer of `window` seconds (0.397 s) read by two taps whose
    delays (`phaseA`, `phaseB`, seconds) drift by the pitch ratio and wrap around
    the window; ShimmerEngine::readPitchShifted crossfades between them.
*/
class ShimmerPitchShifter : public CatmullRomRing
{
public:
    ShimmerPitchShifter() noexcept;
    ~ShimmerPitchShifter();

    /** Allocates and zeroes the buffer for the given rate (Hz) and resets the taps. Not for the audio thread. */
    void prepare (float newSampleRate);

    /** Silences the buffer in constant time and resets the write position and the taps,
        as a fresh prepare leaves them. Audio-thread safe. */
    void restart() noexcept;

    /** Interpolated value of the tap that lies tapSeconds behind the write position. */
    float readTap (float tapSeconds) const noexcept { return readDelayed (tapSeconds * sampleRate); }

    float sampleRate = 44100.0f;
    float sampleTime = 1.0f / 44100.0f;
    float maxDelay = 1.0f;
    float window = 0.05f;
    float windowScale = 20.0f;
    int channels = 2;
    float phaseA = 0.0f;
    float phaseB = 0.0f;
};
