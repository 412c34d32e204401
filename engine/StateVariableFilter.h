// One channel of a two-pass state-variable filter tuned through a sine table;
// a high-pass stage reads `high`, a low-pass stage reads `low`.
#pragma once

#include "SineCosineTable.h"

#include <cstdint>
#include <cstring>

/**
    State-variable filter run twice per sample. The cutoff (Hz) and resonance
    (0..1) are given per sample, usually from PerSampleParameterBuffers. Cutoffs
    above half the sample rate act as half the sample rate, which keeps the
    filter stable at every rate (at 44.1 kHz and above every cutoff up to 20 kHz
    is used as given).
*/
struct StateVariableFilter
{
    /** Sets frequencyScale = (pi/4) / sampleRate. */
    void prepare (double sampleRate) noexcept;

    /** Runs one sample; leaves the high-pass output in `high` and the low-pass output in `low`. */
    void processSample (float input, float cutoffHz, float resonance) noexcept
    {
        // The tuning depends on nothing but the cutoff, the resonance and the rate, so it is
        // worked out again only when one of them differs (bit for bit) from the last sample's.
        if (! (tuned && sameBits (cutoffHz, tunedCutoff) && sameBits (resonance, tunedResonance)
               && sameBits (frequencyScale, tunedScale)))
        {
            auto x = cutoffHz * frequencyScale * SineCosineTable::indexScale;
            if (x > maxTablePosition)
                x = maxTablePosition;

            const auto s = table.sineAt (x);
            g = (float) (2.0 * (double) s);
            const auto t = (float) (1.0 - (double) resonance * 0.95);
            k = t * t;
            tunedCutoff = cutoffHz;
            tunedResonance = resonance;
            tunedScale = frequencyScale;
            tuned = true;
        }

        for (int pass = 0; pass < 2; ++pass)
        {
            low = g * band + low;
            high = (input - low) - k * band;
            band = g * high + band;
        }
    }

    /** One sample of the low-pass output. */
    float processLowPass (float input, float cutoffHz, float resonance) noexcept
    {
        processSample (input, cutoffHz, resonance);
        return low;
    }

    /** One sample of the high-pass output. */
    float processHighPass (float input, float cutoffHz, float resonance) noexcept
    {
        processSample (input, cutoffHz, resonance);
        return high;
    }

    /** Runs numSamples samples of each of up to two channels in place through its high-pass
        filter and then its low-pass filter, with a fixed cutoff (Hz) and resonance (0..1) per
        filter kind. The channels and the two filters are worked side by side, sample by sample;
        every filter sees exactly the samples, in the order, it would see run on its own. */
    static void highThenLowPass (float* const* channels, int numChannels, int numSamples,
                                 StateVariableFilter* const* highPass, float highCutoffHz, float highResonance,
                                 StateVariableFilter* const* lowPass, float lowCutoffHz, float lowResonance) noexcept
    {
        highThenLowPass (channels, numChannels, numSamples, highPass, highCutoffHz, highResonance,
                         lowPass, lowCutoffHz, lowResonance, [] (int, int, float y) noexcept { return y; });
    }

    /** The same, with the stage that follows the filters run in the same pass: sample i of
        channel c becomes finish (c, i, filtered sample). finish must work sample by sample
        (a mix against a dry copy, a gain at rest); running it here lets its arithmetic hide
        in the time the filters' recursion takes. */
    template <typename Finish>
    static void highThenLowPass (float* const* channels, int numChannels, int numSamples,
                                 StateVariableFilter* const* highPass, float highCutoffHz, float highResonance,
                                 StateVariableFilter* const* lowPass, float lowCutoffHz, float lowResonance,
                                 Finish&& finish) noexcept
    {
        if (numChannels <= 0)
            return;

        // Local copies keep the filter states in registers while the samples are written.
        const int count = numChannels > 1 ? 2 : 1;
        StateVariableFilter high[2] = { *highPass[0], count > 1 ? *highPass[1] : *highPass[0] };
        StateVariableFilter low[2] = { *lowPass[0], count > 1 ? *lowPass[1] : *lowPass[0] };

        if (count == 2)
        {
            float* const left = channels[0];
            float* const right = channels[1];

            for (int i = 0; i < numSamples; ++i)
            {
                const float l = high[0].processHighPass (left[i], highCutoffHz, highResonance);
                const float r = high[1].processHighPass (right[i], highCutoffHz, highResonance);
                left[i] = finish (0, i, low[0].processLowPass (l, lowCutoffHz, lowResonance));
                right[i] = finish (1, i, low[1].processLowPass (r, lowCutoffHz, lowResonance));
            }
        }
        else
        {
            float* const samples = channels[0];

            for (int i = 0; i < numSamples; ++i)
                samples[i] = finish (0, i, low[0].processLowPass (high[0].processHighPass (samples[i], highCutoffHz, highResonance),
                                                                  lowCutoffHz, lowResonance));
        }

        for (int c = 0; c < count; ++c)
        {
            *highPass[c] = high[c];
            *lowPass[c] = low[c];
        }
    }

    /** Clears low, high and band. */
    void reset() noexcept { low = high = band = 0.0f; }

    /** Table position of half the sample rate: (pi/8) x 2047 / (2 pi). */
    static constexpr float maxTablePosition = 2047.0f / 16.0f;

    /** True when a and b have the same bit pattern (so -0 and 0, or two different NaNs, differ). */
    static bool sameBits (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return x == y;
    }

    float frequencyScale = (float) (0.7853981633974483 / 44100.0);
    float low = 0.0f;
    float high = 0.0f;
    float band = 0.0f;
    SineCosineTable table;

    // The tuning in use and the cutoff (Hz), resonance and frequency scale it was worked out for.
    float g = 0.0f;
    float k = 0.0f;
    float tunedCutoff = 0.0f;
    float tunedResonance = 0.0f;
    float tunedScale = 0.0f;
    bool tuned = false;
};
