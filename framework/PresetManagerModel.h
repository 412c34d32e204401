// The file side of presets: where they live (factory presets and user banks
// below one presets folder), which file is the current preset and whether it
// was edited since it was loaded; validating, loading, saving, overwriting and
// renaming preset files, and the numbers that order preset folders in menus.
// Reports nothing: invalid files are ignored and writes return a success flag.
#pragma once

#include "PresetFolderWalk.h"
#include "PreseteableProcessor.h"

#include <atomic>
#include <functional>
#include <vector>

namespace juce
{
class PresetManagerModel
{
public:
    /** Told when a preset was loaded. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A preset was loaded; presetPath is its full path. While this runs, the
            model's current preset is still the previous one. */
        virtual void presetChanged (juce::String presetPath) = 0;
    };

    /** The processor must outlive the model. */
    explicit PresetManagerModel (PreseteableProcessor& processor,
                                 const juce::String& companyName = "Vantrel",
                                 const juce::String& productName = "Vantrel Zirna");

    //==============================================================================
    /** all-users application data / company / product / "Presets"; a default File
        (empty path) when the application-data folder is unknown. */
    juce::File getPresetsFolder() const;

    /** presets folder / defaultPresetName.presetExtension; empty when the folder is unknown. */
    juce::File getDefaultPresetFile() const;

    /** True for an existing file (not a folder) with the preset extension (any case)
        that parses as XML with the processor's preset tag as its root. The file is
        read only when it changed since it was last read in this process. */
    bool isValidPresetFile (const juce::File& file) const;

    /** Loads a valid preset file into the processor (unless it is already the current
        preset and force is false), notifies the listeners, then makes it the current
        preset and clears `changed`. Returns true when it loaded; a file the processor
        refuses (one that broke since it was validated) changes nothing. */
    bool loadPreset (const juce::File& file, bool force);

    /** Makes the file the current preset unless its path is empty; loads nothing,
        notifies nobody and leaves `changed` alone. */
    void setCurrentPresetFile (const juce::File& file);

    /** The current preset file (a copy). Safe on any thread: a host restores the
        current preset on its own thread while the editor reads it. */
    juce::File getCurrentPresetFile() const;

    /** Writes the processor's current state over the current preset file when that is
        an existing, writable file. Clears `changed` only when the write succeeded;
        returns whether it wrote. A failed write leaves the file as it was. */
    bool overwriteCurrentPreset();

    /** Writes the current state (without the factory mark) to the file. Creates no
        folder and keeps the current preset; `changed` clears when the file is the
        current preset's own (it then holds the current state), and stays otherwise.
        Returns whether it wrote. */
    bool savePresetAs (const juce::File& file);

    /** Tells the model that the file has just been written with the current state (by
        savePresetAs, or by a bar that writes its own files): `changed` clears when it
        is the current preset's own file. */
    void presetFileWritten (const juce::File& file);

    /** Renames the current preset file to newName + "." + presetExtension in the same
        folder and makes the renamed file the current preset without loading it: the
        processor's state, its parameters and `changed` stay as they are, and the
        listeners are not told (nothing was loaded); the processor records the new
        path. Refuses a factory preset, a name that isValidName rejects, and never
        replaces another file, not even one that another instance renames onto the
        same name at the same moment. Returns true when the file was renamed. */
    bool renameCurrentPreset (const juce::String& newName);

    /** True when the file's path equals the current preset's path. */
    bool isCurrentPreset (const juce::File& file) const;

    /** True for an existing preset file (extension, parses) whose root element's first
        attribute has the value "factory". Read again only when the file changed. */
    bool isFactoryPreset (const juce::File& file) const;

    /** True when the first entry comes before the second in a folder's listing. */
    using EntryOrder = std::function<bool (const PresetFolderWalk::Entry&, const PresetFolderWalk::Entry&)>;

    /** The sub-folders and valid preset files below folder as preset menus list them:
        one PresetFolderWalk (each folder entered once, no deeper than its limit),
        files that are no valid preset left out (folders stay, even when empty), and
        each folder's entries put in order by comesBefore, keeping the file system's
        order among entries it holds equal. */
    std::vector<PresetFolderWalk::Entry> scanPresetFolder (const juce::File& folder, const EntryOrder& comesBefore) const;

    /** Names of the user banks: the sub-folders of presets folder / "User". */
    juce::StringArray getUserBanks() const;

    /** presets folder / "User" / bankName, created with its parents when missing.
        A default File (empty path) when the name is not acceptable or the presets
        folder is unknown. */
    juce::File getUserBankFolder (const juce::String& bankName) const;

    /** Where a preset saved or imported into user bank bankName goes: getUserBankFolder
        of the name, or for an empty name the "User" folder itself, created when missing. */
    juce::File getUserSaveFolder (const juce::String& bankName) const;

    //==============================================================================
    /** Largest preset file read, in bytes: presets take a few KiB. */
    static constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

    /** True when a typed name can become a file or folder name inside its own folder:
        not empty, no path separator or drive colon, no "..", no leading "~" and no
        control characters. Every place that turns a typed name into a file uses it. */
    static bool isValidName (const juce::String& name);

    /** The two-digit order of a name carrying "_NN " (0..99); 999 when it carries none. */
    static int getNameOrder (const juce::String& name);

    /** The name as shown: the text after "_NN ", or the name unchanged when it has none. */
    static juce::String getNameWithoutOrder (const juce::String& name);

    //==============================================================================
    juce::String productName;
    juce::String companyName;
    juce::String defaultPresetName { "Default" };
    juce::String presetExtension { "zekpreset" };

    /** Edited since the current preset was loaded; written from any thread. */
    std::atomic<bool> changed { false };

    void addListener (Listener* l)    { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    /** Writes a preset element to a file in the preset text format, replacing an
        existing file whole or not at all (a failed write leaves it as it was).
        Refuses a folder, a file whose folder does not exist and a read-only file;
        returns whether it wrote. */
    bool writePreset (const juce::XmlElement& xml, const juce::File& file) const;

private:
    /** A path with the preset extension (any case). */
    bool isPresetFileName (const juce::File& file) const;

    juce::File currentPresetFile;           // guarded by currentPresetLock
    mutable juce::SpinLock currentPresetLock;
    juce::ListenerList<Listener> listeners;
    PreseteableProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE (PresetManagerModel)
};
} // namespace juce
