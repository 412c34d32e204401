// The slow sine that swings the shimmer reverb's line delays.
#pragma once

/**
    Coupled-form sine oscillator (amplitude about 0.75) advanced in two half steps
    per sample. Its output is a delay modulation in seconds: depth x 2 ms x the sine.
    The oscillator keeps its state across blocks, mode changes and clears.
*/
class ShimmerModulation
{
public:
    /** Sets the frequency scale for the given sample rate (Hz): pi / rate. */
    void prepare (float sampleRate) noexcept;

    /** Writes numSamples modulation values (seconds); rate (Hz) and depth are per-sample arrays. */
    void process (const float* rate, const float* depth, float* output, int numSamples) noexcept;

    float sine = 0.0f;
    float cosine = 0.75f;
    float scale = (float) (3.141592653589793 / 44100.0);
};
