// The product's whole signal path as one processing node: dry copy, input gain
// and meter, cutoff filters before or after the four effect modes, dry/wet mix,
// output gain and meter. Also turns the mode amounts and the global magnitude
// into the modes' depths and wet levels.
#pragma once

#include "framework/GainProcessor.h"
#include "framework/MixProcessor.h"
#include "framework/ZEKProcessorBase.h"
#include "engine/modes/AlienModeProcessor.h"
#include "engine/blocks/FusedOutputStage.h"
#include "engine/modes/MoonModeProcessor.h"
#include "engine/blocks/PerSampleParameterBuffer.h"
#include "engine/modes/StarsModeProcessor.h"
#include "engine/blocks/StateVariableFilter.h"
#include "engine/modes/ZirnaModeProcessor.h"

/**
    The effect chain. Its own on/off switch is the product's power switch.

    Runs in place on one to two channels. Every member is written on the audio
    thread only (the product processor hands parameter changes over at the start
    of a block); the dry copy is sized in prepare(), so processing never allocates.
    Blocks longer than the prepared block size are processed in slices of it.
*/
class ZirnaProcessor : public juce::ZEKProcessorBase
{
public:
    ZirnaProcessor();
    ~ZirnaProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares the chain, its nodes, modes and filters; sizes the dry copy for the ProcessSpec's channels and block. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Resets the mix node and the four modes. */
    void reset() override;
    /** Host tempo (beats per minute) for the chain and its modes; 0 keeps the chain's tempo. */
    void setBpm (double newBpm) override;
    /** At the end of the power fade-out: every mode is silenced as at the end of its own
        fade-out, and the delay, reverb and cutoff filters forget their state, so switching
        the power on again starts from silence instead of resuming the frozen tails.
        Constant time. */
    void fadeOutFinished() override;
    /** Runs the chain in place on the output channels (one or two). */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;

    /** Global magnitude, percent 0..100: rescales every mode's depth or wet level. */
    void setMagnitude (float percent);
    /** Wow/flutter depth, percent 0..100. */
    void setWowFlutterAmount (float percent);
    /** Delay wet level, percent 0..100. */
    void setDelayAmount (float percent);
    /** Reverb wet level, percent 0..100. */
    void setReverbAmount (float percent);

    ZirnaModeProcessor zirnaMode;
    AlienModeProcessor alienMode;
    MoonModeProcessor moonMode;
    StarsModeProcessor starsMode;
    ZEK::GainProcessor inputGain;
    ZEK::GainProcessor outputGain;
    ZEK::MixProcessor dryWetMix;
    StateVariableFilter highPassLeft, highPassRight, lowPassLeft, lowPassRight;
    float magnitudeFactor = 1.0f; // magnitude / 100
    int filterMode = 1;           // 0 filters before the modes ("Pre"), 1 after them ("Post")
    float wowFlutterAmount = 0.0f;
    float modFxAmount = 0.0f;
    float reverbAmount = 0.0f;
    float delayAmount = 0.0f;
    PerSampleParameterBuffer lowPassCutoff { 20000.0f }; // Hz
    PerSampleParameterBuffer highPassCutoff { 16.0f };   // Hz
    /** When true, the last mode that runs may feed the output stage sample by sample (see
        FusedOutputStage); false runs the output stage as a pass of its own. The output is
        the same either way, bit for bit. */
    bool fuseOutputStage = true;
    float inputPeak = 0.0f;  // largest absolute sample of channel 0 after the input gain, last block
    float outputPeak = 0.0f; // largest absolute sample of channel 0 after the output gain, last block

private:
    void processSlice (float* const* channels, int numSamples, int numInputChannels, int numChannels);
    void filterStage (float* const* channels, int numSamples, int numChannels);

    juce::AudioBuffer<float> dryBuffer; // the block as it entered the chain
   #if ZIRNA_SVF_SSE2
    FusedOutputStage fusedOutput;        // the output stage, while the last mode feeds it
   #endif

    JUCE_DECLARE_NON_COPYABLE (ZirnaProcessor)
};
