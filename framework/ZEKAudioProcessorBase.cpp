#include "ZEKAudioProcessorBase.h"

#include "SpecialFolders.h"
#include "StateKeys.h"
#include "XmlFileReader.h"

#include <cmath>
#include <limits>
#include <thread>

#ifndef JucePlugin_VersionString
 #define JucePlugin_VersionString "1.0.4"
#endif

namespace
{
    // Written into every preset file.
    const juce::String presetVersion { JucePlugin_VersionString };
} // namespace

ZEKAudioProcessorBase::ZEKAudioProcessorBase()
    : ZEKAudioProcessorBase (BusesProperties()
                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

ZEKAudioProcessorBase::ZEKAudioProcessorBase (const juce::AudioProcessor::BusesProperties& buses)
    : juce::AudioProcessor (buses),
      parameters (*this, &undoManager)
{
    presetManager = std::make_unique<juce::PresetManagerModel> (*this, "Vantrel", "Vantrel Zirna");
    presetManager->setCurrentPresetFile (presetManager->getDefaultPresetFile());
    midiMappingModel = std::make_unique<juce::MidiMappingModel>();
    liveModel = std::make_unique<juce::LiveModel> (juce::String(), "Vantrel Zirna", "Vantrel");
    liveModel->addListener (this);
}

ZEKAudioProcessorBase::~ZEKAudioProcessorBase()
{
    // MIDI-triggered work still queued must not reach a destroyed processor.
    asyncCalls.invalidate();
    liveModel->removeListener (this);
    liveModel.reset();
    midiMappingModel.reset();
    presetManager.reset();
}

const juce::String ZEKAudioProcessorBase::getName() const
{
    return "Vantrel Zirna";
}

const juce::String ZEKAudioProcessorBase::getProgramName (int)
{
    // Hosts reject programs without a name, so the one program has one.
    return "Default";
}

void ZEKAudioProcessorBase::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate;
    blockSize = maximumExpectedSamplesPerBlock;
}

void ZEKAudioProcessorBase::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    const int numSamples = buffer.getNumSamples();

    if (buffer.hasBeenCleared())
        return;

    for (int ch = numIn; ch < numOut && ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    if (numOut == 2 && numIn == 1 && buffer.getNumChannels() >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

bool ZEKAudioProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    const auto in = layouts.getMainInputChannelSet();

    if (in == out)
        return true;

    return in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::stereo();
}

void ZEKAudioProcessorBase::parameterChanged (const juce::String&, float)
{
    presetManager->changed = true;
}

juce::ValueTree ZEKAudioProcessorBase::getAdditionalDataTree (juce::ValueTree state)
{
    auto child = state.getChildWithProperty ("id", paramIds::additional_data);

    if (! child.isValid())
    {
        child = juce::ValueTree ("PARAM");
        child.setProperty ("id", paramIds::additional_data, nullptr);
        state.appendChild (child, nullptr);
    }

    return child;
}

juce::ValueTree ZEKAudioProcessorBase::getAdditionalDataTree()
{
    return getAdditionalDataTree (parameters.state);
}

bool ZEKAudioProcessorBase::isReplacingState() const noexcept
{
    return stateReplacingThread.load() == juce::Thread::getCurrentThreadId();
}

void ZEKAudioProcessorBase::replaceParameterState (const juce::ValueTree& tree)
{
    // The parameters report their restored values synchronously inside replaceState.
    stateReplacingThread.store (juce::Thread::getCurrentThreadId());
    parameters.replaceState (tree);

    // The parameter state skips a parameter whose stored value equals the value it
    // holds, and it holds values snapped to the parameter's steps: a switch the host
    // left at 0.857 holds 1, so restoring 1 would leave the host reading 0.857. Every
    // parameter is brought to exactly the value it now holds; its listeners hear
    // nothing, as that value does not change.
    //
    // Likewise the tree keeps a stored value outside the range (a switch stored as 16)
    // when the parameter already held the value it clamps to, and the next save would
    // write 16 again while the instance runs at 1. The tree is brought to the held
    // value too, so what is saved is what plays.
    static const juce::Identifier valueKey ("value");

    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            if (auto* held = parameters.getRawParameterValue (ranged->paramID))
            {
                const auto value = held->load();
                const auto normalised = ranged->convertTo0to1 (value);

                if (ranged->getValue() != normalised)
                    ranged->setValueNotifyingHost (normalised);

                auto child = parameters.state.getChildWithProperty ("id", ranged->paramID);

                if (child.isValid() && child.hasProperty (valueKey) && (float) child.getProperty (valueKey) != value)
                    child.setProperty (valueKey, value, nullptr);
            }
        }
    }

    stateReplacingThread.store (nullptr);
}

