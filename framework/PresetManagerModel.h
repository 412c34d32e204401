// The file side of presets: where they live, which file is the current preset
// and whether it was edited since it was loaded.
// (Validation, loading, saving, renaming and user banks are added with the
// preset work; this is the part the processor base needs.)
#pragma once

#include "PreseteableProcessor.h"

#include <atomic>

namespace juce
{
class PresetManagerModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A preset was loaded; presetPath is its full path. */
        virtual void presetChanged (juce::String presetPath) = 0;
    };

    explicit PresetManagerModel (PreseteableProcessor& processor,
                                 const juce::String& companyName = "Vantrel",
                                 const juce::String& productName = "Vantrel Zirna");

    /** all-users application data / company / product / "Presets"; empty when unknown. */
    juce::File getPresetsFolder() const;

    /** presets folder / defaultPresetName.presetExtension */
    juce::File getDefaultPresetFile() const;

    /** Makes the file the current preset unless its path is empty; loads nothing. */
    void setCurrentPresetFile (const juce::File& file);

    juce::File getCurrentPresetFile() const { return currentPresetFile; }

    /** Loads a preset file into the processor when it is valid (and, unless forced,
        not already the current one). Returns true when it loaded. */
    bool loadPreset (const juce::File& file, bool force);

    bool isValidPresetFile (const juce::File& file) const;

    juce::String productName;
    juce::String companyName;
    juce::String defaultPresetName { "Default" };
    juce::String presetExtension { "zekpreset" };

    /** Edited since the current preset was loaded; written from any thread. */
    std::atomic<bool> changed { false };

    void addListener (Listener* l)    { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

private:
    juce::File currentPresetFile;
    juce::ListenerList<Listener> listeners;
    PreseteableProcessor* processor;
};
} // namespace juce
