// The modulation mode: chorus, phaser (a feedback frequency shifter added to its
// input) and flanger. One sub-mode runs at a time; a change of sub-mode
// crossfades the old and the new one over half a second. One modulation amount
// drives all three. Setters run on the audio thread between blocks (the
// chain's owner hands parameter changes over).
#pragma once

#include "engine/effects/ChorusEngine.h"
#include "engine/effects/FlangerEngine.h"
#include "engine/effects/FrequencyShifter.h"
#include "engine/blocks/FusedOutputStage.h"
#include "engine/blocks/PerSampleParameterBuffer.h"
#include "framework/MixProcessor.h"
#include "framework/ZEKProcessorBase.h"


class AlienModeProcessor : public juce::ZEKProcessorBase
{
public:
    /** Sub-modes, in the order of the "Mod FX - Mode" choice. */
    enum SubMode { chorusMode = 0, phaserMode = 1, flangerMode = 2 };

    /** Longest slice the engines handle at once; longer blocks are processed in slices. */
    static constexpr int maxSliceSamples = ChorusEngine::maxBlockSamples;

    AlienModeProcessor();
    ~AlienModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares the three engines, the mix nodes and the glides for the ProcessSpec's rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** At the end of a fade-out: silences the three engines (delay lines, shifter states,
        feedback memories), so a re-enabled mode starts from silence. Constant time; the
        oscillators, glides, sub-mode state and settings stay. */
    void fadeOutFinished() override;

    /** Runs the current sub-mode (or the sub-mode crossfade) in place on the output channels. */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;

    /** Modulation amount, 0..100, already scaled by the magnitude factor; glides over 10 ms. */
    void setModulationAmount (float value);
    /** Asks for sub-mode 0 (chorus), 1 (phaser) or 2 (flanger), reached with a 0.5 s crossfade
        (the first change after construction switches at once). A request during a running
        crossfade waits for its end; the last one wins. */
    void setMode (int mode);
    /** Stereo widths in percent (0..100; 100 = the largest phase offset of the right side). */
    void setChorusStereo (float percent);
    void setPhaserStereo (float percent);
    void setFlangerStereo (float percent);
    /** Dry/wet of the phaser in percent (0 = dry, 100 = fully shifted). */
    void setPhaserMix (float percent);

    // Sub-mode state.
    int currentMode = chorusMode;    // sub-mode now running
    int targetMode = chorusMode;     // sub-mode being faded in
    int requestedMode = chorusMode;  // last sub-mode asked for

    // Parameter buffers; the *AmountBuffer and *StereoBuffer arrays hold the per-sample
    // glide values of the slice being processed.
    PerSampleParameterBuffer chorusBaseDelay { 0.005f };    // seconds, constant
    PerSampleParameterBuffer chorusFeedback { 0.0f };       // 0..0.85
    PerSampleParameterBuffer chorusRate { 1.5f };           // Hz
    float chorusAmountBuffer[maxSliceSamples] {};           // 0..1
    float chorusStereoBuffer[maxSliceSamples] {};           // 0..0.5
    PerSampleParameterBuffer phaserFrequency { 1.5f };      // shift frequency, Hz (-20..20)
    float phaserAmountBuffer[maxSliceSamples] {};
    float phaserStereoBuffer[maxSliceSamples] {};
    PerSampleParameterBuffer flangerBaseDelay { 0.0001f };  // seconds, constant
    PerSampleParameterBuffer flangerFeedback { 0.0f };      // -0.9..0.9
    PerSampleParameterBuffer flangerRate { 1.5f };          // Hz
    float flangerAmountBuffer[maxSliceSamples] {};
    float flangerStereoBuffer[maxSliceSamples] {};

    ChorusEngine chorus;
    FrequencyShifter phaserLeft, phaserRight;
    FlangerEngine flanger;
    ZEK::MixProcessor phaserMix;   // dry/wet of the phaser
    ZEK::MixProcessor flangerMix;  // half dry, half flanged; never changed

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> amount;         // 0..1
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> chorusStereo;   // 0..0.5
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> phaserStereo;   // 0..0.5
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> flangerStereo;  // 0..0.5
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> modeFade { 1.0f }; // crossfade position

   #if ZIRNA_SVF_SSE2
    /** The chain's output stage while the chain runs a slice with it open (else nullptr):
        the flanger, running alone and at rest, passes each finished sample on to it. */
    FusedOutputStage* outputStage = nullptr;
   #endif

private:
    void processSlice (float* const* channels, int numSamples, int numChannels) noexcept;
    void runSubMode (int mode, float* const* channels, int numSamples, int numChannels) noexcept;
    void runChorus (float* const* channels, int numSamples, int numChannels) noexcept;
    void runPhaser (float* const* channels, int numSamples, int numChannels) noexcept;
    void runFlanger (float* const* channels, int numSamples, int numChannels) noexcept;

    // Work buffers, two channels x maxSliceSamples each, sized at construction.
    juce::AudioBuffer<float> subModeBuffer;   // scratch of one sub-mode run
    juce::AudioBuffer<float> newModeBuffer;   // crossfade: the sub-mode fading in
    juce::AudioBuffer<float> oldModeBuffer;   // crossfade: the sub-mode fading out
    juce::AudioBuffer<float> fadeMixBuffer;   // crossfade: the blend of the two

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlienModeProcessor)
};