namespace
{
    constexpr juce::uint32 stateBlockMagic = 0x21324356; // "VC2!"

    /** A stored parameter value that is not a finite single-precision number is
        dropped, so the parameter takes its default instead of NaN or infinity. */
    void dropNonFiniteParameterValues (juce::ValueTree& state)
    {
        static const juce::Identifier valueKey ("value");

        for (auto child : state)
        {
            if (! child.hasProperty (valueKey))
                continue;

            const auto value = (double) child.getProperty (valueKey);

            if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
                child.removeProperty (valueKey, nullptr);
        }
    }

    juce::String storedText (const juce::ValueTree& tree, const juce::String& key)
    {
        return tree.getProperty (key).toString();
    }
} // namespace

void ZEKAudioProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState writes pending parameter values into the tree under the state's lock.
    auto state = parameters.copyState();
    auto additionalData = getAdditionalDataTree (state);

    additionalData.setProperty (paramIds::paramScene, liveModel->activeScene, nullptr);
    additionalData.setProperty (paramIds::paramSceneGroup, liveModel->activeGroup, nullptr);
    additionalData.setProperty (paramIds::gui_last_view, guiLastView.load(), nullptr);
    additionalData.setProperty (paramIds::input_mode, inputMode.load(), nullptr);
    additionalData.setProperty (paramIds::preset_changed, presetManager->changed ? "changed" : "not_changed", nullptr);
    additionalData.setProperty (paramIds::last_live_set_file, liveModel->getCurrentFile().getFullPathName(), nullptr);
    additionalData.setProperty (paramIds::last_midi_mappings_file, midiMappingModel->getCurrentFile().getFullPathName(), nullptr);

    writeAdditionalState (additionalData);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);

    if (liveSetsEnabled)
        liveModel->save();

    if (midiMappingsEnabled)
        midiMappingModel->save();
}

void ZEKAudioProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != stateBlockMagic)
        return;

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return;

    // Text that is not UTF-8 (or nested deeper than any state) never reaches the parser.
    const auto xml = ZEK::XmlFileReader::parseText (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, textLength));

    // Another product's state changes nothing at all: re-applying the current instance
    // keys would reload mapping files and reset flags. Tags compare case-sensitively.
    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    auto tree = ZEK::XmlFileReader::toValueTree (*xml);
    dropNonFiniteParameterValues (tree);
    replaceParameterState (tree);

    applyAdditionalState (getAdditionalDataTree (parameters.state));
}

void ZEKAudioProcessorBase::applyAdditionalState (juce::ValueTree additionalData)
{
    // Only absolute paths count; anything else reads as empty.
    const auto presetText = storedText (additionalData, paramIds::preset_path);
    const auto presetFile = ZEK::SpecialFolders::fileFromStoredPath (presetText);
    currentPresetPath = presetFile == juce::File() ? juce::String() : presetText;

    // Only a real preset file becomes the current preset: a later overwrite or rename
    // would otherwise write to whatever file a project names.
    if (presetManager->isValidPresetFile (presetFile))
        presetManager->setCurrentPresetFile (presetFile);

    const auto liveSetFile = ZEK::SpecialFolders::fileFromStoredPath (storedText (additionalData, paramIds::last_live_set_file));

    if (liveSetFile != juce::File())
        liveModel->loadFromFile (liveSetFile);

    liveModel->selectScene ((int) additionalData.getProperty (paramIds::paramSceneGroup, 0),
                            (int) additionalData.getProperty (paramIds::paramScene, 0),
                            false);

    const auto mappingsFile = ZEK::SpecialFolders::fileFromStoredPath (storedText (additionalData, paramIds::last_midi_mappings_file));

    if (mappingsFile != juce::File())
        midiMappingModel->loadFromFile (mappingsFile);

    guiLastView = (int) additionalData.getProperty (paramIds::gui_last_view, 0);
    setInputMode ((int) additionalData.getProperty (paramIds::input_mode, 0));
    presetManager->changed = storedText (additionalData, paramIds::preset_changed) == "changed";
}

void ZEKAudioProcessorBase::writeAdditionalState (juce::ValueTree&) {}
void ZEKAudioProcessorBase::presetStateParsed (juce::ValueTree) {}
void ZEKAudioProcessorBase::tempoChanged (double) {}
void ZEKAudioProcessorBase::setInputMode (int mode) { inputMode = mode; }

