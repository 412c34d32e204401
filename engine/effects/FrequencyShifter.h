// One channel of the phaser sub-mode: a feedback frequency shifter. Two chains
// of six first-order all-pass stages form a pair about 90 degrees apart across
// the audio band; a quadrature oscillator turns them into the input shifted by
// the oscillator frequency, which is added to the input.
#pragma once

#include "engine/blocks/SineCosineTable.h"

class FrequencyShifter
{
public:
    static constexpr int numStages = 6;

    FrequencyShifter() = default;

    /** Sets the oscillator increment and the all-pass coefficients for the rate (Hz). */
    void prepare (double sampleRate) noexcept;

    /** Zeroes the all-pass states and the feedback; the oscillator keeps its phase. */
    void clear() noexcept;

    /** Shifts numSamples samples of io in place. frequency is the shift in Hz per sample
        (negative values shift the other way), amount 0..1 scales the feedback (0.7 at most),
        phaseOffsets (may be null) offsets the oscillator by offset x pi radians. */
    void process (float* io, const float* frequency, const float* amount,
                  const float* phaseOffsets, int numSamples) noexcept;

    /** The same as left.process (ioLeft, frequency, amount, nullptr, n) followed by
        right.process (ioRight, frequency, amount, rightPhaseOffsets, n), bit for bit, with
        the two channels worked side by side. */
    static void processPair (FrequencyShifter& left, FrequencyShifter& right, float* ioLeft, float* ioRight,
                             const float* frequency, const float* amount, const float* rightPhaseOffsets,
                             int numSamples) noexcept;

    float phaseIncrement = 0.0f;   // radians per sample per Hz
    float phase = 0.0f;            // oscillator phase, radians, 0..2 pi
    float pi = 3.1415927f;
    float twoPi = 6.2831855f;
    float coefficientsA[numStages] {};
    float coefficientsB[numStages] {};
    float statesA[numStages] {};
    float statesB[numStages] {};
    float lastOutput = 0.0f;       // feedback source
    SineCosineTable table;         // quadrature oscillator table

private:
    float step (float input, float frequency, float amount, const float* phaseOffset) noexcept;
    void flushStates() noexcept;
};
