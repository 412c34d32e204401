// A one-pole high-pass followed by a one-pole low-pass, both steered by one
// damping value: above 0 the high-pass rises, below 0 the low-pass falls.
#pragma once

/**
    Damping -1..1: 0 passes 20 Hz..20 kHz; 1 moves the high-pass to 2 kHz; -1
    moves the low-pass down to 20 Hz. Values beyond +-1 act as +-1. Coefficients
    are recomputed only when a cutoff changes. The owner sets both omegas to
    2 pi / sampleRate (prepare() does that).
*/
struct DampingFilter
{
    /** Sets lowPassOmega and highPassOmega to float (2 pi / sampleRate), computed in double. */
    void prepare (double sampleRate) noexcept;

    /** Filters one sample with the given damping (-1..1). */
    float processSample (float input, float damping) noexcept;

    /** Clears both filter states; the cached cutoffs stay. */
    void reset() noexcept { lowPassState = 0.0f; highPassState = 0.0f; }

    float lowPassState = 0.0f;
    float lowPassCoefficient = 0.0f;
    float lowPassCutoff = -1.0f;
    float lowPassOmega = (float) (6.283185307179586 / 44100.0);
    float highPassState = 0.0f;
    float highPassCoefficient = 0.0f;
    float highPassCutoff = -1.0f;
    float highPassOmega = (float) (6.283185307179586 / 44100.0);
};
