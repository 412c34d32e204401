#include "SpecialFolders.h"

#include <cstdlib>

namespace ZEK
{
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

        if (juce::File::isAbsolutePath (homePath) && homePath != "/")
            return juce::File (homePath).getChildFile (fallbackBelowHome);
    }

    return {};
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
