// One channel of the shimmer reverb: a pre-delay and an eight-line Hadamard
// feedback network whose line 0 is pitch shifted and low-passed inside the loop.
#pragma once

#include "engine/blocks/RingClearTracker.h"
#include "engine/effects/ShimmerDelayLine.h"
#include "engine/effects/ShimmerPitchShifter.h"
#include "engine/blocks/ZeroedSamples.h"

#include <memory>

/**
    Eight delay lines with times from a table of prime milliseconds indexed by
    the size (19 ms for line 0 at every size; up to 397 ms for line 7). Every pass
    through line 0 is mixed 15 % unshifted with 85 % pitch shifted and then passes
    a two-pole brightness low-pass, so a tail rises or falls in pitch pass by pass.
    The output is 0.2 x the sum of the eight line values, written over the input.
*/
class ShimmerEngine
{
public:
    static constexpr int numLines = 8;

    /** Allocates a two-second pre-delay at 44.1 kHz; the lines and the pitch shifter get buffers in prepare. */
    ShimmerEngine();
    ~ShimmerEngine();

    /** Allocates and zeroes every buffer for the given rate (Hz) and resets the pitch shifter. Not for the audio thread. */
    void prepare (float newSampleRate);

    /** Silences the lines, the pre-delay, the feedback values and the brightness filter in constant time;
        the pitch shifter and the write positions keep their state. Audio-thread safe. */
    void clear() noexcept;

    /** Silences everything and returns the write positions and the pitch shifter to where a fresh
        prepare leaves them, without allocating. Audio-thread safe. */
    void restart() noexcept;

    /** One block in place. size (0..10), decayCoefficients (feedback gain per matrix entry) and
        modulation (seconds) are per-sample arrays; pitch in semitones, brightness 0..1, the pre-delay
        and timeOffset (added to every line time) in seconds. Does nothing before prepare. */
    void process (float* inOut, float preDelaySeconds, const float* size, const float* decayCoefficients,
                  float pitch, const float* modulation, float brightness, float timeOffset, int numSamples) noexcept;

    /** Passes numSamples samples through the pre-delay of `preDelaySamples` samples (may be in place). */
    void processDelay (const float* input, float* output, int numSamples) noexcept;

    /** Feeds one sample to the pitch shifter and returns its shifted output (0 without a buffer). */
    float readPitchShifted (float sample, float semitones) noexcept;

    /** Line time in seconds for a real index into the table of prime milliseconds, interpolated linearly. */
    static float primeTime (float index) noexcept;

    int preDelayLength = 88200;
    int preDelayWriteIndex = 0;
    int preDelayReadIndex = 0;
    ZeroedSamples::Pointer preDelayBuffer;
    float sampleRate = 44100.0f;
    int preDelaySamples = 0;
    ShimmerDelayLine lines[numLines];
    float brightnessCoefficient = 0.0f;
    float brightnessState1 = 0.0f;
    float brightnessState2 = 0.0f;
    float brightnessSampleRate = 44100.0f;
    ShimmerPitchShifter pitchShifter;
    float lineInputs[numLines] {};
    float lineOutputs[numLines] {};
    float feedback[numLines] {};

private:
    RingClearTracker preDelayFresh;
    // Table times (seconds) of lines 1..7 for the size timesSize, once the first sample has worked them out.
    float lineTimes[numLines] {};
    float timesSize = 0.0f;
    bool timesKnown = false;

    void allocatePreDelay();

    // The per-sample loop of process() with the eight lines side by side in vector lanes
    // (AVX2); false when this processor or the lines' state does not allow it, and then
    // nothing has been done.
    bool processLinesWide (float* inOut, const float* size, const float* decayCoefficients, const float* modulation,
                           float t0, float timeOffset, float step, int numSamples) noexcept;
    friend struct ShimmerWideLoop;
    float pitchStep (float semitones) const noexcept;
    float readPitchShiftedWithStep (float sample, float step) noexcept;

    ShimmerEngine (const ShimmerEngine&) = delete;
    ShimmerEngine& operator= (const ShimmerEngine&) = delete;
};
