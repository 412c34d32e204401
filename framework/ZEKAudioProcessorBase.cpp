#include "ZEKAudioProcessorBase.h"

#include "../engine/ParamIds.h"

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

void ZEKAudioProcessorBase::handleMidiMappings (juce::MidiBuffer&) {}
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

void ZEKAudioProcessorBase::sceneSelected (int, int) {}

void ZEKAudioProcessorBase::startMidiLearn (juce::ZEKMidiMapping mapping)
{
    learnMapping = mapping;
    midiLearnActive.store (true, std::memory_order_release);
}