void ZEKAudioProcessorBase::presetLoaded (const juce::String& path, juce::ValueTree additionalData)
{
    additionalData.setProperty (paramIds::preset_path, path, nullptr);
    additionalData.setProperty (paramIds::preset_changed, "not_changed", nullptr);
    currentPresetPath = path;
    presetManager->changed = false;
}

bool ZEKAudioProcessorBase::loadPreset (const juce::File& presetFile, bool pathOnly)
{
    if (pathOnly)
    {
        // The preset is known by a new path (its file was renamed): the state, with
        // its unsaved changes, stays as it is, and so does the changed mark.
        getAdditionalDataTree (parameters.state).setProperty (paramIds::preset_path, presetFile.getFullPathName(), nullptr);
        currentPresetPath = presetFile.getFullPathName();
        return true;
    }

    // The preset model validated the file; one that vanished or broke since then
    // leaves the state and the loaded preset as they were.
    const auto xml = ZEK::XmlFileReader::parse (presetFile, juce::PresetManagerModel::maxPresetFileBytes);

    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return false;

    auto tree = ZEK::XmlFileReader::toValueTree (*xml);
    dropNonFiniteParameterValues (tree);
    presetStateParsed (tree);
    replaceParameterState (tree);

    presetLoaded (presetFile.getFullPathName(), getAdditionalDataTree (parameters.state));
    return true;
}

std::unique_ptr<juce::XmlElement> ZEKAudioProcessorBase::createPresetXml()
{
    getAdditionalDataTree (parameters.state);

    // copyState first writes pending parameter values into the tree, so a preset saved
    // right after an edit holds that edit.
    auto xml = parameters.copyState().createXml();

    if (xml == nullptr)
        return nullptr;

    for (auto* element : xml->getChildIterator())
    {
        if (element->getStringAttribute ("id") != paramIds::additional_data)
            continue;

        // Instance keys belong to the plug-in instance, not to the preset.
        for (const auto* key : { &paramIds::preset_path, &paramIds::preset_changed, &paramIds::gui_last_view,
                                 &paramIds::input_mode, &paramIds::paramSceneGroup, &paramIds::paramScene,
                                 &paramIds::last_live_set_file, &paramIds::last_midi_mappings_file })
            element->removeAttribute (*key);

        element->setAttribute (paramIds::preset_version, presetVersion);
        break;
    }

    return xml;
}

void ZEKAudioProcessorBase::sceneSelected (int scene, int group)
{
    if (! juce::isPositiveAndBelow (group, liveModel->groups.size()))
        return;

    const auto* g = liveModel->groups.getUnchecked (group);

    if (! juce::isPositiveAndBelow (scene, g->scenes.size()))
        return;

    presetManager->loadPreset (g->scenes.getUnchecked (scene)->getPresetFile(), false);
}

//==============================================================================
void ZEKAudioProcessorBase::performLiveAction (const juce::ZEKMidiMapping& mapping)
{
    if (mapping.data1 == paramIds::liveScene)
    {
        // The scene is taken now, the browsed group when the call runs.
        const int scene = mapping.custom_value;
        asyncCalls.post ([this, scene] { selectMappedScene (scene); });
    }
    else if (mapping.data1 == paramIds::livePrevGroup)
    {
        asyncCalls.post ([this] { liveModel->selectPreviousGroup(); });
    }
    else if (mapping.data1 == paramIds::liveNextGroup)
    {
        asyncCalls.post ([this] { liveModel->selectNextGroup(); });
    }
}

void ZEKAudioProcessorBase::loadMappedPreset (const juce::String& path)
{
    const auto file = ZEK::SpecialFolders::fileFromStoredPath (path);

    if (file != juce::File())
        presetManager->loadPreset (file, false);
}

void ZEKAudioProcessorBase::selectMappedScene (int scene)
{
    liveModel->selectScene (liveModel->currentGroup, scene, true);
}

//==============================================================================
int ZEKAudioProcessorBase::acquireLearnMapping()
{
    // Waits out a completion in progress on the audio thread (a few copies long).
    for (;;)
    {
        int state = midiLearnState.load (std::memory_order_acquire);

        if (state != learnArming && state != learnCompleting
            && midiLearnState.compare_exchange_weak (state, learnArming, std::memory_order_acquire))
            return state;

        std::this_thread::yield();
    }
}

void ZEKAudioProcessorBase::startMidiLearn (juce::ZEKMidiMapping mapping)
{
    acquireLearnMapping();
    learnMapping = mapping;
    learnCompleted.store (false, std::memory_order_relaxed);
    midiLearnState.store (learnArmed, std::memory_order_release);
}

