// A gain node: multiplies every channel by a gain set in decibels, which glides
// linearly to each new value (10 ms).
#pragma once

#include "ZEKProcessorBase.h"

namespace ZEK
{

/**
    Applies a gain set in decibels, smoothed linearly over smoothingSeconds.
    -100 dB and below, and a value that is not a number, mean silence.
    Runs in place on the outputs; the inputs are not read.
*/
class GainProcessor : public juce::ZEKProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** 0 dB, not moving. */
    GainProcessor();
    ~GainProcessor() override;

    /** Prepares the node and sets the gain's ramp to floor(smoothingSeconds x rate) steps. */
    void prepare (double newSampleRate, int newBlockSize) override;
    /** prepare (rate, block size) from the ProcessSpec, then the ramp length again. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Multiplies sample i of every output channel by the gain's i-th next value. */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;

    /** New gain target in decibels; -100 and below, and NaN, give silence. */
    void setGainDecibels (float decibels);

    /** True when process() would multiply every sample of the next block by the same factor
        (the node is on, not fading, and the gain is not gliding); the factor is then
        steadyFactor(). */
    bool isSteady() const noexcept { return isEnabled() && ! isFading() && ! gain.isSmoothing(); }

    /** The factor every sample is multiplied by while the gain is at rest. */
    float steadyFactor() const noexcept { return (gain.getTargetValue() - 1.0f) * amount + 1.0f; }

    /** The linear gain factor and its ramp. */
    const Ramp& getGain() const noexcept { return gain; }

protected:
    float smoothingSeconds = 0.01f;
    float amount = 1.0f;
    Ramp gain { 1.0f };

    JUCE_LEAK_DETECTOR (GainProcessor)
};

} // namespace ZEK
