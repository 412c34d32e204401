// The wow/flutter mode: a tape-style pitch wobble. This version holds the
// mode's controls and passes audio through unchanged.
#pragma once

#include "../framework/ZEKProcessorBase.h"
#include "PerSampleParameterBuffer.h"

/** Wow/flutter mode node; the chain sets `depth` and the routing the rates and setters. */
class ZirnaModeProcessor : public juce::ZEKProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    ZirnaModeProcessor();
    ~ZirnaModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares the node and its 10 ms ramps for the spec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Stereo offset of the right oscillators, percent 0..100. */
    void setModStereo (float percent);
    /** Share of the depth between wow (0) and flutter (100), percent. */
    void setBlend (float percent);
    /** Retargets the two stage depths from `depth` and the blend weights. */
    void updateDepths();

    float depth = 0.0f;           // overall depth, 0..1.15
    float wowWeight = 1.0f;
    float flutterWeight = 1.0f;
    PerSampleParameterBuffer wowRate { 1.5f };   // Hz
    PerSampleParameterBuffer flutterRate { 7.0f }; // Hz
    Ramp wowDepthRamp, flutterDepthRamp, stereoRamp;
};
