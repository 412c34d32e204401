// The reverb mode (matrix or shimmer reverb). This version holds the mode's
// controls and its wet/dry mixer and passes audio through unchanged.
#pragma once

#include "../framework/MixProcessor.h"
#include "../framework/ZEKProcessorBase.h"
#include "PerSampleParameterBuffer.h"

/** Reverb mode node; the chain sets its mixer's target, the routing its engine controls. */
class MoonModeProcessor : public juce::ZEKProcessorBase
{
public:
    MoonModeProcessor();
    ~MoonModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares the node and its mixer for the spec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Engine: 0 matrix reverb, 1 shimmer. */
    void setMode (int newMode);
    /** Hall size, percent. */
    void setHallSize (float percent);
    /** Shimmer size, percent. */
    void setShimmerSize (float percent);

    int mode = 0;
    PerSampleParameterBuffer hallModDepthBuffer { 0.5f };
    PerSampleParameterBuffer hallDampingBuffer { 0.0f };
    PerSampleParameterBuffer hallDecayBuffer { 0.46f };
    PerSampleParameterBuffer shimmerDecayBuffer { 0.46f };
    float shimmerPitch = 0.0f;      // semitones
    float shimmerBrightness = 0.5f; // 0..1
    PerSampleParameterBuffer reverbLowPassCutoffBuffer { 20000.0f };
    PerSampleParameterBuffer reverbHighPassCutoffBuffer { 16.0f };
    ZEK::MixProcessor mixProcessor;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> hallSizeSmoother { 0.6f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shimmerSizeSmoother { 6.0f };
};
