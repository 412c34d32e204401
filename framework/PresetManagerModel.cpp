#include "PresetManagerModel.h"
#include "AtomicFileWriter.h"
#include "PresetFileCache.h"

#include "SpecialFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        struct stat first {}, second {};
        return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
               && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }

    /** Moves source to target in one step that fails when target is taken, instead of
        replacing it. */
    bool moveWithoutReplacing (const juce::File& source, const juce::File& target)
    {
        const auto from = source.getFullPathName();
        const auto to = target.getFullPathName();

        if (::renameat2 (AT_FDCWD, from.toRawUTF8(), AT_FDCWD, to.toRawUTF8(), RENAME_NOREPLACE) == 0)
            return true;

        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false; // the name is taken, or the file cannot be moved

        // A file system that cannot rename without replacing: a second name for the
        // file, which fails when it is taken, then the old name goes.
        if (::link (from.toRawUTF8(), to.toRawUTF8()) != 0)
            return false;

        if (::unlink (from.toRawUTF8()) != 0)
        {
            ::unlink (to.toRawUTF8());
            return false;
        }

        return true;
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

bool PresetManagerModel::isPresetFileName (const juce::File& file) const
{
    return hasPath (file) && file.hasFileExtension (presetExtension);
}

bool PresetManagerModel::isValidPresetFile (const juce::File& file) const
{
    if (! isPresetFileName (file))
        return false;

    const auto facts = PresetFileCache::get (file);
    return facts.parsed && facts.rootTag == processor->getPresetTag();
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

    if (! writePreset (*xml, file))
        return false;

    presetFileWritten (file);
    return true;
}

void PresetManagerModel::presetFileWritten (const juce::File& file)
{
    // Written over the current preset's own file, the preset holds the current sound
    // again, as after an overwrite.
    if (isCurrentPreset (file))
        changed = false;
}

bool PresetManagerModel::renameCurrentPreset (const juce::String& newName)
{
    if (! isValidName (newName))
        return false;

    const auto current = getCurrentPresetFile();

    // Factory presets keep their names: a new instance finds its initial preset by
    // its path.
    if (current.getFileNameWithoutExtension().isEmpty() || isFactoryPreset (current))
        return false;

    const auto target = current.getSiblingFile (newName + "." + presetExtension);

    // Never replace another preset, even one that another instance renames onto the
    // same name at this moment. On a case-insensitive file system a change of case
    // only names the same file, which is allowed.
    if (! (isSameFile (current, target) ? current.moveFileTo (target) : moveWithoutReplacing (current, target)))
        return false;

    // The file holds what it held under its old name: the state, its parameters and
    // the changed mark stay as they are, and only the name of the current preset
    // changes. Nothing is loaded, so nobody is told of a load.
    processor->loadPreset (target, true);
    setCurrentPresetFile (target);
    return true;
}

bool PresetManagerModel::isCurrentPreset (const juce::File& file) const
{
    return file.getFullPathName() == getCurrentPresetFile().getFullPathName();
}

bool PresetManagerModel::isFactoryPreset (const juce::File& file) const
{
    return isPresetFileName (file) && PresetFileCache::get (file).factoryMark;
}

//==============================================================================
std::vector<PresetFolderWalk::Entry> PresetManagerModel::scanPresetFolder (const juce::File& folder,
                                                                           const EntryOrder& comesBefore) const
{
    auto entries = PresetFolderWalk::walk (folder);

    // Every preset file of the tree in one pass through the file cache.
    const auto files = PresetFolderWalk::filesIn (entries);
    juce::Array<juce::File> presetFiles;
    std::vector<size_t> presetIndex;

    for (int i = 0; i < files.size(); ++i)
    {
        if (isPresetFileName (files.getReference (i)))
        {
            presetFiles.add (files.getReference (i));
            presetIndex.push_back ((size_t) i);
        }
    }

    const auto facts = PresetFileCache::get (presetFiles);
    const auto tag = processor->getPresetTag();
    std::vector<bool> valid ((size_t) files.size(), false);

    for (size_t k = 0; k < facts.size(); ++k)
        valid[presetIndex[k]] = facts[k].parsed && facts[k].rootTag == tag;

    // The files come in the order filesIn listed them: folder by folder, depth first.
    size_t nextFile = 0;

    const std::function<void (std::vector<PresetFolderWalk::Entry>&)> keepPresets = [&] (auto& list)
    {
        std::vector<PresetFolderWalk::Entry> kept;
        kept.reserve (list.size());

        for (auto& entry : list)
        {
            if (entry.isFolder)
                keepPresets (entry.children);

            if (entry.isFolder || valid[nextFile++])
                kept.push_back (std::move (entry));
        }

        list = std::move (kept);
        std::stable_sort (list.begin(), list.end(), comesBefore);
    };

    keepPresets (entries);
    return entries;
}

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

juce::File PresetManagerModel::getUserSaveFolder (const juce::String& bankName) const
{
    if (bankName.isNotEmpty())
        return getUserBankFolder (bankName);

    const auto folder = getPresetsFolder();

    if (! hasPath (folder))
        return {};

    const auto user = folder.getChildFile ("User");

    if (! user.isDirectory())
        user.createDirectory();

    return user;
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
