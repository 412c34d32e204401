// The delay mode: a tape delay (two lines with feedback, damping, ping-pong and a
// twice-oversampled saturator) or a granular delay, then the delay's own cutoff
// filters and its dry/wet mixer.
#pragma once

#include "engine/blocks/FusedOutputStage.h"
#include "engine/effects/GranularDelayEngine.h"
#include "engine/blocks/PerSampleParameterBuffer.h"
#include "engine/blocks/StateVariableFilter.h"
#include "engine/effects/TapeDelayEngine.h"
#include "engine/effects/TapeSaturator.h"
#include "framework/MixProcessor.h"
#include "framework/ZEKProcessorBase.h"

#include <array>

/**
    The third effect mode of the chain. `mode` 0 runs the tape delay, 1 the granular
    delay; whichever ran, the block then passes the delay high-pass and low-pass and
    `mixProcessor`, which blends it with the block as it entered the mode.

    Threads: everything runs on the audio thread (parameter changes reach it through
    the engine's hand-over queue). Nothing allocates outside prepare(); blocks of any
    length are processed in slices of `sliceSize` samples.
*/
class StarsModeProcessor : public juce::ZEKProcessorBase
{
public:
    /** Samples processed in one pass; longer blocks are sliced. */
    static constexpr int sliceSize = 16384;
    /** Number of synced note values ("1/64T" .. "1 Bar"). */
    static constexpr int numNotes = 19;

    StarsModeProcessor();
    ~StarsModeProcessor() override;

    using juce::ZEKProcessorBase::prepare;
    /** Prepares filters, saturators, tape lines (16 s each), granular engines, the mixer
        and the two smoothers (10 ms) for the given sample rate. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** Clears the saturators' filter states. */
    void reset() override;
    /** Host tempo (bpm); exactly 0 and values that are not finite are ignored. With
        sync on, a new tempo recomputes the delay time from the note. */
    void setBpm (double newBpm) override;
    /** Runs the delay in place on one or two channels. */
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int numInputChannels, int numOutputChannels) override;
    /** Silences both engines (after a fade-out, and when `mode` changes). */
    void fadeOutFinished() override;

    /** Free delay time in seconds, used while sync is off; limited to 0.001..16 s.
        A value that is not finite is ignored. */
    void setTapeDelayTime (float seconds);
    /** Synced note value, an index 0..18 ("1/64T" .. "1 Bar"); applied while sync is on. */
    void setTapeDelayNote (int index);
    /** Extra delay of the right line in seconds; exactly 0.03 s switches to ping-pong.
        A value that is not finite is ignored. */
    void setTapeDelayStereoOffset (float seconds);
    /** Grain size in milliseconds, 50..250 (shortest to longest grains), smoothed over 10 ms.
        A value that is not finite is ignored. */
    void setGrainSize (float milliseconds);

    /** Length in seconds of note `index` at `tempo` bpm, before limiting; 0 outside 0..18. */
    static double noteSeconds (int index, double tempo) noexcept;

    //==============================================================================
    using SampleArray = std::array<float, PerSampleParameterBuffer::capacity>;

    int mode = 0;                                               // 0 tape, 1 granular
    PerSampleParameterBuffer tapeLowPassCutoffBuffer { 15000.0f };
    PerSampleParameterBuffer tapeLowPassResonanceBuffer { 0.25f };
    PerSampleParameterBuffer tapeHighPassCutoffBuffer { 340.0f };
    PerSampleParameterBuffer tapeHighPassResonanceBuffer { 0.0f };
    PerSampleParameterBuffer driveBuffer { 0.0f };
   #if ZIRNA_SVF_SSE2
    /** The chain's output stage while the chain runs a slice with it open (else nullptr):
        the tape delay, with its blend at rest, passes each finished sample on to it. */
    FusedOutputStage* outputStage = nullptr;
   #endif
    PerSampleParameterBuffer tapeFeedbackBuffer { 0.5f };       // 0..1
    PerSampleParameterBuffer tapeDampingBuffer { 0.0f };        // -1..1
    PerSampleParameterBuffer tapeTimeBuffer { 0.3f };           // seconds, the time in use
    SampleArray tapeTimeRightBuffer {};                         // seconds, per sample from rightTimeSmoother
    float delayTime = 0.3f;                                     // seconds, last value a time setter stored
    float stereoOffset = 0.0f;                                  // seconds
    int noteIndex = 0;
    int pingPongMode = 0;
    bool sync = false;
    bool reverse = false;
    float grainCount = 30.0f;
    SampleArray grainSizeBuffer {};                             // 0..1, per sample from grainSizeSmoother
    PerSampleParameterBuffer grainDetuneBuffer { 0.0f };        // 0..1
    PerSampleParameterBuffer grainFeedbackBuffer { 0.5f };      // 0..1
    PerSampleParameterBuffer delayLowPassCutoffBuffer { 20000.0f };
    PerSampleParameterBuffer delayLowPassResonanceBuffer { 0.0f };
    PerSampleParameterBuffer delayHighPassCutoffBuffer { 16.0f };
    PerSampleParameterBuffer delayHighPassResonanceBuffer { 0.0f };
    StateVariableFilter tapeLowPassFilters[2];
    StateVariableFilter tapeHighPassFilters[2];
    StateVariableFilter delayLowPassFilters[2];
    StateVariableFilter delayHighPassFilters[2];
    TapeDelayEngine tapeEngine;
    TapeSaturator saturators[2];
    GranularDelayEngine granularEngines[2];                    // left, right (own grain seeds)
    ZEK::MixProcessor mixProcessor;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> grainSizeSmoother { 0.5f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rightTimeSmoother { 0.3f };

private:
    void processSlice (float* const* channels, int numSamples, int numChannels) noexcept;
    // Takes seconds, limited to the tape's range, as the delay time in use (the time
    // ramp filled with it) and applies the stereo offset to it again.
    void useTapeTime (float seconds);

    // The 12 dB cut of the wet signal in both engines.
    const float wetCut;
    // The grain count last seen as a finite number, truncated and limited.
    int grainsInUse = 30;
    // Scratch channels of one slice: the dry copy and the engines' output.
    float dryScratch[2][sliceSize] {};
    float engineScratch[2][sliceSize] {};

    JUCE_DECLARE_NON_COPYABLE (StarsModeProcessor)
};
