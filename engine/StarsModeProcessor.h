// The delay mode (tape or granular delay). This version holds the mode's
// controls and its wet/dry mixer and passes audio through unchanged.
#pragma once

#include "../framework/MixProcessor.h"
#include "../framework/ZEKProcessorBase.h"
#include "PerSampleParameterBuffer.h"

/** Delay mode node; the chain sets its mixer's target, the routing its engine controls. */
class StarsModeProcessor : public juce::ZEKProcessorBase
{
public:
    StarsModeProcessor();
    ~StarsModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares the node and its mixer for the spec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the delay state; runs after a fade-out and when the engine changes. */
    void fadeOutFinished() override;

    /** Delay time in seconds (ignored while synced). */
    void setTapeDelayTime (float seconds);
    /** Note index 0..18 used while synced. */
    void setTapeDelayNote (int index);
    /** Right line offset in seconds. */
    void setTapeDelayStereoOffset (float seconds);
    /** Grain size in milliseconds. */
    void setGrainSize (float milliseconds);

    int mode = 0; // 0 tape, 1 granular
    PerSampleParameterBuffer tapeFeedbackBuffer { 0.5f };
    PerSampleParameterBuffer tapeDampingBuffer { 0.0f };
    PerSampleParameterBuffer tapeTimeBuffer { 0.3f };
    float delayTime = 0.3f;
    float stereoOffset = 0.0f;
    int noteIndex = 0;
    int pingPongMode = 0;
    bool sync = false;
    bool reverse = false;
    float grainCount = 30.0f;
    PerSampleParameterBuffer grainDetuneBuffer { 0.0f };
    PerSampleParameterBuffer grainFeedbackBuffer { 0.5f };
    PerSampleParameterBuffer delayLowPassCutoffBuffer { 20000.0f };
    PerSampleParameterBuffer delayHighPassCutoffBuffer { 16.0f };
    ZEK::MixProcessor mixProcessor;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> grainSizeSmoother { 0.5f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rightTimeSmoother { 0.3f };
};
