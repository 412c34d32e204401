/*
 * Holds a live set as ten groups of six scenes, built in the constructor, and converts it to and
 * from a "live" value tree that is read and written through the user-data file helpers. Loading
 * merges a file's groups and scenes into the existing objects by their ids, so loading never
 * changes how many groups and scenes there are. Selection keeps two pairs: the active group and
 * scene, which selectScene sets and announces, and the browsed group and scene, which group
 * stepping moves without notifying. getCurrentFile and save fall back to the default file in the
 * live folder when no file name is set.
 */
#include "LiveModel.h"

#include "SpecialFolders.h"
#include "UserDataFile.h"
#include "XmlFileReader.h"

namespace juce
{
//==============================================================================
LiveModel::Scene::Scene (int sceneId, const juce::String& presetPath) : preset (presetPath), id (sceneId)
{
}

juce::ValueTree LiveModel::Scene::toValueTree() const
{
    juce::ValueTree tree ("scene");
    tree.setProperty ("id", id, nullptr);
    tree.setProperty ("preset", preset, nullptr);
    return tree;
}

void LiveModel::Scene::fromValueTree (const juce::ValueTree& tree)
{
    // The stored path is turned into a full path through SpecialFolders before it is kept. The id
    // is taken from the tree as it stands, so a missing "id" reads as 0.
    preset = ZEK::SpecialFolders::fileFromStoredPath (tree.getProperty ("preset").toString()).getFullPathName();
    id = tree.getProperty ("id");
}

juce::File LiveModel::Scene::getPresetFile() const
{
    return ZEK::SpecialFolders::fileFromStoredPath (preset);
}

//==============================================================================
LiveModel::Group::Group (int groupId, const juce::String& defaultScenePreset) : id (groupId)
{
    for (int i = 0; i < numScenes; ++i)
        scenes.add (new Scene (i, defaultScenePreset));
}

juce::ValueTree LiveModel::Group::toValueTree() const
{
    juce::ValueTree tree ("group");
    tree.setProperty ("id", id, nullptr);
    tree.setProperty ("description", description, nullptr);

    for (auto* scene : scenes)
        tree.appendChild (scene->toValueTree(), nullptr);

    return tree;
}

void LiveModel::Group::fromValueTree (const juce::ValueTree& tree)
{
    description = tree.getProperty ("description").toString();

    for (const auto& child : tree)
    {
        const int sceneId = child.getProperty ("id");

        // A child without an "id" reads as 0 and lands in scene 0. Ids outside 0..5 are ignored,
        // and scenes the tree does not name keep their presets.
        if (juce::isPositiveAndBelow (sceneId, scenes.size()))
            scenes[sceneId]->fromValueTree (child);
    }
}

//==============================================================================
LiveModel::LiveModel (const juce::String& defaultScenePreset, const juce::String& product, const juce::String& company)
    : productName (product), companyName (company)
{
    for (int i = 0; i < numGroups; ++i)
        groups.add (new Group (i, defaultScenePreset));
}

juce::File LiveModel::getLiveFolder() const
{
    return ZEK::UserDataFile::getFolder (companyName, productName, "Live");
}

juce::File LiveModel::getDefaultFile() const
{
    return ZEK::UserDataFile::getDefaultFile (getLiveFolder(), fileExtension);
}

juce::String LiveModel::getFileWildcard() const
{
    return "*." + fileExtension;
}

juce::File LiveModel::getCurrentFile() const
{
    // A current file with an empty file name counts as unset.
    return currentFile.getFileName().isNotEmpty() ? currentFile : getDefaultFile();
}

bool LiveModel::loadFromFile (const juce::File& file)
{
    const auto xml = ZEK::UserDataFile::read (file, fileExtension);

    // A file that does not parse leaves the set and the current file alone.
    if (xml == nullptr)
        return false;

    // The current file changes before the tree is applied. Groups the file does not name keep what
    // they held.
    currentFile = file;
    fromValueTree (ZEK::XmlFileReader::toValueTree (*xml));
    return true;
}

void LiveModel::save()
{
    if (currentFile.getFileName().isEmpty())
        currentFile = getDefaultFile();

    // A current file with another extension is not written at all. For example, a current file
    // "set.xml" makes save do nothing. The result of saveToFile is dropped.
    if (currentFile.hasFileExtension (fileExtension))
        saveToFile (currentFile);
}

bool LiveModel::saveToFile (const juce::File& file)
{
    return ZEK::UserDataFile::write (toValueTree(), file);
}

juce::ValueTree LiveModel::toValueTree() const
{
    juce::ValueTree tree ("live");
    tree.setProperty ("product", productName, nullptr);

    juce::ValueTree groupsTree ("groups");

    for (auto* group : groups)
        groupsTree.appendChild (group->toValueTree(), nullptr);

    tree.appendChild (groupsTree, nullptr);
    return tree;
}

void LiveModel::fromValueTree (const juce::ValueTree& tree)
{
    for (const auto& child : tree.getChildWithName ("groups"))
    {
        const int groupId = child.getProperty ("id");

        // Same merge rule as the scenes: a group without an "id" lands in group 0, and ids outside
        // 0..9 are skipped.
        if (juce::isPositiveAndBelow (groupId, groups.size()))
            groups[groupId]->fromValueTree (child);
    }
}

void LiveModel::selectScene (int group, int scene, bool notify)
{
    if (! juce::isPositiveAndBelow (group, groups.size()))
        return;

    auto* g = groups[group];

    if (! juce::isPositiveAndBelow (scene, g->scenes.size()))
        return;

    // A scene whose preset file does not exist cannot be selected, so listeners are only told of
    // scenes with a preset on disk.
    if (! g->scenes[scene]->getPresetFile().existsAsFile())
        return;

    // Reselecting the active scene returns before the browsed pair is reset, so the browsed group
    // stays where stepping left it.
    if (group == activeGroup && scene == activeScene)
        return;

    activeScene = scene;
    activeGroup = group;
    currentGroup = group;
    currentScene = scene;

    if (notify)
        listeners.call ([this] (Listener& l) { l.sceneSelected (activeScene, activeGroup); });
}

void LiveModel::selectPreviousGroup()
{
    stepGroup (-1);
}

void LiveModel::selectNextGroup()
{
    stepGroup (1);
}

void LiveModel::stepGroup (int delta)
{
    // The browsed group is clamped. For example, at group 9 selectNextGroup stays at 9, and at 0
    // selectPreviousGroup stays at 0.
    currentGroup = juce::jlimit (0, groups.size() - 1, currentGroup + delta);
    // With active group 3 and scene 2, stepping onto group 3 marks scene 2 again, and any other
    // group marks no scene (-1).
    currentScene = currentGroup == activeGroup ? activeScene : -1;
}
} // namespace juce
