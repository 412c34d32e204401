// The framework's audio processor: declares the buses and accepted layouts,
// owns the parameter state with its undo manager, the preset, MIDI-mapping and
// live-set models, the instance keys stored with the host state, and the meter
// levels and flags that the editor reads and writes. Products derive from it.
#pragma once

#include "AsyncCallGuard.h"
#include "LiveModel.h"
#include "MidiMappingModel.h"
#include "PresetManagerModel.h"
#include "PreseteableProcessor.h"
#include "ZEKMidiMapping.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class ZEKAudioProcessorBase : public juce::AudioProcessor,
                              public juce::AudioProcessorValueTreeState::Listener,
                              public juce::PreseteableProcessor,
                              public juce::LiveModel::Listener
{
public:
    /** One stereo input bus "Input" and one stereo output bus "Output". */
    ZEKAudioProcessorBase();
    explicit ZEKAudioProcessorBase (const juce::AudioProcessor::BusesProperties& buses);
    ~ZEKAudioProcessorBase() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // The framework's own hooks.

    /** MIDI learn and dispatch of mapped events, for the audio thread; the buffer is
        only read. Completes an armed learn, sets mapped parameters (0..1) and hands
        live actions, preset loads and learnt mappings to the message thread. While
        the mapping list is busy the block's events dispatch nothing. */
    virtual void handleMidiMappings (juce::MidiBuffer& midiMessages);
    /** Called with the "additional_data" tree of the state copy before it is written. */
    virtual void writeAdditionalState (juce::ValueTree& additionalData);
    /** Restores the instance keys from a restored "additional_data" tree. */
    virtual void applyAdditionalState (juce::ValueTree additionalData);
    /** The editor's calibration overlay was cancelled. */
    virtual void inputCalibrationCancelled() {}
    /** Called with a parsed preset before it replaces the state. */
    virtual void presetStateParsed (juce::ValueTree presetState);
    /** Records the loaded preset in the state and the preset model. */
    virtual void presetLoaded (const juce::String& path, juce::ValueTree additionalData);
    /** A tempo box reported a tempo in beats per minute. */
    virtual void tempoChanged (double bpm);
    /** Stores the input mode. */
    virtual void setInputMode (int mode);

    //==============================================================================
    /** Any parameter change marks the current preset as edited. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    bool loadPreset (const juce::File& presetFile, bool pathOnly) override;
    std::unique_ptr<juce::XmlElement> createPresetXml() override;

    /** Loads the preset of that scene of that group (not forced); invalid indexes do nothing. */
    void sceneSelected (int scene, int group) override;

    /** Runs a live action ("liveScene" with the scene in custom_value, "livePrevGroup",
        "liveNextGroup") on the message thread; other names do nothing. Callable from
        any thread, including the audio thread's MIDI dispatch. */
    void performLiveAction (const juce::ZEKMidiMapping& mapping);

    /** Message-thread bodies of MIDI-triggered work: loads the preset at path (not
        forced), or selects a scene of the browsed live group with notification. */
    void loadMappedPreset (const juce::String& path);
    void selectMappedScene (int scene);

    /** Arms a MIDI learn with the given template, replacing one already armed
        (message thread). The next suitable event completes it. */
    void startMidiLearn (juce::ZEKMidiMapping mapping);
    /** Ends an armed learn without adding a mapping (message thread). */
    void cancelMidiLearn();
    /** True from startMidiLearn until the learn completes or is cancelled. */
    bool isMidiLearnActive() const noexcept;
    /** The learn template; once the learn has completed, the learnt mapping
        (with the note-on velocity in value). Message thread. */
    juce::ZEKMidiMapping getLearnMapping();

    /** The first child of state whose "id" is "additional_data"; when there is none, an
        empty "PARAM" element with that id is appended (without undo) and returned. The
        result shares its data with the state. */
    static juce::ValueTree getAdditionalDataTree (juce::ValueTree state);

    /** The "additional_data" element of the parameter state, created on demand. */
    juce::ValueTree getAdditionalDataTree();

    /** True on the thread that is replacing the whole parameter state (a host-state
        restore or a preset load), while the parameters report their new values. Lets a
        product keep such values exactly as stored instead of deriving one from another. */
    bool isReplacingState() const noexcept;

    //==============================================================================
    juce::String currentPresetPath;
    std::atomic<float> inputLevel { 0.0f };   // written once per block by the audio thread
    std::atomic<float> outputLevel { 0.0f };
    std::atomic<bool> editorVisible { false };
    double sampleRate = 44100.0;
    int blockSize = 1024;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<juce::PresetManagerModel> presetManager;
    std::unique_ptr<juce::MidiMappingModel> midiMappingModel;
    std::unique_ptr<juce::LiveModel> liveModel;
    std::atomic<int> guiLastView { -1 };
    std::atomic<int> inputMode { 1 };
    bool liveSetsEnabled = false;
    bool midiMappingsEnabled = false;

private:
    /** Replaces the parameter state with tree, marking this thread as the replacing one. */
    void replaceParameterState (const juce::ValueTree& tree);

    std::atomic<juce::Thread::ThreadID> stateReplacingThread { nullptr };

    // MIDI learn goes through one atomic state. The template learnMapping is written
    // only by the message thread, while it holds the state at learnArming; the audio
    // thread, which completes a learn while it holds learnCompleting, only reads it and
    // publishes what it learnt in the atomics below. Reading the mapping therefore
    // never moves the state, and an event always finds an armed learn armed.
    enum LearnState { learnIdle, learnArming, learnArmed, learnCompleting };
    enum class LearnOutcome { notLearning, completed, ignored };

    int acquireLearnMapping();
    LearnOutcome completeLearn (int signal, int number, int value);
    void dispatchMapping (const juce::ZEKMidiMapping& mapping, int signal, int value);
    void setMappedParameter (const juce::String& parameterID, float value);

    std::atomic<int> midiLearnState { learnIdle };
    juce::ZEKMidiMapping learnMapping;
    std::atomic<bool> learnCompleted { false };   // the learnt fields below belong to the armed template
    std::atomic<int> learntSignal { 0 };
    std::atomic<int> learntNumber { -1 };
    std::atomic<int> learntValue { 0 };
    std::atomic<bool> learntHasValue { false };   // a note-on also sets the mapping's value
    ZEK::AsyncCallGuard asyncCalls;   // work handed to the message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKAudioProcessorBase)
};
