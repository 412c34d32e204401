// One channel of the matrix reverb: eight modulated delay lines whose outputs
// feed each other through an 8 x 8 Hadamard matrix.
#pragma once

#include "engine/blocks/DampingFilter.h"
#include "engine/blocks/ModulatedDelayLine.h"
#include "engine/blocks/RingClearTracker.h"

/**
    Eight one-second delay lines (base times 7 to 31 ms, stretched up to ten
    times by the size) coupled by the unnormalised Sylvester-Hadamard matrix of
    order 8. Line 0's output is damped; the set's output is 0.35 x that value.
    The stereo offset and the modulation enter the lines with alternating signs.
*/
class MatrixVerbLineSet
{
public:
    static constexpr int numLines = 8;

    /** Base delay of each line in seconds, at size 0. */
    static constexpr float baseTimes[numLines] { 0.007f, 0.011f, 0.013f, 0.017f, 0.019f, 0.023f, 0.029f, 0.031f };

    MatrixVerbLineSet() noexcept;

    /** Allocates and zeroes the eight lines for the given rate (Hz) and clears the set. Not for the audio thread. */
    void prepare (float sampleRate);

    /** Silences the set in constant time: line contents, last outputs, feedback values
        and damping states; the write positions and the damping's cached cutoffs stay. */
    void clear() noexcept;

    /** Runs numSamples samples of input through the network into output (may be the same array).
        size 0..1, decayCoefficients (feedback gain per matrix entry), modulation (seconds) and
        damping (-1..1) are per-sample arrays; offsetSeconds is this channel's stereo offset. */
    void process (const float* input, const float* size, const float* decayCoefficients,
                  const float* modulation, const float* damping, float offsetSeconds,
                  float* output, int numSamples) noexcept;

    ModulatedDelayLine lines[numLines];
    DampingFilter outputDamping;
    float lineInputs[numLines] {};
    float lineOutputs[numLines] {};
    float feedback[numLines] {};
    float sizeScale = 1.0f;

private:
    RingClearTracker fresh[numLines];

    float readLine (int k, float delaySeconds) noexcept;

    MatrixVerbLineSet (const MatrixVerbLineSet&) = delete;
    MatrixVerbLineSet& operator= (const MatrixVerbLineSet&) = delete;
};
