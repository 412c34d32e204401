// The product's audio processor: what the plug-in wrappers create for every
// instance. Runs the effect chain on a two-channel work buffer, passes it the
// host tempo, keeps the meter levels and loads the initial factory preset.
#pragma once

#include "../framework/ZEKAudioProcessorBase.h"

#include <atomic>

class VantrelZirnaAudioProcessor : public ZEKAudioProcessorBase,
                                   public juce::ChangeBroadcaster
{
public:
    VantrelZirnaAudioProcessor();
    ~VantrelZirnaAudioProcessor() override;

    /** Prepares the chain for two channels at the given rate (Hz) and largest block. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    juce::String getPresetTag() override;

    /** Largest number of samples the chain is given at once; longer host blocks are sliced. */
    static constexpr int maxSliceSamples = 16384;

    /** Tempo (beats per minute) passed to the chain with the last block. */
    double getCurrentBpm() const noexcept { return currentBpm.load (std::memory_order_relaxed); }

    /** Last value of the magnitude parameter (0..100). */
    std::atomic<float> magnitude { 100.0f };

private:
    void processSlice (int numOut, int numSamples);
    double readHostTempo();

    juce::AudioBuffer<float> workBuffer;
    std::atomic<double> currentBpm { 120.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelZirnaAudioProcessor)
};
