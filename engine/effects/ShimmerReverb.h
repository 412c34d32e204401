// The "Shimmer" engine of the reverb mode: two shimmer channels sharing one
// slow delay modulation and one set of per-sample feedback gains.
#pragma once

#include "engine/effects/ShimmerEngine.h"
#include "engine/effects/ShimmerModulation.h"

#include <memory>

/**
    Stereo shimmer reverb. The feedback gain per matrix entry is decay^0.2 x 0.3535
    (a loop gain just below 1 at decay 1); the right channel's lines are 0.1 ms
    longer than the left's. Blocks longer than the block buffers are processed in slices.
*/
class ShimmerReverb
{
public:
    /** Longest slice the block buffers hold. */
    static constexpr int maxBlockSize = 16384;

    /** Allocates the two block buffers; the engines get their lines in prepare. */
    ShimmerReverb();
    ~ShimmerReverb();

    /** Allocates both engines for the given rate (Hz) and sets the modulation's scale. Not for the audio thread. */
    void prepare (float sampleRate);

    /** Silences both engines' lines, pre-delays, feedback and brightness filters (constant time). */
    void clear() noexcept;

    /** Silences both engines and returns them to their freshly prepared state without allocating.
        Audio-thread safe; the modulation keeps running. */
    void restart() noexcept;

    /** One block in place; right may be null (left engine only). size (0..10), decay (0..1),
        lfoRate (Hz) and lfoDepth are per-sample arrays; pitch in semitones, brightness 0..1,
        the pre-delay in seconds. */
    void process (float* left, float* right, float preDelaySeconds, const float* size, const float* decay,
                  const float* lfoRate, const float* lfoDepth, float pitch, float brightness, int numSamples) noexcept;

    ShimmerEngine engines[2];
    ShimmerModulation modulation;
    std::unique_ptr<float[]> modulationBuffer;
    std::unique_ptr<float[]> decayCoefficientBuffer;

private:
    // The decay the coefficient in use was worked out for, once one has been.
    float coefficientDecay = 0.0f;
    float coefficient = 0.0f;
    bool coefficientKnown = false;

    ShimmerReverb (const ShimmerReverb&) = delete;
    ShimmerReverb& operator= (const ShimmerReverb&) = delete;
};
