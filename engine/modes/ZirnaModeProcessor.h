// The wow/flutter mode: a tape-style pitch wobble made of two modulated short
// delays in series, a slow one (wow) and a fast one (flutter). A blend control
// shares one overall depth between the two stages; the right channel's
// oscillators can run phase-shifted against the left ones. Setters run on the
// audio thread between blocks (the chain's owner hands parameter changes over).
#pragma once

#include "engine/blocks/PerSampleParameterBuffer.h"
#include "engine/effects/WowFlutterEngine.h"
#include "framework/ZEKProcessorBase.h"


class ZirnaModeProcessor : public juce::ZEKProcessorBase
{
public:
    /** Longest slice the stages handle at once; longer blocks are processed in slices. */
    static constexpr int maxSliceSamples = WowFlutterEngine::maxBlockSamples;

    ZirnaModeProcessor();
    ~ZirnaModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares both stages and the depth and stereo glides for the ProcessSpec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** At the end of a fade-out: silences both stages' lines, so a re-enabled mode starts
        from silence. Constant time; the oscillators, glides and settings stay. */
    void fadeOutFinished() override;

    /** Processes the block's output channels in place (both stages in series). */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;

    /** Right oscillators' phase offset in percent (0..100; 100 = half a cycle); glides over 10 ms. */
    void setModStereo (float percent);

    /** Share of the depth between wow and flutter, percent (0 = wow only, 50 = both full,
        100 = flutter only). */
    void setBlend (float percent);

    /** Sets the wow and flutter depth glides' targets from depth and the blend weights. */
    void updateDepths();

    /** Overall depth, 0..1.15, written by the chain before it calls updateDepths(). */
    float depth = 0.0f;
    /** Share of the depth given to the wow stage and to the flutter stage (0..1). */
    float wowWeight = 1.0f;
    float flutterWeight = 1.0f;

    PerSampleParameterBuffer baseDelay { 0.003f };  // seconds, constant
    // Per-sample glide values of the slice being processed.
    float wowDepthBuffer[maxSliceSamples] {};       // wow depth
    float flutterDepthBuffer[maxSliceSamples] {};   // flutter depth
    float stereoBuffer[maxSliceSamples] {};         // right oscillators' phase offset, cycles
    PerSampleParameterBuffer wowRate { 1.5f };      // wow oscillator frequency, Hz
    PerSampleParameterBuffer flutterRate { 7.0f };  // flutter oscillator frequency, Hz

    WowFlutterEngine wowEngine;
    WowFlutterEngine flutterEngine;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> wowDepthRamp;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> flutterDepthRamp;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> stereoRamp;

private:
    void processSlice (float* const* channels, int numSamples, int numChannels) noexcept;

    juce::AudioBuffer<float> workBuffer;   // two channels x maxSliceSamples, sized in prepare

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZirnaModeProcessor)
};
