/*
 * Tests for juce::LiveModel, a set of ten groups of six scenes in which each scene names a preset
 * file. selectScene sets an active pair, while the group steps move a separate browsed current
 * pair. A fixture creates a temporary folder holding one readable preset and attaches a
 * SceneRecorder, so each test can check both the model's fields and the listener calls it caused.
 * The tests cover the fresh layout, selection with and without notification, refusal of bad
 * indices or unusable presets, clamped group browsing, XML save and load, tolerant parsing,
 * refused files and the default save location.
 */
#include <gtest/gtest.h>

#include "framework/LiveModel.h"

#include <utility>
#include <vector>

namespace
{
// Listener that keeps every sceneSelected call in arrival order, so tests can count notifications
// and check their arguments.
struct SceneRecorder : juce::LiveModel::Listener
{
    // Each call is stored as (scene, group), the order the listener receives them, which is the
    // reverse of selectScene's (group, scene) arguments.
    void sceneSelected (int scene, int group) override { calls.emplace_back (scene, group); }
    std::vector<std::pair<int, int>> calls;
};

// A temporary folder with a preset file that scenes can name.
struct LiveModelFixture : ::testing::Test
{
    // Each test gets a fresh nonexistent child of the temp directory, so runs never see each
    // other's files. The preset holds a minimal XML root, so scenes that name it point at an
    // existing file.
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("live-", "", false);
        folder.createDirectory();
        preset = folder.getChildFile ("Lead.zekpreset");
        preset.replaceWithText ("<vantrel_zirna/>");
        // The recorder is attached before any test body runs, so every notification a test causes
        // is recorded.
        model.addListener (&recorder);
    }

    // Detaches the recorder first, then deletes the folder along with every file a test wrote into
    // it.
    void TearDown() override
    {
        model.removeListener (&recorder);
        folder.deleteRecursively();
    }

    juce::File folder, preset;
    // FileRoundTrip shows the first name becomes the product attribute of saved files, and
    // SaveWithoutCurrentFileWritesTheDefaultFile shows both names form the default path.
    juce::LiveModel model { {}, "Vantrel Zirna", "Vantrel" };
    SceneRecorder recorder;
};
} // namespace

TEST_F (LiveModelFixture, NewModelHasTenGroupsOfSixEmptyScenes)
{
    ASSERT_EQ (model.groups.size(), 10);

    for (int g = 0; g < 10; ++g)
    {
        EXPECT_EQ (model.groups[g]->id, g);
        EXPECT_EQ (model.groups[g]->description, "Untitled group");
        ASSERT_EQ (model.groups[g]->scenes.size(), 6);

        for (int s = 0; s < 6; ++s)
        {
            EXPECT_EQ (model.groups[g]->scenes[s]->id, s);
            EXPECT_TRUE (model.groups[g]->scenes[s]->preset.isEmpty());
        }
    }

    // An index of -1 means no scene, while the group indices start at 0, so a fresh model has
    // nothing selected.
    EXPECT_EQ (model.activeScene, -1);
    EXPECT_EQ (model.activeGroup, 0);
    EXPECT_EQ (model.currentScene, -1);
    EXPECT_EQ (model.currentGroup, 0);
    EXPECT_EQ (model.getFileWildcard(), "*.zekliveset");
}

TEST_F (LiveModelFixture, SelectSceneNotifiesOnceWithSceneAndGroup)
{
    model.groups[2]->scenes[3]->preset = preset.getFullPathName();

    // selectScene takes (group, scene, notify). A valid choice moves both the active and current
    // pairs and notifies once.
    model.selectScene (2, 3, true);
    EXPECT_EQ (model.activeGroup, 2);
    EXPECT_EQ (model.activeScene, 3);
    EXPECT_EQ (model.currentGroup, 2);
    EXPECT_EQ (model.currentScene, 3);
    ASSERT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (recorder.calls[0], std::make_pair (3, 2));

    // Reselecting the pair that is already active sends no second notification.
    model.selectScene (2, 3, true);
    EXPECT_EQ (recorder.calls.size(), 1u);

    // Without notification the selection still moves.
    model.groups[4]->scenes[0]->preset = preset.getFullPathName();
    // With notify false the pair still moves, but the recorder stays at one call.
    model.selectScene (4, 0, false);
    EXPECT_EQ (model.activeGroup, 4);
    EXPECT_EQ (model.activeScene, 0);
    EXPECT_EQ (recorder.calls.size(), 1u);
}

