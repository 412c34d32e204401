/*
 * Builds chooser requests from the preset model and runs the load dialog, whose answer goes
 * straight to the model.
 */
#include "ui/presets/PresetChooser.h"

namespace ZEK
{
FileChooserRequest PresetChooser::request (const juce::PresetManagerModel& model, const juce::String& title, int flags)
{
    FileChooserRequest chooser;
    chooser.title = title;
    chooser.startFolder = model.getPresetsFolder();
    chooser.patterns = "*." + model.presetExtension;
    chooser.flags = flags;
    return chooser;
}

void PresetChooser::showLoadPresetDialog (juce::Component& owner, juce::PresetManagerModel& model)
{
    const auto chooser = request (model, "Load preset",
                                  juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);

    // The dialog layer answers only while owner exists, and the model outlives it.
    DialogLayer::chooseFiles (owner, chooser, [&model] (const juce::Array<juce::File>& files)
    {
        // A cancelled chooser brings an empty list, so an empty File is passed and the model
        // decides; false asks for a load that is not forced.
        model.loadPreset (files.isEmpty() ? juce::File() : files.getFirst(), false);
    });
}
} // namespace ZEK
