// A table-driven sine oscillator with per-sample frequency and phase offset.
#pragma once

#include "engine/blocks/SineCosineTable.h"

/**
    Sine oscillator reading its own SineCosineTable. The phase runs 0..1 and
    advances by frequency x phaseIncrementScale per sample; negative frequencies
    run it backwards. The owner sets phaseIncrementScale to 1 / sample rate in
    its own prepare.
*/
struct SineLfo
{
    /** Writes numSamples oscillator values (-1..1) to output.
        frequencyHz: per-sample frequencies in hertz; phaseOffsets: per-sample offsets
        in cycles (0..1), or nullptr for none. The offsets never change the stored phase. */
    void process (const float* frequencyHz, const float* phaseOffsets, float* output, int numSamples) noexcept;

    /** One value of process(): the oscillator at phase + phaseOffset (cycles, 0..1), then the
        phase advances by frequencyHz. */
    float next (float frequencyHz, float phaseOffset) noexcept
    {
        return valueAtAndAdvance (offsetPhase (phase, phaseOffset), frequencyHz);
    }

    /** One value of process() without a phase offset. */
    float next (float frequencyHz) noexcept { return valueAtAndAdvance (phase, frequencyHz); }

    /** The oscillator's phase and rate as a value the optimiser can keep in registers:
        Cursor::next is the arithmetic of next(), operation for operation. */
    struct Cursor
    {
        float phase, phaseIncrementScale;

        float next (float frequencyHz, float phaseOffset) noexcept
        {
            return valueAtAndAdvance (phase, phaseIncrementScale, offsetPhase (phase, phaseOffset), frequencyHz);
        }

        float next (float frequencyHz) noexcept { return valueAtAndAdvance (phase, phaseIncrementScale, phase, frequencyHz); }
    };

    Cursor cursor() const noexcept            { return { phase, phaseIncrementScale }; }
    void setCursor (const Cursor& c) noexcept { phase = c.phase; }

    /** The phase an oscillator at phase reads at with phaseOffset (cycles, 0..1): their sum,
        wrapped once. */
    static float offsetPhase (float phase, float phaseOffset) noexcept
    {
        auto c = phase + phaseOffset;

        if (c >= 1.0f)
            c = c - 1.0f;

        return c;
    }

    /** The oscillator's value (-1..1) at phase c (cycles). */
    static float valueAt (float c) noexcept
    {
        constexpr double twoPiDouble = 6.283185307179586;
        return SineCosineTable::sineAtPosition ((float) ((double) c * twoPiDouble) * SineCosineTable::indexScale);
    }

    /** The phase after one sample at frequencyHz, with increment = 1 / sample rate; negative
        frequencies run backwards. */
    static float advancedPhase (float phase, float frequencyHz, float increment) noexcept
    {
        phase = frequencyHz * increment + phase;

        if (phase >= 1.0f)
            return phase - 1.0f;

        if (phase < 0.0f)
            return phase + 1.0f;

        return phase;
    }

    /** Current phase in cycles, 0 <= phase < 1. */
    float phase = 0.0f;
    /** 1 / sample rate. */
    float phaseIncrementScale = 1.0f / 44100.0f;
    SineCosineTable table;

private:
    float valueAtAndAdvance (float c, float frequencyHz) noexcept
    {
        return valueAtAndAdvance (phase, phaseIncrementScale, c, frequencyHz);
    }

    static float valueAtAndAdvance (float& phase, float phaseIncrementScale, float c, float frequencyHz) noexcept
    {
        const auto value = valueAt (c);
        phase = advancedPhase (phase, frequencyHz, phaseIncrementScale);
        return value;
    }
};
