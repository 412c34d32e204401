// The end of a mode's wet path: its cutoff filters, then its dry/wet mix.
#pragma once

#include "engine/blocks/StateVariableFilter.h"
#include "framework/MixProcessor.h"

/**
    Runs up to two channels in place through their high-pass and then low-pass
    filter (StateVariableFilter::highThenLowPass) and blends the result with the
    dry copy through the mix node. While the mix node is steady the blend runs
    in the filters' pass, with the node's own arithmetic; otherwise the node
    blends the filtered block afterwards. Audio thread.
*/
class FilterThenMix
{
public:
    /** channels (the wet signal) become the mix of dry and the filtered signal. */
    static void process (float* const* channels, const float* const* dry, int numChannels, int numSamples,
                         StateVariableFilter* const* highPass, float highCutoffHz, float highResonance,
                         StateVariableFilter* const* lowPass, float lowCutoffHz, float lowResonance,
                         ZEK::MixProcessor& mix)
    {
        if (mix.isSteady())
        {
            const float m = mix.mix.getTargetValue();
            const float dryShare = 1.0f - m;

            StateVariableFilter::highThenLowPass (channels, numChannels, numSamples,
                                                  highPass, highCutoffHz, highResonance, lowPass, lowCutoffHz, lowResonance,
                                                  [&] (int c, int i, float y) noexcept { return dryShare * dry[c][i] + m * y; });
            return;
        }

        StateVariableFilter::highThenLowPass (channels, numChannels, numSamples,
                                              highPass, highCutoffHz, highResonance, lowPass, lowCutoffHz, lowResonance);

        mix.process (dry, channels, numSamples, numChannels, numChannels);
    }
};
