// The editor base's main menu and its live-set and MIDI-mapping file dialogs,
// answered through the dialog layer.
#include <gtest/gtest.h>

#include "tests/ui/editor/EditorBaseTestSupport.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "framework/PostedMessages.h"
#include "ui/dialogs/DesktopLauncher.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using Answer = ZEK::DialogAnswer;

// Expected menuText rows of the preset section; each row is an action with id -1, so the tests
// choose rows by their text with Answer::menuPath.
const std::string presetRows = "# Presets\n"
                               "Load preset... #-1 action\n"
                               "Delete current preset... #-1 action\n"
                               "Import presets from folder... #-1 action\n"
                               "Open preset folder #-1 action\n";
// Header and three rows: four lines, the 4 that buildMainMenu counts for a live section below.
const std::string liveRows = "# Live\n"
                             "Load Live Set... #-1 action\n"
                             "Save Live Set... #-1 action\n"
                             "Clear Current Live Set #-1 action\n";
// Header and two rows: three lines, the 3 counted for a MIDI section below.
const std::string midiRows = "# MIDI\n"
                             "Load MIDI Mappings... #-1 action\n"
                             "Save MIDI Mappings... #-1 action\n";

// Uses a processor with both the live and MIDI sections, empties their folders before the editor
// is built, and makes a preset file for scenes to refer to.
struct MainMenu : ::testing::Test
{
    void SetUp() override
    {
        // (true, true) turns on both the live and MIDI sections, as the cases in
        // SectionsFollowTheProcessorsFeatures show with their expected rows.
        processor = std::make_unique<EditorTestProcessor> (true, true);
        liveFolder = processor->liveModel->getLiveFolder();
        midiFolder = processor->midiMappingModel->getMidiFolder();
        // Removed before the editor exists so each test starts with no files there; the live set
        // save test then checks that the folder is made again before its chooser opens.
        liveFolder.deleteRecursively();
        midiFolder.deleteRecursively();
        editor = std::make_unique<TestEditor> (*processor);

        // A Presets folder beside the live folder, so deleting the live folder's parent in
        // TearDown removes this file as well.
        preset = liveFolder.getSiblingFile ("Presets").getChildFile ("Lead.vantrel");
        ASSERT_TRUE (preset.create());
    }

    void TearDown() override
    {
        // The editor goes first and its posted messages run, so dialogs it owned have closed
        // before the open-dialog count is checked.
        editor.reset();
        runPostedMessages();
        EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
        liveFolder.getParentDirectory().deleteRecursively();
    }

    // Runs posted messages four times, so a chain such as a menu choice opening a file chooser
    // whose answer shows a message box finishes within one call.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            runPostedMessages();
    }

    /** Shows the main menu, answers it with answer and returns its rows. */
    std::string choose (const Answer& answer)
    {
        // The number of requests before this call; the menu is the request at that index, which
        // need not be the last once further dialogs follow it.
        const auto before = dialogs.requests.size();
        dialogs.then (answer);
        editor->showMainMenu();
        settle();

        if (dialogs.requests.size() <= before)
        {
            ADD_FAILURE() << "no menu was shown";
            return {};
        }

        const auto& request = dialogs.requests[before];
        EXPECT_EQ (request.kind, ZEK::DialogRequest::Kind::menu);
        EXPECT_EQ (request.owner, editor.get());
        return menuText (request.menu);
    }

    /** Picks a row of the main menu and answers the file chooser it opens (and,
        with messageAnswer, the message box that follows); returns the chooser. */
    ZEK::DialogRequest chooseFileThroughMenu (const juce::String& row, const Answer& chooserAnswer,
                                              const Answer* messageAnswer = nullptr)
    {
        // Answers are queued in the order their requests arrive: menu, chooser, then the optional
        // message box. If the row opens no chooser, the answers left over make the ScriptedDialogs
        // destructor fail the test.
        const auto before = dialogs.requests.size();
        dialogs.then (Answer::menuPath ({ row }));
        dialogs.then (chooserAnswer);

        if (messageAnswer != nullptr)
            dialogs.then (*messageAnswer);

        editor->showMainMenu();
        settle();

        // Both the menu and the chooser request must have arrived; the chooser is returned by
        // value, so a caller's const reference keeps its own copy while requests grows.
        if (dialogs.requests.size() < before + 2)
        {
            ADD_FAILURE() << "no file chooser was shown";
            return {};
        }

        EXPECT_EQ (dialogs.requests[before].kind, ZEK::DialogRequest::Kind::menu);
        EXPECT_EQ (dialogs.requests[before + 1].kind, ZEK::DialogRequest::Kind::fileChooser);
        return dialogs.requests[before + 1];
    }

    juce::LiveModel& live() { return *processor->liveModel; }
    juce::MidiMappingModel& midi() { return *processor->midiMappingModel; }

    // A controller mapping to a parameter; number and data1 are the fields the load tests check
    // afterwards.
    static juce::ZEKMidiMapping controller (int number, const juce::String& parameterId)
    {
        juce::ZEKMidiMapping m;
        m.type = juce::ZEKMidiMapping::typeParameter;
        m.signal = juce::ZEKMidiMapping::signalController;
        m.number = number;
        m.data1 = parameterId;
        return m;
    }

    /** A file the strict reader refuses: its text is not UTF-8. */
    static juce::File writeUnreadable (const juce::File& file)
    {
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        const char bytes[] = "<live product=\"x\">\xff\xfe</live>";
        // sizeof minus one writes the bytes without the array's closing zero.
        EXPECT_TRUE (file.replaceWithData (bytes, sizeof (bytes) - 1));
        return file;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<EditorTestProcessor> processor;
    std::unique_ptr<TestEditor> editor;
    juce::File liveFolder, midiFolder, preset;
};
} // namespace

