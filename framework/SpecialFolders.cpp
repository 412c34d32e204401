/*
 * Finds the plug-in's folders on Linux from the XDG variables, falling back below HOME, and
 * accepts a stored path only when it is absolute, so every folder is either absolute or an empty
 * File.
 */
#include "SpecialFolders.h"

#include <cstdlib>

namespace ZEK
{
// An absolute value of the variable wins, otherwise HOME joined with the fallback (HOME=/home/a
// gives /home/a/.local/share), otherwise an empty File.
juce::File SpecialFolders::fromEnvironment (const char* variable, const char* fallbackBelowHome)
{
    if (const char* value = std::getenv (variable))
    {
        const juce::String path = juce::String::fromUTF8 (value);

        // Relative values are invalid and ignored, as the XDG rules say.
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }

    if (const char* home = std::getenv ("HOME"))
    {
        const juce::String homePath = juce::String::fromUTF8 (home);

        // A HOME of "/" is refused, so no folder lands directly below the filesystem root.
        if (juce::File::isAbsolutePath (homePath) && homePath != "/")
            return juce::File (homePath).getChildFile (fallbackBelowHome);
    }

    return {};
}

juce::File SpecialFolders::fileFromStoredPath (const juce::String& path)
{
   #if JUCE_WINDOWS
    // "C:\x" and "C:/x" count as absolute, but the drive-relative "C:x" does not, because the
    // third character must be a separator.
    const bool driveAbsolute = path.length() >= 3 && juce::CharacterFunctions::isLetter (path[0])
                                && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool absolute = driveAbsolute || path.startsWith ("\\\\");
   #else
    const bool absolute = path.startsWithChar ('/');
   #endif

    return absolute ? juce::File (path) : juce::File();
}

juce::File SpecialFolders::getAllUsersApplicationDataFolder()
{
    return fromEnvironment ("XDG_DATA_HOME", ".local/share");
}

juce::File SpecialFolders::getRoamingApplicationDataFolder()
{
    return fromEnvironment ("XDG_CONFIG_HOME", ".config");
}

juce::File SpecialFolders::getProgramFilesFolder()
{
    return fromEnvironment ("XDG_DATA_HOME", ".local/share");
}
} // namespace ZEK
