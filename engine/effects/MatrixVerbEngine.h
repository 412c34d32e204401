// The "Matrix Verb" engine of the reverb mode: per channel a pre-delay and an
// eight-line Hadamard feedback network, with size, decay, damping and modulation.
#pragma once

#include "engine/effects/MatrixVerbLineSet.h"
#include "engine/blocks/PreDelayLine.h"
#include "engine/blocks/SineLfo.h"

/**
    Stereo matrix reverb. The two channels share one sine LFO for the delay
    modulation and the per-sample feedback gains; they differ only by a stereo
    offset of -0.5 ms (left) and +0.5 ms (right) on the line times.
*/
class MatrixVerbEngine
{
public:
    /** Longest block the engine's block buffers hold; longer blocks are processed in slices. */
    static constexpr int maxBlockSize = 16384;

    MatrixVerbEngine() noexcept;

    /** Allocates the lines and pre-delays for the given rate (Hz) and sets the LFO's increment. Not for the audio thread. */
    void prepare (double sampleRate);

    /** One block. All parameters are per-sample arrays except the pre-delay (seconds):
        size 0..1, decay 0..1, lfoRate in Hz, modDepth 0..1 (1 = 1 ms of delay swing), damping -1..1.
        A null inRight or outRight selects the one-channel form (left only). Works in place. */
    void process (const float* inLeft, const float* inRight, float preDelaySeconds,
                  const float* size, const float* decay, const float* lfoRate, const float* modDepth,
                  const float* damping, float* outLeft, float* outRight, int numSamples) noexcept;

    /** Silences both channels (lines, feedback, damping and pre-delays) in constant time. Audio-thread safe. */
    void clear() noexcept;

    MatrixVerbLineSet leftLines, rightLines;
    SineLfo lfo;
    PreDelayLine leftPreDelay, rightPreDelay;
    float decayCoefficients[maxBlockSize];
    float modulation[maxBlockSize];

private:
    void processSlice (const float* inLeft, const float* inRight, float preDelaySeconds,
                       const float* size, const float* decay, const float* lfoRate, const float* modDepth,
                       const float* damping, float* outLeft, float* outRight, int numSamples) noexcept;

    MatrixVerbEngine (const MatrixVerbEngine&) = delete;
    MatrixVerbEngine& operator= (const MatrixVerbEngine&) = delete;
};
