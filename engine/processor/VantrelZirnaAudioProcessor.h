// The product's audio processor: what the plug-in wrappers create for every
// instance. Creates the 55 parameters, routes their changes into the effect
// chain, runs the chain on a two-channel work buffer, passes it the host tempo,
// keeps the meter levels and loads the initial factory preset.
#pragma once

#include "framework/ZEKAudioProcessorBase.h"
#include "engine/processor/ParamIds.h"
#include "engine/processor/ZirnaProcessor.h"

#include <boost/lockfree/queue.hpp>

#include <array>
#include <atomic>

class VantrelZirnaAudioProcessor : public ZEKAudioProcessorBase,
                                   public juce::ChangeBroadcaster
{
public:
    VantrelZirnaAudioProcessor();
    ~VantrelZirnaAudioProcessor() override;

    /** Prepares the chain for two channels at the given rate (Hz) and largest block. A rate
        that runsAt() refuses prepares nothing (and allocates nothing): the processor then
        outputs silence until it is prepared at a rate it runs at. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    juce::String getPresetTag() override;

    /** Creates the 55 parameters in host order, sets the state type and listens to every parameter. */
    void createParameters();

    /** Routes one parameter change (value in the parameter's own units) to the chain.
        Runs on any thread: marks the preset as changed, switches a mode on or off when
        its amount moves (through the host; not while a state restore or preset load
        replaces the parameters, see isReplacingState()), and hands the change to the audio thread,
        which applies it at the start of its next block, in arrival order. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Lowest and highest sample rates (Hz) the processor runs at. The delay and reverb
        lines hold seconds of audio, so their memory grows with the rate (about 300 bytes
        per hertz of rate, 235 MB at 768 kHz, the highest rate audio interfaces offer);
        below 1 kHz nothing is left of the audio band. */
    static constexpr double lowestSampleRate = 1000.0;
    static constexpr double highestSampleRate = 768000.0;

    /** True for a rate from lowestSampleRate to highestSampleRate; false for any other,
        and for one that is not a number. */
    static bool runsAt (double rate) noexcept
    {
        return rate >= lowestSampleRate && rate <= highestSampleRate;
    }

    /** Largest number of samples the chain is given at once; longer host blocks are sliced. */
    static constexpr int maxSliceSamples = 16384;

    /** Room for parameter changes between two blocks; on overflow every value that differs
        from the one the chain last took is applied again. */
    static constexpr int changeQueueCapacity = 4096;

    /** Tempo (beats per minute) passed to the chain with the last block. */
    double getCurrentBpm() const noexcept { return currentBpm.load (std::memory_order_relaxed); }

    /** Last value of the magnitude parameter (0..100). */
    std::atomic<float> magnitude { 100.0f };

    /** The whole effect chain; written on the audio thread only. */
    ZirnaProcessor zirnaProcessor;

private:
    /** One parameter change on its way to the audio thread. */
    struct ParameterChange
    {
        int index;   // host index of the parameter
        float value; // in the parameter's own units
    };

    void processSlice (int numOut, int numSamples);
    /** destination[i] = source[i] where that sample is finite, +0 where it is infinite or not a number. */
    static void copyFiniteOrZero (float* destination, const float* source, int numSamples) noexcept;
    double readHostTempo();
    void applyPendingChanges();
    void applyChange (int index, float value);
    void coupleAmountToSwitch (const juce::String& switchId, float amount);
    static int indexOf (const juce::String& parameterID) noexcept;

    juce::AudioBuffer<float> workBuffer;
    std::atomic<double> currentBpm { 120.0 };

    // False after a prepareToPlay at a rate the processor does not run at: blocks come out
    // silent until a prepareToPlay at one it does. The host never runs the two calls at once.
    bool preparedToRun = true;

    boost::lockfree::queue<ParameterChange, boost::lockfree::capacity<changeQueueCapacity>> pendingChanges;
    std::atomic<bool> resyncRequested { false };
    std::array<std::atomic<float>*, paramIds::numParameters> rawValues {};

    // The value of each parameter that the chain holds: its default until a change arrives (audio thread).
    std::array<float, paramIds::numParameters> appliedValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelZirnaAudioProcessor)
};
