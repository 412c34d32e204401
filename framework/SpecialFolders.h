// Where the plug-in keeps its files. On Windows these are the shell's
// all-users application data, roaming application data and program files
// folders; on Linux the XDG data and config homes stand in for the first two.
#pragma once

#include <juce_core/juce_core.h>

namespace ZEK
{
class SpecialFolders
{
public:
    /** Folder shared by all users (presets): $XDG_DATA_HOME, else ~/.local/share.
        Returns a default File (empty path) when no absolute folder can be found. */
    static juce::File getAllUsersApplicationDataFolder();

    /** The user's roaming folder (live sets, MIDI mappings, settings):
        $XDG_CONFIG_HOME, else ~/.config. Empty File when none can be found. */
    static juce::File getRoamingApplicationDataFolder();

    /** Folder of installed programs (the manual): $XDG_DATA_HOME, else ~/.local/share,
        as the user's install lands there too. Empty File when none can be found. */
    static juce::File getProgramFilesFolder();

    /** The file named by a path read back from a host state or a file. Only an absolute
        path counts; anything else (empty, relative, starting with "~") gives a default
        File with an empty path, so it can never name a file relative to wherever the
        host happens to run. */
    static juce::File fileFromStoredPath (const juce::String& path);

private:
    static juce::File fromEnvironment (const char* variable, const char* fallbackBelowHome);
};
} // namespace ZEK