TEST (MainMenuRows, SectionsFollowTheProcessorsFeatures)
{
    struct Case { bool live; bool midi; std::string rows; };
    const Case cases[] = { { false, false, presetRows },
                           { true, false, presetRows + liveRows },
                           { false, true, presetRows + midiRows },
                           { true, true, presetRows + liveRows + midiRows } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.live) + std::to_string (c.midi));
        // A fresh processor for each case, with live and MIDI sections switched by the case's
        // flags.
        EditorTestProcessor processor (c.live, c.midi);

        {
            TestEditor editor (processor);
            ScriptedDialogs dialogs;
            dialogs.then (Answer::cancel());
            editor.showMainMenu();
            runPostedMessages();

            ASSERT_EQ (dialogs.requests.size(), 1u);
            EXPECT_EQ (menuText (dialogs.last().menu), c.rows);

            // Without the preset section only the feature sections stay.
            editor.showPresetsMenu = false;
            editor.buildMainMenu();
            // The header of each section counts as an item, so the count is 4 with live, 3 with
            // MIDI, and 0 with neither, matching the line counts of liveRows and midiRows.
            EXPECT_EQ (editor.mainMenu->getNumItems(),
                       (c.live ? 4 : 0) + (c.midi ? 3 : 0));
        }

        // Runs after the inner block has destroyed the editor and the responder, so messages
        // posted while they closed are handled before the processor goes.
        runPostedMessages();
    }
}

TEST_F (MainMenu, PresetRowsUseTheGenericBarAndThePresetFolder)
{
    std::vector<juce::StringArray> started;
    // Records each launch instead of running it, so the test can check the command and path.
    ZEK::DesktopLauncher::ScopedRunner recorder ([&] (const juce::StringArray& args)
                                                 {
                                                     started.push_back (args);
                                                     return true;
                                                 });
    const auto presets = processor->presetManager->getPresetsFolder();
    ASSERT_TRUE (presets.createDirectory());

    // The full text, with all three sections, because this fixture's processor has both features.
    EXPECT_EQ (choose (Answer::menuPath ({ "Open preset folder" })), presetRows + liveRows + midiRows);
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], (juce::StringArray { "xdg-open", presets.getFullPathName() }));

    // "Load preset..." asks through the generic bar.
    dialogs.then (Answer::menuPath ({ "Load preset..." })).then (Answer::cancel());
    editor->showMainMenu();
    settle();
    EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::fileChooser);
    // The owner is the preset menu, whereas the live and MIDI choosers are owned by the editor
    // itself.
    EXPECT_EQ (dialogs.last().owner, &editor->presetMenu);
}

