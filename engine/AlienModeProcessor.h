// The modulation mode (chorus, phaser, flanger). This version holds the mode's
// controls and passes audio through unchanged.
#pragma once

#include "../framework/MixProcessor.h"
#include "../framework/ZEKProcessorBase.h"
#include "PerSampleParameterBuffer.h"

/** Modulation mode node; the chain sets the amount and the routing the sub-mode, rates and widths. */
class AlienModeProcessor : public juce::ZEKProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    AlienModeProcessor();
    ~AlienModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares the node, its mixers and its ramps for the spec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Modulation amount already scaled by the magnitude, 0..100. */
    void setModulationAmount (float value);
    /** Sub-mode: 0 chorus, 1 phaser, 2 flanger. */
    void setMode (int newMode);
    /** Stereo widths, percent. */
    void setChorusStereo (float percent);
    void setPhaserStereo (float percent);
    void setFlangerStereo (float percent);
    /** Phaser dry/wet, percent. */
    void setPhaserMix (float percent);

    int currentMode = 0;
    int targetMode = 0;
    int requestedMode = 0;
    PerSampleParameterBuffer chorusFeedback { 0.0f };  // 0..0.85
    PerSampleParameterBuffer chorusRate { 1.5f };      // Hz
    PerSampleParameterBuffer phaserFrequency { 1.5f }; // Hz, -20..20
    PerSampleParameterBuffer flangerFeedback { 0.0f }; // -0.9..0.9
    PerSampleParameterBuffer flangerRate { 1.5f };     // Hz
    ZEK::MixProcessor phaserMix;
    Ramp amount, chorusStereo, phaserStereo, flangerStereo;
};