TEST_F (LiveModelFixture, InvalidSelectionChangesNothing)
{
    // Every scene first names the valid preset, so only the indices and the three scenes altered
    // below can cause a refusal.
    for (auto* g : model.groups)
        for (auto* s : g->scenes)
            s->preset = preset.getFullPathName();

    // Group 1 gets three unusable presets: scene 1 has an empty path, scene 2 names a file that
    // does not exist, and scene 3 names a directory.
    model.groups[1]->scenes[1]->preset = {};
    model.groups[1]->scenes[2]->preset = folder.getChildFile ("Missing.zekpreset").getFullPathName();
    model.groups[1]->scenes[3]->preset = folder.getFullPathName();

    // Groups 12 and 10 are past the ten groups and -1 is below them; scenes 6 and -1 are outside
    // the six. The last three cases are the unusable presets, and each must leave the initial
    // state untouched.
    const std::pair<int, int> cases[] = { { 12, 0 }, { 10, 0 }, { -1, 0 }, { 2, 6 }, { 2, -1 },
                                          { 1, 1 }, { 1, 2 }, { 1, 3 } };

    for (const auto& [group, scene] : cases)
    {
        model.selectScene (group, scene, true);
        EXPECT_EQ (model.activeScene, -1) << group << "/" << scene;
        EXPECT_EQ (model.activeGroup, 0) << group << "/" << scene;
        EXPECT_EQ (model.currentScene, -1) << group << "/" << scene;
        EXPECT_EQ (model.currentGroup, 0) << group << "/" << scene;
    }

    EXPECT_TRUE (recorder.calls.empty());
}

TEST_F (LiveModelFixture, GroupStepsClampAndReMarkTheActiveScene)
{
    // Stepping back from group 0 stays at 0, and twelve forward steps stop at group 9.
    model.selectPreviousGroup();
    EXPECT_EQ (model.currentGroup, 0);

    for (int i = 0; i < 12; ++i)
        model.selectNextGroup();

    EXPECT_EQ (model.currentGroup, 9);
    // Group 9 holds no active scene, so currentScene stays -1.
    EXPECT_EQ (model.currentScene, -1);

    model.groups[2]->scenes[3]->preset = preset.getFullPathName();
    model.selectScene (2, 3, false);
    // Browsing away from the active group shows no scene (-1). Coming back to group 2 shows its
    // active scene 3 again.
    model.selectNextGroup();
    EXPECT_EQ (model.currentGroup, 3);
    EXPECT_EQ (model.currentScene, -1);
    model.selectPreviousGroup();
    EXPECT_EQ (model.currentGroup, 2);
    EXPECT_EQ (model.currentScene, 3);

    // Browsing changes neither the active pair nor notifies anyone.
    EXPECT_EQ (model.activeGroup, 2);
    EXPECT_EQ (model.activeScene, 3);
    EXPECT_TRUE (recorder.calls.empty());
}

TEST_F (LiveModelFixture, FileRoundTrip)
{
    model.groups[0]->description = "Verse";
    // Quotes and an ampersand check that XML escaping survives the round trip.
    model.groups[9]->description = "Outro & \"end\"";
    model.groups[0]->scenes[5]->preset = preset.getFullPathName();
    // This preset file does not exist, yet saving and loading keep its path.
    model.groups[9]->scenes[0]->preset = folder.getChildFile ("Other.zekpreset").getFullPathName();

    // The sub/dir parents do not exist yet, so saveToFile has to create them.
    const auto file = folder.getChildFile ("sub/dir/Show.zekliveset");
    ASSERT_TRUE (model.saveToFile (file));

    const auto text = file.loadFileAsString();
    // The XML declaration must be followed by CRLF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<live product=\"Vantrel Zirna\">"));

    juce::LiveModel loaded ({}, "Vantrel Zirna", "Vantrel");
    EXPECT_TRUE (loaded.loadFromFile (file));
    EXPECT_EQ (loaded.currentFile, file);
    EXPECT_EQ (loaded.getCurrentFile(), file);
    // Comparing toValueTree output checks every group and scene at once.
    EXPECT_TRUE (loaded.toValueTree().isEquivalentTo (model.toValueTree()));
    EXPECT_EQ (loaded.groups[9]->description, "Outro & \"end\"");
    EXPECT_EQ (loaded.groups[0]->scenes[5]->preset, preset.getFullPathName());

    // Loading neither selects nor notifies.
    EXPECT_EQ (loaded.activeScene, -1);
}

