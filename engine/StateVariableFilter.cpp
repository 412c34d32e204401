/*
 * Runs one or two channels in place through a high-pass and then a low-pass state-variable filter
 * with fixed cutoffs and resonances, and sets the rate-dependent frequency scale. Two or more
 * channels work the first two sample by sample and leave any further channel untouched.
 */
#include "StateVariableFilter.h"

void StateVariableFilter::highThenLowPass (float* const* channels, int numChannels, int numSamples,
                                           StateVariableFilter* const* highPass, float highCutoffHz, float highResonance,
                                           StateVariableFilter* const* lowPass, float lowCutoffHz, float lowResonance) noexcept
{
    if (numChannels <= 0)
        return;

    // Local copies keep the filter states in registers while the samples are written.
    const int count = numChannels > 1 ? 2 : 1;
    // With one channel both slots copy filter 0, but only slot 0 is run and written back.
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
            left[i] = low[0].processLowPass (l, lowCutoffHz, lowResonance);
            right[i] = low[1].processLowPass (r, lowCutoffHz, lowResonance);
        }
    }
    else
    {
        float* const samples = channels[0];

        for (int i = 0; i < numSamples; ++i)
            samples[i] = low[0].processLowPass (high[0].processHighPass (samples[i], highCutoffHz, highResonance),
                                                lowCutoffHz, lowResonance);
    }

    // Writing the copies back carries each filter's state into the next call.
    for (int c = 0; c < count; ++c)
    {
        *highPass[c] = high[c];
        *lowPass[c] = low[c];
    }
}

void StateVariableFilter::prepare (double sampleRate) noexcept
{
    // The rate is rounded to float first; e.g. a 1 kHz cutoff at 48 kHz later gives 1000 × 0.7854
    // / 48000 ≈ 0.0164 before the table scaling.
    frequencyScale = (float) (0.7853981633974483 / (double) (float) sampleRate);
}
