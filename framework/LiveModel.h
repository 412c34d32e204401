// Live sets: ten groups of six scenes, each scene naming one preset file.
// Selecting a scene tells the listeners (the processor loads the preset);
// the set is read from and written to live-set files (XML, "*.zekliveset").
// Runs on the message thread, except the host-state save and restore.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace juce
{
class LiveModel
{
public:
    /** One scene: the full path of the preset it recalls (empty for none). */
    class Scene
    {
    public:
        Scene (int sceneId, const juce::String& presetPath);

        /** "scene" with "id" and "preset". */
        juce::ValueTree toValueTree() const;
        /** Reads "preset" (as a normalised full path, empty when missing) and "id". */
        void fromValueTree (const juce::ValueTree& tree);

        /** The preset as a file (empty path when there is none). */
        juce::File getPresetFile() const;

        juce::String preset;
        int id = 0;   // 0..5, its index in the group
    };

    /** One group of six scenes. */
    class Group
    {
    public:
        Group (int groupId, const juce::String& defaultScenePreset);

        /** "group" with "id", "description" and its six "scene" children. */
        juce::ValueTree toValueTree() const;
        /** Reads "description", then each child whose "id" is 0..5 into that scene. */
        void fromValueTree (const juce::ValueTree& tree);

        juce::OwnedArray<Scene> scenes;
        int id = 0;   // 0..9, its index in the set
        juce::String description { "Untitled group" };
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A scene of a group was selected (scene 0..5, group 0..9). */
        virtual void sceneSelected (int scene, int group) = 0;
        /** Never called by the framework. */
        virtual void liveSetChanged() {}
    };

    static constexpr int numGroups = 10;
    static constexpr int numScenes = 6;

    /** Ten groups of six scenes, every scene naming defaultScenePreset. */
    LiveModel (const juce::String& defaultScenePreset, const juce::String& productName, const juce::String& companyName);

    /** roaming application data / company / product / "Live"; empty when unknown. */
    juce::File getLiveFolder() const;
    /** live folder / "Default." + fileExtension; empty when the folder is unknown. */
    juce::File getDefaultFile() const;
    /** "*." + fileExtension, for file dialogs. */
    juce::String getFileWildcard() const;
    /** The file last loaded or saved, else the default file. */
    juce::File getCurrentFile() const;

    /** Reads a live-set file into the set. Only an existing file with the live-set
        extension that parses as XML is read and becomes the current file.
        Selections do not change and nobody is notified. Returns true when read. */
    bool loadFromFile (const juce::File& file);
    /** Writes the set to the current file (the default file when none). */
    void save();
    /** Writes the set to the file, creating it and its folders; true on success. */
    bool saveToFile (const juce::File& file);

    juce::ValueTree toValueTree() const;
    /** Reads the groups of a "live" tree; groups with an id outside 0..9 are skipped. */
    void fromValueTree (const juce::ValueTree& tree);

    /** Makes the scene active and browsed when it names an existing preset file and
        is not already active; with notify the listeners get sceneSelected. Invalid
        indexes do nothing. */
    void selectScene (int group, int scene, bool notify);

    /** Browses the previous / next group (clamped to 0..9); marks the active scene
        again when the browsed group is the active one. Notifies nobody. */
    void selectPreviousGroup();
    void selectNextGroup();

    void addListener (Listener* l)    { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    int currentGroup = 0;     // group being browsed
    int currentScene = -1;    // scene marked in the browsed group; -1 none
    juce::String productName;
    juce::String companyName;
    juce::String fileExtension { "zekliveset" };
    juce::File currentFile;   // live-set file last loaded or saved
    int activeGroup = 0;      // group of the selected scene
    int activeScene = -1;     // selected scene; -1 none
    juce::OwnedArray<Group> groups;   // always numGroups groups of numScenes scenes

private:
    void stepGroup (int delta);

    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveModel)
};
} // namespace juce
