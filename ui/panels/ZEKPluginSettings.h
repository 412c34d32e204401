// The editor's per-user settings (window size and animation switch), kept in
// "plugin.settings" under the user's roaming application data and shared by
// every instance of the plug-in.
//
// The editor opens one store when it is built, changes the tree while it runs
// and calls save() when it closes:
//
//     ZEKPluginSettings settings { ZEKPluginSettings::getDefaultFile() };
//     settings.setGuiSize (3);
//     settings.save();
//
// The file is JUCE XML text with its declaration, lines wrapped at 60 columns
// and CR LF line ends. Elements and attributes the store does not know are kept
// and written back, and so is a root tag other than "settings".
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ZEKPluginSettings
{
public:
    /** Opens the store on a settings file and reads it once through the strict XML
        reader. A missing or unreadable file (or a folder in its place) leaves the
        store empty and the file untouched. An empty path means there is no settings
        file: nothing is read, and save() writes nothing. */
    explicit ZEKPluginSettings (const juce::File& settingsFile);

    /** "plugin.settings" in "Vantrel" / "Vantrel Zirna" under the roaming
        application data; an empty File when that folder cannot be found. */
    static juce::File getDefaultFile();

    /** Stores the selected editor size id in the "gui" child (created when missing). */
    void setGuiSize (int id);

    /** The stored editor size id: 2 when none is stored, 0 when it is not a number.
        Creates the "gui" child when missing. */
    int getGuiSize();

    /** Writes the whole tree to the file, creating its folders when missing. The
        new text goes to a temporary file in the same folder that then replaces
        the old file in one step, so the file is never left half written and two
        editors saving at once leave one of their versions whole. Returns false
        when nothing could be written (or there is no file); the old file then
        stays as it was. */
    bool save() const;

    /** The settings; the editor reads and writes "enable_animation" of the "gui"
        child directly. */
    juce::ValueTree tree { "settings" };

    /** The settings file; empty when there is none. */
    juce::File file;

    /** Type of the child that holds the editor settings. */
    const juce::String guiKey { "gui" };

    /** Property of the size id. */
    const juce::String sizeKey { "size" };

private:
    juce::ValueTree getGuiChild();
};