TEST_F (LiveModelFixture, ForeignRootAndOutOfRangeIdsAreSkipped)
{
    const auto file = folder.getChildFile ("Hand.zekliveset");
    // The root is <other> and the file still loads. Group id 12 is out of range and skipped, scene
    // id 9 is skipped, and the <x> element with id 3 is still read as a group.
    file.replaceWithText ("<other><groups>"
                          "<group id=\"12\" description=\"Nope\"/>"
                          "<group id=\"1\" description=\"Chorus\">"
                          "<scene id=\"2\" preset=\"" + preset.getFullPathName() + "\"/>"
                          "<scene id=\"9\" preset=\"" + preset.getFullPathName() + "\"/>"
                          "</group>"
                          "<x id=\"3\"/>"
                          "</groups></other>");

    EXPECT_TRUE (model.loadFromFile (file));
    ASSERT_EQ (model.groups.size(), 10);
    EXPECT_EQ (model.groups[1]->description, "Chorus");
    EXPECT_EQ (model.groups[1]->scenes[2]->preset, preset.getFullPathName());
    // The out-of-range scene adds nothing, so the group keeps exactly six scenes.
    EXPECT_EQ (model.groups[1]->scenes.size(), 6);
    // A group element without a description reads an empty one.
    EXPECT_EQ (model.groups[3]->description, "");

    // Groups absent from the file keep their default description.
    for (int g : { 0, 2, 9 })
        EXPECT_EQ (model.groups[g]->description, "Untitled group");
}

TEST_F (LiveModelFixture, RefusedFilesKeepTheSetAndTheCurrentFile)
{
    const auto good = folder.getChildFile ("Good.zekliveset");
    model.groups[0]->description = "Kept";
    ASSERT_TRUE (model.saveToFile (good));
    // A successful load makes good the currentFile, which every refused load below must keep.
    ASSERT_TRUE (model.loadFromFile (good));

    const auto broken = folder.getChildFile ("Broken.zekliveset");
    // Truncated XML that cannot be parsed.
    broken.replaceWithText ("<live><groups><group id=\"0\" description=\"Lost\"");
    const auto wrongExtension = folder.getChildFile ("Show.xml");
    wrongExtension.replaceWithText (good.loadFileAsString());
    const auto folderWithExtension = folder.getChildFile ("Dir.zekliveset");
    folderWithExtension.createDirectory();

    // The five refused files are unparsable text, valid content with the wrong extension, a
    // directory with the right extension, a missing file and a default File. Each load must fail
    // and change neither the set nor currentFile.
    for (const auto& file : { broken, wrongExtension, folderWithExtension,
                              folder.getChildFile ("Missing.zekliveset"), juce::File() })
    {
        EXPECT_FALSE (model.loadFromFile (file)) << file.getFullPathName();
        EXPECT_EQ (model.currentFile, good);
        EXPECT_EQ (model.groups[0]->description, "Kept");
    }
}

TEST_F (LiveModelFixture, SaveWithoutCurrentFileWritesTheDefaultFile)
{
    // The default file sits under XDG_CONFIG_HOME, in a path built from the two names given to the
    // model, then Live/Default.zekliveset.
    const auto expected = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
                              .getChildFile ("Vantrel/Vantrel Zirna/Live/Default.zekliveset");
    // Deleted first, so existsAsFile can only pass if save itself wrote the file.
    expected.getParentDirectory().deleteRecursively();

    // With no currentFile, getCurrentFile reports the default path. save writes there and records
    // that path as currentFile.
    EXPECT_EQ (model.getCurrentFile(), expected);
    model.save();
    EXPECT_TRUE (expected.existsAsFile());
    EXPECT_EQ (model.currentFile, expected);

    // Removes the default folder again so no state is left behind for other runs.
    expected.getParentDirectory().deleteRecursively();
}
