// What a processor offers to the preset model: load a preset file into its
// state, build the XML of its current state, and name its presets' root tag.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{
class PreseteableProcessor
{
public:
    virtual ~PreseteableProcessor() = default;

    /** Loads the file into the processor's state and records it as the loaded preset;
        with pathOnly only records its path as the loaded preset's, reading nothing and
        leaving the state as it is (the preset's file was renamed). Returns false,
        changing nothing, when the file could not be read as a preset of this processor. */
    virtual bool loadPreset (const juce::File& presetFile, bool pathOnly) = 0;

    /** The current state as a preset element. */
    virtual std::unique_ptr<juce::XmlElement> createPresetXml() = 0;

    /** Root tag of this processor's preset files. */
    virtual juce::String getPresetTag() = 0;
};
} // namespace juce
