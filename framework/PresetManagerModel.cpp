#include "PresetManagerModel.h"

#include "SpecialFolders.h"

namespace juce
{
PresetManagerModel::PresetManagerModel (PreseteableProcessor& p, const juce::String& company, const juce::String& product)
    : productName (product), companyName (company), processor (&p)
{
}

juce::File PresetManagerModel::getPresetsFolder() const
{
    const auto base = ZEK::SpecialFolders::getAllUsersApplicationDataFolder();

    if (base == juce::File())
        return {};

    return base.getChildFile (companyName).getChildFile (productName).getChildFile ("Presets");
}

juce::File PresetManagerModel::getDefaultPresetFile() const
{
    const auto folder = getPresetsFolder();

    if (folder == juce::File())
        return {};

    return folder.getChildFile (defaultPresetName + "." + presetExtension);
}

void PresetManagerModel::setCurrentPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isNotEmpty())
        currentPresetFile = file;
}

bool PresetManagerModel::isValidPresetFile (const juce::File& file) const
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || ! file.hasFileExtension (presetExtension))
        return false;

    const auto xml = juce::parseXML (file);
    return xml != nullptr && xml->getTagName() == processor->getPresetTag();
}

bool PresetManagerModel::loadPreset (const juce::File& file, bool force)
{
    if (! isValidPresetFile (file))
        return false;

    if (! force && file.getFullPathName() == currentPresetFile.getFullPathName())
        return false;

    processor->loadPreset (file, false);
    currentPresetFile = file;
    changed = false;
    listeners.call ([&file] (Listener& l) { l.presetChanged (file.getFullPathName()); });
    return true;
}
} // namespace juce
