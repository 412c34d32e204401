/*
 * Blends the dry inputs into the wet outputs in place, with a linear ramp on the wet share. A mix
 * at rest takes a per-channel loop with one fixed factor. A gliding mix walks sample by sample, so
 * every channel gets the same mix step.
 */
#include "MixProcessor.h"

namespace ZEK
{

MixProcessor::MixProcessor() = default;

MixProcessor::~MixProcessor() = default;

void MixProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    // The ramp length depends only on the rate. Resetting also ends any glide in progress, jumping
    // to the target.
    mix.reset (spec.sampleRate, (double) 0.05f);
}

void MixProcessor::processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                                 int, int numOutputChannels)
{
    if (! mix.isSmoothing())
    {
        // A mix at rest is the same for every sample: channel by channel, in vector lanes.
        const auto m = mix.getTargetValue();
        const auto dryShare = 1.0f - m;

        for (int c = 0; c < numOutputChannels; ++c)
        {
            const float* in = inputs[c];
            float* out = outputs[c];

            // The inputs must hold at least numOutputChannels channels, since channel c of each is
            // read.
            for (int i = 0; i < numSamples; ++i)
                out[i] = dryShare * in[i] + m * out[i];
        }

        return;
    }

    // The ramp advances once per sample, not once per channel.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto m = mix.getNextValue();

        for (int c = 0; c < numOutputChannels; ++c)
            outputs[c][i] = (1.0f - m) * inputs[c][i] + m * outputs[c][i];
    }
}

} // namespace ZEK
