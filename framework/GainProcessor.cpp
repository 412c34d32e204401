#include "GainProcessor.h"

#include <cmath>

namespace ZEK
{

GainProcessor::GainProcessor()
{
    smoothingSeconds = 0.01f;
    setGainDecibels (0.0f);
    amount = 1.0f;
}

GainProcessor::~GainProcessor() = default;

void GainProcessor::prepare (double newSampleRate, int newBlockSize)
{
    juce::ZEKProcessorBase::prepare (newSampleRate, newBlockSize);
    gain.reset (newSampleRate, (double) smoothingSeconds);
}

void GainProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    gain.reset (spec.sampleRate, (double) smoothingSeconds);
}

void GainProcessor::processBlock (const float* const*, float* const* outputs, int numSamples,
                                  int, int numOutputChannels)
{
    if (! gain.isSmoothing())
    {
        // A gain at rest is the same for every sample: channel by channel, in vector lanes.
        const auto factor = steadyFactor();

        for (int c = 0; c < numOutputChannels; ++c)
        {
            float* out = outputs[c];

            for (int i = 0; i < numSamples; ++i)
                out[i] *= factor;
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto g = gain.getNextValue();
        const auto factor = (g - 1.0f) * amount + 1.0f;

        for (int c = 0; c < numOutputChannels; ++c)
            outputs[c][i] *= factor;
    }
}

void GainProcessor::setGainDecibels (float decibels)
{
    // -100 dB and below is silence; so is a value that is not a number.
    const auto target = decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    gain.setTargetValue (target);
}

} // namespace ZEK
