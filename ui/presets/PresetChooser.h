// The file choosers of the preset bars.
#pragma once

#include "framework/PresetManagerModel.h"
#include "ui/dialogs/DialogLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
/**
    File choosers for presets: each opens on the presets folder and shows the
    model's preset files. Message thread.
*/
class PresetChooser
{
public:
    /** A chooser titled title, opening on model's presets folder, showing files
        with the preset extension, with the given juce::FileBrowserComponent flags. */
    static FileChooserRequest request (const juce::PresetManagerModel& model, const juce::String& title, int flags);

    /** "Load preset": asks owner's dialog layer for one preset file and loads it
        into model (not forced). A cancelled chooser brings no file, which the
        model refuses. model must outlive owner. */
    static void showLoadPresetDialog (juce::Component& owner, juce::PresetManagerModel& model);
};
} // namespace ZEK
