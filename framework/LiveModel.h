// Live sets: ten groups of six scenes, each scene recalling a preset.
// (Groups, scenes and files are added with the live-set work; this is the part
// the processor base needs.)
#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class LiveModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A scene of a group was selected. */
        virtual void sceneSelected (int scene, int group) = 0;
        /** Never called by the framework. */
        virtual void liveSetChanged() {}
    };

    LiveModel (const juce::String& defaultScenePreset, const juce::String& productName, const juce::String& companyName);

    void addListener (Listener* l)    { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    // What the host state stores and restores (the full set and its file format
    // come with the live-set work).
    /** "Live" folder below the user's roaming application data; empty when unknown. */
    juce::File getLiveFolder() const;
    /** live folder / "Default." + fileExtension */
    juce::File getDefaultFile() const;
    /** The live-set file last loaded or saved, else the default file. */
    juce::File getCurrentFile() const;
    /** Makes an existing live-set file the current file. */
    void loadFromFile (const juce::File& file);
    /** Selects a scene of a group. */
    void selectScene (int group, int scene, bool notify);
    /** Writes the current file. */
    void save();

    juce::String fileExtension { "zekliveset" };
    juce::File currentFile;
    int activeGroup = 0;
    int activeScene = -1;

    juce::String defaultScenePreset;
    juce::String productName;
    juce::String companyName;

private:
    juce::ListenerList<Listener> listeners;
};
} // namespace juce
