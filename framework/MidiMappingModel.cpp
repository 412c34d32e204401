#include "MidiMappingModel.h"

#include "SpecialFolders.h"

namespace juce
{
MidiMappingModel::MidiMappingModel (const juce::String& product, const juce::String& company)
    : productName (product), companyName (company)
{
}

juce::File MidiMappingModel::getMidiFolder() const
{
    const auto base = ZEK::SpecialFolders::getRoamingApplicationDataFolder();

    if (base.getFullPathName().isEmpty())
        return {};

    return base.getChildFile (companyName).getChildFile (productName).getChildFile ("MIDI");
}

juce::File MidiMappingModel::getDefaultFile() const
{
    const auto folder = getMidiFolder();
    return folder.getFullPathName().isEmpty() ? juce::File() : folder.getChildFile ("Default." + fileExtension);
}

juce::File MidiMappingModel::getCurrentFile() const
{
    return currentFile.getFileName().isNotEmpty() ? currentFile : getDefaultFile();
}

void MidiMappingModel::loadFromFile (const juce::File& file)
{
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile() && file.hasFileExtension (fileExtension))
        currentFile = file;
}

void MidiMappingModel::save() {}
} // namespace juce