// The menu acts on the rows it was shown with, even when rebuilt while open.
TEST_F (MainMenu, ShownMenuKeepsItsRows)
{
    std::vector<juce::StringArray> started;
    ZEK::DesktopLauncher::ScopedRunner recorder ([&] (const juce::StringArray& args)
                                                 {
                                                     started.push_back (args);
                                                     return true;
                                                 });
    ASSERT_TRUE (processor->presetManager->getPresetsFolder().createDirectory());

    // Left open so the test can answer it later, by its id, through DialogLayer::answer.
    dialogs.then (Answer::leaveOpen());
    editor->showMainMenu();
    runPostedMessages();
    const int request = dialogs.last().id;

    // The rebuilt menu lacks the preset section, yet answering the open menu with "Open preset
    // folder" must still launch once.
    editor->showPresetsMenu = false;
    editor->buildMainMenu();

    ASSERT_TRUE (ZEK::DialogLayer::answer (request, Answer::menuPath ({ "Open preset folder" })));
    settle();
    EXPECT_EQ (started.size(), 1u);
}

TEST_F (MainMenu, LiveSetSaveAndLoadRoundTrip)
{
    // Scene 4 of group 3 gets the preset so the round trip can check it comes back; the
    // description shows what Clear leaves alone.
    live().groups[0]->description = "Verse";
    live().groups[3]->scenes[4]->preset = preset.getFullPathName();
    const auto file = liveFolder.getChildFile ("Show.zekliveset");

    const auto& saveChooser = chooseFileThroughMenu ("Save Live Set...", Answer::files ({ file }));
    EXPECT_EQ (saveChooser.owner, editor.get());
    EXPECT_EQ (saveChooser.fileChooser.title, "Save Live Set");
    EXPECT_EQ (saveChooser.fileChooser.startFolder, liveFolder);
    EXPECT_TRUE (liveFolder.isDirectory());   // made before the chooser opened
    EXPECT_EQ (saveChooser.fileChooser.patterns, "*.zekliveset");
    EXPECT_EQ (saveChooser.fileChooser.flags, juce::FileBrowserComponent::saveMode
                                                  | juce::FileBrowserComponent::canSelectFiles
                                                  | juce::FileBrowserComponent::warnAboutOverwriting);
    EXPECT_TRUE (saveChooser.fileChooser.nativeDialog);
    EXPECT_FALSE (saveChooser.fileChooser.treatFilePackagesAsDirectories);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (live().currentFile, file);

    // Cleared, then loaded back.
    choose (Answer::menuPath ({ "Clear Current Live Set" }));
    EXPECT_EQ (live().groups[3]->scenes[4]->preset, "");
    EXPECT_EQ (live().groups[0]->description, "Verse");
    // Changed after the save, so the load must bring "Verse" back from the file.
    live().groups[0]->description = "Changed";

    const auto& loadChooser = chooseFileThroughMenu ("Load Live Set...", Answer::files ({ file }));
    EXPECT_EQ (loadChooser.fileChooser.title, "Load Live Set");
    EXPECT_EQ (loadChooser.fileChooser.startFolder, liveFolder);
    EXPECT_EQ (loadChooser.fileChooser.patterns, "*.zekliveset");
    EXPECT_EQ (loadChooser.fileChooser.flags, juce::FileBrowserComponent::openMode
                                                  | juce::FileBrowserComponent::canSelectFiles);

    EXPECT_EQ (live().groups[3]->scenes[4]->preset, preset.getFullPathName());
    EXPECT_EQ (live().groups[0]->description, "Verse");
    // Save menu and chooser, Clear menu, load menu and chooser: five requests, none of them a
    // message box.
    EXPECT_EQ (dialogs.requests.size(), 5u);   // no message on the way
}

