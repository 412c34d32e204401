// A dry/wet blend node: mixes the block it is given (dry, the inputs) with what
// its owner already put in the outputs (wet), by a mix that glides linearly.
#pragma once

#include "ZEKProcessorBase.h"

namespace ZEK
{

/**
    Blends inputs (dry) and outputs (wet): output = (1 - m) x input + m x output,
    with m the next value of `mix` for every sample. The owner sets the target of
    `mix` directly (0 = fully dry, 1 = fully wet). prepare (spec) sets a 50 ms
    ramp; a node prepared only through prepare (rate, block size) has no ramp, so
    every new target takes effect at once.
*/
class MixProcessor : public juce::ZEKProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using juce::ZEKProcessorBase::prepare;

    MixProcessor();
    ~MixProcessor() override;

    /** The base preparation, then the mix ramp set to floor(0.05 x rate) steps (2205 at 44.1 kHz). */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** output[c][i] = (1 - m) x input[c][i] + m x output[c][i], one mix step per sample. */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;

    /** True when process() would blend every sample of the next block with the same mix
        (the node is on, not fading, and the mix is not gliding); the mix is then
        mix.getTargetValue(), and an owner may run the blend itself, sample by sample, as
        output = (1 - m) x input + m x output. */
    bool isSteady() const noexcept { return isEnabled() && ! isFading() && ! mix.isSmoothing(); }

    /** Wet share of the blend, 0..1; the owner sets its target. Starts at 1 (fully wet). */
    Ramp mix { 1.0f };

    JUCE_LEAK_DETECTOR (MixProcessor)
};

} // namespace ZEK
