// The chorus sub-mode's engine: three modulated delay voices per channel, a
// third of an oscillator cycle apart, summed and halved. Its output holds no dry signal.
#pragma once

#include "engine/blocks/ModulatedDelayLine.h"
#include "engine/blocks/SineLfo.h"

class ChorusEngine
{
public:
    /** Largest number of samples one call of process() may handle. */
    static constexpr int maxBlockSamples = 16384;
    static constexpr int numVoices = 3;

    ChorusEngine();

    /** Allocates and clears the six voice lines (50 ms each) and sets the oscillators' rate (Hz). */
    void prepare (double sampleRate);

    /** Silences the six voice lines (contents, feedback memory, DC blockers) in constant
        time; the oscillators keep their phases. */
    void clear() noexcept;

    /** Runs the chorus over numSamples (at most maxBlockSamples) samples.
        baseDelay is in seconds, feedback 0..0.85, rate in Hz, amount 0..1, stereo 0..0.5
        (the right voices' extra phase offset, scaled by a third of a cycle). The right side
        runs only when both inputRight and outputRight are given. The outputs must not be
        the inputs: they are cleared before the voices are summed into them. */
    void process (const float* inputLeft, const float* inputRight,
                  const float* baseDelay, const float* feedback, const float* rate,
                  const float* amount, const float* stereo,
                  float* outputLeft, float* outputRight, int numSamples) noexcept;

    ModulatedDelayLine voiceLinesLeft[numVoices];
    ModulatedDelayLine voiceLinesRight[numVoices];
    SineLfo voiceLfosLeft[numVoices];
    SineLfo voiceLfosRight[numVoices];
    float phaseOffsets[maxBlockSamples] {};  // per-sample oscillator phase offsets, cycles
    float lfoOutput[maxBlockSamples] {};
    float delayTimes[maxBlockSamples] {};    // seconds
    float voiceOutput[maxBlockSamples] {};   // output of one voice

private:
    friend struct ChorusWideLoop;

    void runVoice (ModulatedDelayLine& line, SineLfo& lfo, const float* input,
                   const float* baseDelay, const float* feedback, const float* rate,
                   const float* amount, float* output, int numSamples) noexcept;
};