TEST_F (MainMenu, ClearedLiveSetSavesEmptyScenes)
{
    // Every scene gets the preset, so any one that survived Clear would show up after loading.
    for (auto* group : live().groups)
        for (auto* scene : group->scenes)
            scene->preset = preset.getFullPathName();

    choose (Answer::menuPath ({ "Clear Current Live Set" }));
    const auto file = liveFolder.getChildFile ("Empty.zekliveset");
    chooseFileThroughMenu ("Save Live Set...", Answer::files ({ file }));

    juce::LiveModel loaded ({}, "Vantrel Zirna", "Vantrel");
    ASSERT_TRUE (loaded.loadFromFile (file));

    for (auto* group : loaded.groups)
        for (auto* scene : group->scenes)
            EXPECT_EQ (scene->preset, "");

    // The file text itself must not name the preset either.
    EXPECT_FALSE (file.loadFileAsString().contains (preset.getFileName()));
}

TEST_F (MainMenu, CancelledChoosersChangeNothing)
{
    live().groups[2]->scenes[0]->preset = preset.getFullPathName();
    midi().addMapping (controller (7, "gain"));
    // Taken before the choosers so the live model can be compared as a whole afterwards.
    const auto liveBefore = live().toValueTree();

    for (const auto* row : { "Save Live Set...", "Load Live Set...", "Save MIDI Mappings...", "Load MIDI Mappings..." })
    {
        SCOPED_TRACE (row);
        const auto& chooser = chooseFileThroughMenu (row, Answer::cancel());
        EXPECT_EQ (chooser.kind, ZEK::DialogRequest::Kind::fileChooser);
    }

    EXPECT_TRUE (live().toValueTree().isEquivalentTo (liveBefore));
    EXPECT_EQ (live().currentFile, juce::File());
    EXPECT_EQ (midi().getNumMappings(), 1);
    EXPECT_EQ (midi().currentFile, juce::File());
    EXPECT_EQ (liveFolder.findChildFiles (juce::File::findFiles, true).size(), 0);
    EXPECT_EQ (midiFolder.findChildFiles (juce::File::findFiles, true).size(), 0);
    // Four rows, each giving a menu and a chooser: eight requests, with no message box among them.
    EXPECT_EQ (dialogs.requests.size(), 8u);   // menus and choosers only
}

