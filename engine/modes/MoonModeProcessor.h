// The reverb mode ("Moon"): a matrix reverb or a shimmer reverb, then the
// reverb's own high-pass and low-pass filters and its dry/wet mixer.
#pragma once

#include "engine/effects/MatrixVerbEngine.h"
#include "engine/blocks/PerSampleParameterBuffer.h"
#include "engine/effects/ShimmerReverb.h"
#include "engine/blocks/StateVariableFilter.h"
#include "framework/MixProcessor.h"
#include "framework/ZEKProcessorBase.h"

/**
    The last effect mode of the chain. `mode` picks the engine: 0 "Matrix Verb"
    (followed by a +5 dB gain), 1 "Shimmer"; any other value runs neither. The
    block then passes the reverb's cutoff filters and `mixProcessor`, which blends
    the block as it entered the mode (dry) with the reverb (wet); the chain sets
    the mixer's target to the reverb amount.

    Threads: the setters and the direct writes of the routing are made on the
    audio thread between blocks (the chain's hand-over queue delivers them there).
    Nothing here allocates after prepare(): a mode switch and the end of a
    fade-out silence both reverbs in constant time. Blocks of any length are
    processed in slices of at most maxSliceSize samples.
*/
class MoonModeProcessor : public juce::ZEKProcessorBase
{
public:
    using juce::ZEKProcessorBase::prepare;

    /** Longest slice processed at once: the engines' block buffers hold this many samples. */
    static constexpr int maxSliceSize = 16384;

    MoonModeProcessor();
    ~MoonModeProcessor() override;

    /** Prepares the node, allocates both engines for the given sample rate, and sets the filters,
        the mixer and the size glides (50 ms hall, 100 ms shimmer). Not for the audio thread. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Runs the selected reverb on the block in place (inputs and outputs are the same arrays),
        then the filters and the dry/wet mix. Uses the first one or two output channels. */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;

    /** Silences both reverbs when a fade-out has ended; filters, glides, mixer and LFO keep their state. */
    void fadeOutFinished() override;

    /** Selects the engine (0 matrix, 1 shimmer) and silences both reverbs and the reverb filters. */
    void setMode (int newMode);
    /** Hall size in percent (0..100); glides over 50 ms. */
    void setHallSize (float percent);
    /** Shimmer size in percent (0..100, 0..10 for the engine); glides over 100 ms. */
    void setShimmerSize (float percent);

    int mode = 0;
    float preDelay = 0.0f;
    /** Per-sample sizes of the current slice, from the glides. */
    float shimmerSizeBuffer[maxSliceSize] {};
    float hallSizeBuffer[maxSliceSize] {};
    PerSampleParameterBuffer hallModDepthBuffer { 0.5f };
    PerSampleParameterBuffer hallDampingBuffer { 0.0f };
    PerSampleParameterBuffer hallDecayBuffer { 0.46f };
    PerSampleParameterBuffer hallLfoRateBuffer { 1.0f };
    PerSampleParameterBuffer shimmerDecayBuffer { 0.46f };
    PerSampleParameterBuffer shimmerLfoRateBuffer { 0.5f };
    PerSampleParameterBuffer shimmerLfoDepthBuffer { 0.25f };
    /** Semitones (-12..12); a non-finite value is ignored. */
    float shimmerPitch = 0.0f;
    /** 0..1; a non-finite value is ignored. */
    float shimmerBrightness = 0.5f;
    MatrixVerbEngine matrixEngine;
    ShimmerReverb shimmerReverb;
    PerSampleParameterBuffer reverbLowPassCutoffBuffer { 20000.0f };
    PerSampleParameterBuffer reverbLowPassResonanceBuffer { 0.0f };
    PerSampleParameterBuffer reverbHighPassCutoffBuffer { 16.0f };
    PerSampleParameterBuffer reverbHighPassResonanceBuffer { 0.0f };
    StateVariableFilter reverbLowPassFilters[2];
    StateVariableFilter reverbHighPassFilters[2];
    ZEK::MixProcessor mixProcessor;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> hallSizeSmoother { 0.6f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> shimmerSizeSmoother { 6.0f };

private:
    void processSlice (float* const* block, int numSamples, int numChannels);
    void silenceReverbs() noexcept;

    float dryScratch[2][maxSliceSize] {};
    float appliedShimmerPitch = 0.0f;
    float appliedShimmerBrightness = 0.5f;

    JUCE_DECLARE_NON_COPYABLE (MoonModeProcessor)
};
