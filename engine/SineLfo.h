// A table-driven sine oscillator with per-sample frequency and phase offset.
#pragma once

#include "SineCosineTable.h"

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

    /** Current phase in cycles, 0 <= phase < 1. */
    float phase = 0.0f;
    /** 1 / sample rate. */
    float phaseIncrementScale = 1.0f / 44100.0f;
    SineCosineTable table;
};
