// Points the per-user folders of this process (XDG_DATA_HOME, XDG_CONFIG_HOME)
// at a fresh temporary folder for as long as it exists, so that a tool that
// opens the editor neither reads nor writes the user's own presets and
// settings. The factory presets of the source tree are copied in, so the
// preset bar shows what an installed plug-in shows.
//
// Make it before the processor, and before anything asks for those folders.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

class ScratchUserFolders
{
public:
    /** Creates the folders and sets the environment; presetsSource (may be
        empty or missing) is copied to where the processor looks for presets. */
    explicit ScratchUserFolders (const juce::File& presetsSource)
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("zirna-tool-XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
            return;

        root = juce::File (juce::String (pattern.c_str()));
        const auto data = root.getChildFile ("data");
        const auto config = root.getChildFile ("config");
        config.createDirectory();

        const auto presets = data.getChildFile ("Vantrel").getChildFile ("Vantrel Zirna").getChildFile ("Presets");
        presets.createDirectory();

        if (presetsSource.isDirectory())
            presetsSource.copyDirectoryTo (presets);

        setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchUserFolders()
    {
        if (root != juce::File())
            root.deleteRecursively();
    }

    /** False when the temporary folder could not be made (the environment is unchanged). */
    bool isValid() const { return root != juce::File(); }

private:
    juce::File root;

    JUCE_DECLARE_NON_COPYABLE (ScratchUserFolders)
};
