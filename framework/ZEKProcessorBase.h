// The base of every processing node: prepare/process/reset, the host tempo and
// an on/off switch that never clicks. While the node's fade gain moves, the
// output is a linear crossfade between the block the node was given (dry) and
// what its processing made of that block (wet).
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace juce
{

/**
    Base class of the engine's processing nodes.

    A node is prepared with a sample rate and a largest block size, then run once
    per block through the non-virtual crossfading process(). Subclasses override
    processBlock() (channel arrays) and, where they are driven through audio
    blocks, processContext(); a per-sample node may override processSample() alone.

    Switching with setEnabled() fades linearly over floor(fade time x sample rate)
    steps of the fade gain (440 steps at 44.1 kHz, 479 at 48 kHz for 10 ms); a
    faded block advances the gain by one step more than it has samples. When a
    fade to off ends, fadeOutFinished() is called once, in that block.

    Threads: prepare() and reset() run on the host's thread while no audio runs;
    everything else runs on the audio thread. Values set on other threads reach a
    node through the engine's lock-free hand-over queue, which the owner of the
    chain drains at the start of each block, so a node's members are only ever
    written by one thread at a time. The crossfade's work buffers are sized at
    construction and in prepare(); process() never allocates. A faded block with
    more channels than the buffers were sized for is crossfaded whole, in
    shorter slices.
*/
class ZEKProcessorBase
{
public:
    using FadeGain = SmoothedValue<float, ValueSmoothingTypes::Linear>;

    ZEKProcessorBase();
    virtual ~ZEKProcessorBase();

    /** Prepares for the given sample rate (Hz) and largest block (samples); ends any fade at its target. */
    virtual void prepare (double newSampleRate, int newBlockSize);
    /** Calls prepare (double, int) with the ProcessSpec's sample rate and maximum block size. */
    virtual void prepare (const dsp::ProcessSpec& spec);
    /** Stores the largest block size (samples). */
    virtual void setBlockSize (int newBlockSize);
    /** Clears the node's processing state; the base has none. */
    virtual void reset();
    /** The crossfading process on an audio block, around processContext(). */
    virtual void process (const dsp::ProcessContextReplacing<float>& context);
    /** Host tempo in beats per minute; exactly 0 is ignored. */
    virtual void setBpm (double newBpm);
    /** Sets the on/off flag alone; the fade gain is not touched. */
    virtual void setEnabledWithoutFade (bool shouldBeEnabled);
    /** Switches the node on or off with a linear fade. */
    virtual void setEnabled (bool shouldBeEnabled);
    /** Hook the owner may call after process() while the node is enabled; empty here. */
    virtual void afterProcess (float* const* inputs, float* const* outputs, int numSamples,
                               int numInputChannels, int numOutputChannels);

    /** The crossfading entry: runs processBlock(), crossfaded with the inputs while the fade gain moves.
        inputs must hold at least numOutputChannels channels; inputs and outputs may be the same arrays. */
    void process (const float* const* inputs, float* const* outputs, int numSamples,
                  int numInputChannels, int numOutputChannels);

    /** The processing body for the audio-block form; empty here. */
    virtual void processContext (const dsp::ProcessContextReplacing<float>& context);
    /** The processing body for channel arrays; the base runs processSamples() on the outputs. */
    virtual void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                               int numInputChannels, int numOutputChannels);
    /** Runs processSample() on every sample of the first numOutputChannels channels, in place. */
    virtual void processSamples (float* const* channels, int numSamples, int numInputChannels, int numOutputChannels);
    /** Processes one sample of the given channel in place; empty here. */
    virtual void processSample (float& sample, int channel);
    /** Called once when a fade to off has ended; empty here. */
    virtual void fadeOutFinished();

    //==============================================================================
    bool isPrepared() const noexcept                { return prepared; }
    double getSampleRate() const noexcept           { return sampleRate; }
    double getInverseSampleRate() const noexcept    { return inverseSampleRate; }
    int getBlockSize() const noexcept               { return blockSize; }
    bool isEnabled() const noexcept                 { return enabled; }
    double getBpm() const noexcept                  { return bpm; }
    float getFadeInSeconds() const noexcept         { return fadeInSeconds; }
    float getFadeOutSeconds() const noexcept        { return fadeOutSeconds; }
    /** Fade lengths (seconds) used from the next prepare() or setEnabled() on. */
    void setFadeSeconds (float fadeIn, float fadeOut) noexcept { fadeInSeconds = fadeIn; fadeOutSeconds = fadeOut; }
    /** The fade gain: the wet share of the output (1 = processed, 0 = dry). */
    const FadeGain& getFadeGain() const noexcept    { return fadeGain; }
    /** True while an on/off fade is running. */
    bool isFading() const noexcept                  { return fadeGain.isSmoothing(); }

protected:
    bool prepared = false;
    double sampleRate = 44100.0;
    double inverseSampleRate = 1.0 / 44100.0;
    int blockSize = 64;
    bool enabled = true;
    double bpm = 120.0;
    float fadeInSeconds = 0.01f;
    float fadeOutSeconds = 0.01f;
    FadeGain fadeGain { 1.0f };

private:
    template <typename ReadChannel, typename WriteChannel, typename ProcessWet>
    void crossfade (ReadChannel&& input, WriteChannel&& output, int numSamples, int numChannels, ProcessWet&& processWet);
    void allocateWorkBuffers();

    // The crossfade's work memory (dry and wet copies): workChannels channels of
    // workSamples samples each, sized at construction and in prepare(). A block with
    // more channels shares the same memory out among all its channels.
    static constexpr int maxGroupChannels = 32;
    HeapBlock<float> dryPool, wetPool;
    size_t poolCapacity = 0;
    int workChannels = 2;
    int workSamples = 0;

    JUCE_LEAK_DETECTOR (ZEKProcessorBase)
};

} // namespace juce