void ZEKAudioProcessorBase::cancelMidiLearn()
{
    acquireLearnMapping();
    midiLearnState.store (learnIdle, std::memory_order_release);
}

bool ZEKAudioProcessorBase::isMidiLearnActive() const noexcept
{
    return midiLearnState.load (std::memory_order_acquire) != learnIdle;
}

juce::ZEKMidiMapping ZEKAudioProcessorBase::getLearnMapping()
{
    // The template is written on this thread only; what a completed learn found is
    // published before the state goes back to idle.
    auto copy = learnMapping;

    if (learnCompleted.load (std::memory_order_acquire))
    {
        copy.signal = learntSignal.load (std::memory_order_relaxed);
        copy.number = learntNumber.load (std::memory_order_relaxed);

        if (learntHasValue.load (std::memory_order_relaxed))
            copy.value = learntValue.load (std::memory_order_relaxed);
    }

    return copy;
}

ZEKAudioProcessorBase::LearnOutcome ZEKAudioProcessorBase::completeLearn (int signal, int number, int value)
{
    int expected = learnArmed;

    if (! midiLearnState.compare_exchange_strong (expected, learnCompleting, std::memory_order_acquire))
        return LearnOutcome::notLearning;

    // Only a live-action learn takes a program change; other learns stay armed.
    if (signal == juce::ZEKMidiMapping::signalProgramChange
        && learnMapping.type != juce::ZEKMidiMapping::typeLiveAction)
    {
        midiLearnState.store (learnArmed, std::memory_order_release);
        return LearnOutcome::ignored;
    }

    auto learnt = learnMapping;
    learnt.signal = signal;
    learnt.number = number;

    const bool hasValue = signal == juce::ZEKMidiMapping::signalNoteOn;

    if (hasValue)
        learnt.value = value;

    learntSignal.store (signal, std::memory_order_relaxed);
    learntNumber.store (number, std::memory_order_relaxed);
    learntValue.store (value, std::memory_order_relaxed);
    learntHasValue.store (hasValue, std::memory_order_relaxed);
    learnCompleted.store (true, std::memory_order_release);
    midiLearnState.store (learnIdle, std::memory_order_release);

    // The list belongs to the message thread: the learnt record is added there.
    asyncCalls.post ([this, learnt] { midiMappingModel->addMapping (learnt); });
    return LearnOutcome::completed;
}

void ZEKAudioProcessorBase::setMappedParameter (const juce::String& parameterID, float value)
{
    if (auto* parameter = parameters.getParameter (parameterID))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
}

void ZEKAudioProcessorBase::dispatchMapping (const juce::ZEKMidiMapping& mapping, int signal, int value)
{
    using M = juce::ZEKMidiMapping;

    if (mapping.type == M::typeParameter && signal != M::signalProgramChange)
    {
        // 126, not 127: the top velocity or controller value lands just above 1 and is clamped.
        const float v = mapping.custom_value != -1 ? (float) mapping.custom_value
                                                   : (float) value / 126.0f;
        setMappedParameter (mapping.data1, v);
    }
    else if (mapping.type == M::typeLiveAction)
    {
        performLiveAction (mapping);
    }
    else if (mapping.type == M::typePreset && signal == M::signalNoteOn)
    {
        const auto path = mapping.data1;
        asyncCalls.post ([this, path] { loadMappedPreset (path); });
    }
}

void ZEKAudioProcessorBase::handleMidiMappings (juce::MidiBuffer& midiMessages)
{
    using M = juce::ZEKMidiMapping;

    if (midiMessages.isEmpty())
        return;

    // Never wait for the message thread: while it is adding mappings, this
    // block's events still complete a learn but dispatch nothing.
    const juce::ScopedTryLock listLock (midiMappingModel->getLock());

    for (const auto event : midiMessages)
    {
        if (event.numBytes < 2)
            continue;

        const int status = event.data[0] & 0xf0;   // the channel is ignored
        const int number = event.data[1];
        int signal = 0;
        int value = -1;

        if (status == 0x90 && event.numBytes >= 3 && event.data[2] > 0)
        {
            signal = M::signalNoteOn;
            value = event.data[2];
        }
        else if (status == 0xb0 && event.numBytes >= 3)
        {
            signal = M::signalController;
            value = event.data[2];
        }
        else if (status == 0xc0)
        {
            signal = M::signalProgramChange;
        }
        else
        {
            continue;
        }

        if (completeLearn (signal, number, value) != LearnOutcome::notLearning)
            continue;

        if (! listLock.isLocked())
            continue;

        if (const auto* match = midiMappingModel->findLastMatch (signal, number))
            dispatchMapping (*match, signal, value);
    }
}
