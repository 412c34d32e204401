#include "LiveModel.h"

#include "SpecialFolders.h"

namespace juce
{
LiveModel::LiveModel (const juce::String& defaultPreset, const juce::String& product, const juce::String& company)
    : defaultScenePreset (defaultPreset), productName (product), companyName (company)
{
}

juce::File LiveModel::getLiveFolder() const
{
    const auto base = ZEK::SpecialFolders::getRoamingApplicationDataFolder();

    if (base.getFullPathName().isEmpty())
        return {};

    return base.getChildFile (companyName).getChildFile (productName).getChildFile ("Live");
}

juce::File LiveModel::getDefaultFile() const
{
    const auto folder = getLiveFolder();
    return folder.getFullPathName().isEmpty() ? juce::File() : folder.getChildFile ("Default." + fileExtension);
}

juce::File LiveModel::getCurrentFile() const
{
    return currentFile.getFileName().isNotEmpty() ? currentFile : getDefaultFile();
}

void LiveModel::loadFromFile (const juce::File& file)
{
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile() && file.hasFileExtension (fileExtension))
        currentFile = file;
}

void LiveModel::selectScene (int, int, bool) {}

void LiveModel::save() {}
} // namespace juce
