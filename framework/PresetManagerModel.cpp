#include "PresetManagerModel.h"
#include "AtomicFileWriter.h"
#include "XmlFileReader.h"

#include "SpecialFolders.h"

#include <regex>
#include <string>

namespace juce
{
namespace
{
    // "_", two digits and a space, then the shown name: the number orders preset
    // folders in menus. Built once, shared by every instance.
    const std::regex presetNumberPrefixRegex ("_(\\d\\d) (.*)");

    bool hasPath (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty();
    }
} // namespace

PresetManagerModel::PresetManagerModel (PreseteableProcessor& p, const juce::String& company, const juce::String& product)
    : productName (product), companyName (company), processor (&p)
{
}

//==============================================================================
juce::File PresetManagerModel::getPresetsFolder() const
{
    const auto base = ZEK::SpecialFolders::getAllUsersApplicationDataFolder();

    // Without a known application-data folder there is no presets folder, so every
    // write fails instead of landing below the filesystem root.
    if (! hasPath (base))
        return {};

    return base.getChildFile (companyName).getChildFile (productName).getChildFile ("Presets");
}

juce::File PresetManagerModel::getDefaultPresetFile() const
{
    const auto folder = getPresetsFolder();

    if (! hasPath (folder))
        return {};

    return folder.getChildFile (defaultPresetName + "." + presetExtension);
}

bool PresetManagerModel::isValidPresetFile (const juce::File& file) const
{
    if (! hasPath (file) || ! file.existsAsFile() || ! file.hasFileExtension (presetExtension))
        return false;

    const auto xml = ZEK::XmlFileReader::parse (file);
    return xml != nullptr && xml->getTagName() == processor->getPresetTag();
}

bool PresetManagerModel::loadPreset (const juce::File& file, bool force)
{
    if (! isValidPresetFile (file))
        return false;

    if (! force && isCurrentPreset (file))
        return false;

    // A file that broke after it was validated is refused by the processor: then the
    // current preset, the changed flag and the listeners stay as they were.
    if (! processor->loadPreset (file, false))
        return false;

    // Listeners are told before the current preset changes, so they can still see
    // which preset was left.
    const auto path = file.getFullPathName();
    listeners.call ([&path] (Listener& l) { l.presetChanged (path); });

    {
        const juce::SpinLock::ScopedLockType lock (currentPresetLock);
        currentPresetFile = file;
    }

    changed = false;
    return true;
}

void PresetManagerModel::setCurrentPresetFile (const juce::File& file)
{
    if (! hasPath (file))
        return;

    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    currentPresetFile = file;
}

juce::File PresetManagerModel::getCurrentPresetFile() const
{
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    return currentPresetFile;
}

//==============================================================================
bool PresetManagerModel::writePreset (const juce::XmlElement& xml, const juce::File& file) const
{
    if (! hasPath (file) || file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    // A read-only preset stays as it is: replacing it through a temporary file would
    // otherwise succeed wherever the folder itself is writable.
    if (file.exists() && ! file.hasWriteAccess())
        return false;

    // Replaced whole or not at all: a full disk leaves the old preset as it was.
    return ZEK::AtomicFileWriter::writeXml (xml, file);
}

bool PresetManagerModel::overwriteCurrentPreset()
{
    const auto current = getCurrentPresetFile();

    if (! current.existsAsFile())
        return false;

    const auto xml = processor->createPresetXml();

    if (xml == nullptr || ! writePreset (*xml, current))
        return false;

    changed = false;
    return true;
}

bool PresetManagerModel::savePresetAs (const juce::File& file)
{
    const auto xml = processor->createPresetXml();

    if (xml == nullptr)
        return false;

    // A preset saved by the user is never a factory preset.
    xml->removeAttribute ("type");
    return writePreset (*xml, file);
}

bool PresetManagerModel::renameCurrentPreset (const juce::String& newName)
{
    if (! isValidName (newName))
        return false;

    const auto current = getCurrentPresetFile();

    if (current.getFileNameWithoutExtension().isEmpty())
        return false;

    const auto target = current.getSiblingFile (newName + "." + presetExtension);

    // Never replace another preset (on case-insensitive file systems a change of case
    // only names the same file, which is allowed).
    if (target.exists() && target != current)
        return false;

    if (! current.moveFileTo (target))
        return false;

    loadPreset (target, false);
    return true;
}

bool PresetManagerModel::isCurrentPreset (const juce::File& file) const
{
    return file.getFullPathName() == getCurrentPresetFile().getFullPathName();
}

bool PresetManagerModel::isFactoryPreset (const juce::File& file) const
{
    if (! hasPath (file) || ! file.existsAsFile() || ! file.hasFileExtension (presetExtension))
        return false;

    const auto xml = ZEK::XmlFileReader::parse (file);
    return xml != nullptr && xml->getNumAttributes() > 0 && xml->getAttributeValue (0) == "factory";
}

//==============================================================================
juce::StringArray PresetManagerModel::getUserBanks() const
{
    juce::StringArray names;
    const auto folder = getPresetsFolder();

    if (! hasPath (folder))
        return names;

    const auto userFolder = folder.getChildFile ("User");

    if (! userFolder.isDirectory())
        return names;

    for (const auto& bank : userFolder.findChildFiles (juce::File::findDirectories, false, "*"))
        names.add (bank.getFileName());

    return names;
}

juce::File PresetManagerModel::getUserBankFolder (const juce::String& bankName) const
{
    const auto folder = getPresetsFolder();

    if (! isValidName (bankName) || ! hasPath (folder))
        return {};

    const auto bank = folder.getChildFile ("User").getChildFile (bankName);

    if (! bank.isDirectory())
        bank.createDirectory();

    return bank;
}

//==============================================================================
bool PresetManagerModel::isValidName (const juce::String& name)
{
    if (name.isEmpty() || name.startsWithChar ('~') || name.contains (".."))
        return false;

    // Separators of every platform the presets may travel to, and the drive colon.
    if (name.containsAnyOf ("/\\:"))
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return false;

    return true;
}

int PresetManagerModel::getNameOrder (const juce::String& name)
{
    const std::string text = name.toStdString();
    std::smatch match;

    if (std::regex_search (text, match, presetNumberPrefixRegex))
        return std::stoi (match[1].str());

    return 999;
}

juce::String PresetManagerModel::getNameWithoutOrder (const juce::String& name)
{
    const std::string text = name.toStdString();
    std::smatch match;

    if (std::regex_search (text, match, presetNumberPrefixRegex))
    {
        const auto shown = match[2].str();
        return juce::String::fromUTF8 (shown.data(), (int) shown.size());
    }

    return name;
}
} // namespace juce