// A file the strict reader refuses changes nothing, and the user is told.
TEST_F (MainMenu, UnreadableFilesChangeNothingAndSaySo)
{
    // Saved and loaded first, so currentFile holds a file that a failed load must keep.
    const auto good = liveFolder.getChildFile ("Good.zekliveset");
    live().groups[0]->description = "Kept";
    ASSERT_TRUE (live().saveToFile (good));
    ASSERT_TRUE (live().loadFromFile (good));
    midi().addMapping (controller (7, "gain"));

    struct Case { const char* row; juce::File file; const char* title; const char* message; };
    const Case cases[] = {
        { "Load Live Set...", writeUnreadable (liveFolder.getChildFile ("Bad.zekliveset")),
          "Load Live Set", "The live set file could not be read" },
        { "Load Live Set...", liveFolder.getChildFile ("Missing.zekliveset"),
          "Load Live Set", "The live set file could not be read" },
        { "Load MIDI Mappings...", writeUnreadable (midiFolder.getChildFile ("Bad.zekmidi")),
          "Load MIDI Mappings", "The MIDI mappings file could not be read" },
        { "Load MIDI Mappings...", good,   // not a mapping file
          "Load MIDI Mappings", "The MIDI mappings file could not be read" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        const auto close = Answer::cancel();
        // close answers the warning box, so it does not stay open and break the open-dialog count
        // in TearDown.
        chooseFileThroughMenu (c.row, Answer::files ({ c.file }), &close);

        const auto& box = dialogs.last();
        EXPECT_EQ (box.kind, ZEK::DialogRequest::Kind::messageBox);
        EXPECT_EQ (box.owner, editor.get());
        EXPECT_EQ (box.alert.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (box.alert.title, c.title);
        EXPECT_EQ (box.alert.message, c.message);
    }

    EXPECT_EQ (live().groups[0]->description, "Kept");
    EXPECT_EQ (live().currentFile, good);
    EXPECT_EQ (midi().getNumMappings(), 1);
    EXPECT_EQ (midi().currentFile, juce::File());
}

// A save that cannot be written keeps the current file and says so.
TEST_F (MainMenu, FailedSavesKeepTheCurrentFileAndSaySo)
{
    // Directories stand at the chosen paths, so writing a file there fails and must be reported.
    const auto liveDir = liveFolder.getChildFile ("Taken.zekliveset");
    const auto midiDir = midiFolder.getChildFile ("Taken.zekmidi");
    ASSERT_TRUE (liveDir.createDirectory());
    ASSERT_TRUE (midiDir.createDirectory());

    const auto close = Answer::cancel();
    chooseFileThroughMenu ("Save Live Set...", Answer::files ({ liveDir }), &close);
    EXPECT_EQ (dialogs.last().alert.title, "Save Live Set");
    EXPECT_EQ (dialogs.last().alert.message, "The live set could not be saved");
    EXPECT_EQ (live().currentFile, juce::File());

    chooseFileThroughMenu ("Save MIDI Mappings...", Answer::files ({ midiDir }), &close);
    EXPECT_EQ (dialogs.last().alert.title, "Save MIDI Mappings");
    EXPECT_EQ (dialogs.last().alert.message, "The MIDI mappings could not be saved");
    EXPECT_EQ (midi().currentFile, juce::File());

    // The failed saves left the directories in place.
    EXPECT_TRUE (liveDir.isDirectory());
    EXPECT_TRUE (midiDir.isDirectory());
}

TEST_F (MainMenu, MidiMappingsSaveTwiceAndLoadReplacesTheList)
{
    midi().addMapping (controller (7, "gain"));
    midi().addMapping (controller (11, "mix"));
    const auto file = midiFolder.getChildFile ("Live Rig.zekmidi");

    const auto& chooser = chooseFileThroughMenu ("Save MIDI Mappings...", Answer::files ({ file }));
    EXPECT_EQ (chooser.fileChooser.title, "Save MIDI Mappings");
    EXPECT_EQ (chooser.fileChooser.startFolder, midiFolder);
    EXPECT_EQ (chooser.fileChooser.patterns, "*.zekmidi");
    EXPECT_EQ (chooser.fileChooser.flags, juce::FileBrowserComponent::saveMode
                                              | juce::FileBrowserComponent::canSelectFiles
                                              | juce::FileBrowserComponent::warnAboutOverwriting);
    const auto first = file.loadFileAsString();
    EXPECT_EQ (midi().currentFile, file);
    // Saving does not reload, so the model still holds exactly the two mappings added.
    EXPECT_EQ (midi().getNumMappings(), 2);   // not read back

    chooseFileThroughMenu ("Save MIDI Mappings...", Answer::files ({ file }));
    EXPECT_EQ (file.loadFileAsString(), first);
    // The first and last index of number="7" agree only when it is written at most once, so the
    // second save did not append to the first.
    EXPECT_EQ (first.indexOf ("number=\"7\""), first.lastIndexOf ("number=\"7\""));

    // Loading makes the list the file's: a mapping learnt since is replaced, and
    // nothing is held twice.
    midi().addMapping (controller (12, "other"));
    const auto& load = chooseFileThroughMenu ("Load MIDI Mappings...", Answer::files ({ file }));
    EXPECT_EQ (load.fileChooser.title, "Load MIDI Mappings");
    EXPECT_EQ (load.fileChooser.flags, juce::FileBrowserComponent::openMode
                                           | juce::FileBrowserComponent::canSelectFiles);

    // Two, not three: controller 12, learnt after the save, is gone, and neither of the saved
    // mappings is doubled.
    const auto mappings = midi().getMappings();
    ASSERT_EQ (mappings.size(), 2);
    EXPECT_EQ (mappings[0].number, 7);
    EXPECT_EQ (mappings[1].data1, "mix");
}

// The menu's answer never reaches an editor that has gone.
TEST_F (MainMenu, ClosingTheEditorClosesItsMenu)
{
    // Left open so the editor still owns a dialog when it is destroyed.
    dialogs.then (Answer::leaveOpen());
    editor->showMainMenu();
    runPostedMessages();
    const int request = dialogs.last().id;
    ASSERT_TRUE (ZEK::DialogLayer::hasOpenDialog (*editor));

    // Destroying the editor closes its menu, so a later answer to that id finds no dialog and
    // returns false.
    editor.reset();
    EXPECT_FALSE (ZEK::DialogLayer::answer (request, Answer::menuPath ({ "Clear Current Live Set" })));
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
}
