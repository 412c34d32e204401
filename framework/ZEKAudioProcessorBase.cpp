#include "ZEKAudioProcessorBase.h"

#include "../engine/ParamIds.h"

#include <thread>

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

juce::ValueTree ZEKAudioProcessorBase::getAdditionalDataTree()
{
    auto child = parameters.state.getChildWithProperty ("id", paramIds::additional_data);

    if (! child.isValid())
    {
        child = juce::ValueTree ("PARAM");
        child.setProperty ("id", paramIds::additional_data, nullptr);
        parameters.state.appendChild (child, nullptr);
    }

    return child;
}

void ZEKAudioProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZEKAudioProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (parameters.state.getType()))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

void ZEKAudioProcessorBase::writeAdditionalState (juce::ValueTree&) {}
void ZEKAudioProcessorBase::applyAdditionalState (juce::ValueTree) {}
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

void ZEKAudioProcessorBase::loadPreset (const juce::File& presetFile, bool pathOnly)
{
    if (! pathOnly)
    {
        auto xml = juce::parseXML (presetFile);

        if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
            return;

        auto tree = juce::ValueTree::fromXml (*xml);
        presetStateParsed (tree);
        parameters.replaceState (tree);
    }

    presetLoaded (presetFile.getFullPathName(), getAdditionalDataTree());
}

std::unique_ptr<juce::XmlElement> ZEKAudioProcessorBase::createPresetXml()
{
    return parameters.copyState().createXml();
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
    if (path.isEmpty())
        return;

    presetManager->loadPreset (juce::File::getCurrentWorkingDirectory().getChildFile (path), false);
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
    const int previous = acquireLearnMapping();
    auto copy = learnMapping;
    midiLearnState.store (previous, std::memory_order_release);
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

    learnMapping.signal = signal;
    learnMapping.number = number;

    if (signal == juce::ZEKMidiMapping::signalNoteOn)
        learnMapping.value = value;

    const auto learnt = learnMapping;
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
