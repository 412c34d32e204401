#include "ZEKAudioProcessorBase.h"

#include "SpecialFolders.h"
#include "../engine/ParamIds.h"

#include <cmath>
#include <limits>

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
    stateReplacingThread.store (nullptr);
}

namespace
{
    constexpr juce::uint32 stateBlockMagic = 0x21324356; // "VC2!"

    /** Strict UTF-8 check of a state block's text, up to its length or a zero byte:
        no stray continuation bytes, overlong forms, surrogates or code points above
        U+10FFFF. */
    bool isValidUtf8 (const juce::uint8* text, size_t numBytes)
    {
        size_t i = 0;

        while (i < numBytes && text[i] != 0)
        {
            const auto lead = text[i];

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t extra = 0;
            juce::uint32 codePoint = 0, smallest = 0;

            if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1fu; smallest = 0x80; }
            else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0fu; smallest = 0x800; }
            else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07u; smallest = 0x10000; }
            else                            return false;

            if (i + extra >= numBytes)
                return false;

            for (size_t k = 1; k <= extra; ++k)
            {
                const auto next = text[i + k];

                if ((next & 0xc0) != 0x80)
                    return false;

                codePoint = (codePoint << 6) | (next & 0x3fu);
            }

            if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return false;

            i += extra + 1;
        }

        return true;
    }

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

    // Text that is not UTF-8 never reaches the parser.
    if (! isValidUtf8 (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, textLength)))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Another product's state changes nothing at all: re-applying the current instance
    // keys would reload mapping files and reset flags. Tags compare case-sensitively.
    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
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

void ZEKAudioProcessorBase::handleMidiMappings (juce::MidiBuffer&) {}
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

void ZEKAudioProcessorBase::loadPreset (const juce::File& presetFile, bool pathOnly)
{
    if (! pathOnly)
    {
        // The preset model validated the file; one that vanished or broke since then
        // leaves the state and the loaded preset as they were.
        const auto xml = juce::parseXML (presetFile);

        if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
            return;

        auto tree = juce::ValueTree::fromXml (*xml);
        dropNonFiniteParameterValues (tree);
        presetStateParsed (tree);
        replaceParameterState (tree);
    }

    presetLoaded (presetFile.getFullPathName(), getAdditionalDataTree (parameters.state));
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

void ZEKAudioProcessorBase::sceneSelected (int, int) {}

void ZEKAudioProcessorBase::startMidiLearn (juce::ZEKMidiMapping mapping)
{
    learnMapping = mapping;
    midiLearnActive.store (true, std::memory_order_release);
}
