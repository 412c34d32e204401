// The generic preset bar: its main menu for every option, folder order, ticks,
// item IDs kept apart from the commands, stepping, renaming by the name, the
// MIDI-learn menu and preset changes reported on other threads.
#include "tests/ui/presets/GenericPresetBarFixture.h"
#include "tests/ui/presets/NameClickTiming.h"

#include "support/PresetFolderTraps.h"
#include "ui/dialogs/DesktopLauncher.h"

#include <set>
#include <thread>

using ZEK::DialogAnswer;

namespace
{
// Extends the generic bar fixture with a preset in every kind of folder: the default preset at the
// top, two factory presets (one in a sub-folder), one each for collaborators and community, and
// one user preset. The tests below rely on this tree order, Init, Radide, Clean, Guest, Shared,
// Lead, for item IDs 1 to 6 and for stepping.
struct PresetTree : GenericPresetBar
{
    void SetUp() override
    {
        GenericPresetBar::SetUp();
        init = writePreset ("Init.vantrel");
        // The third argument marks a preset as factory. That changes its menu section, stops
        // renaming, and keeps its name upright while it has unsaved changes.
        radide = writePreset ("Factory/FX/Radide.vantrel", -3.0f, true);
        clean = writePreset ("Factory/Clean.vantrel", -1.0f, true);
        guest = writePreset ("ZEK Collaborators/Guest.vantrel", 1.0f);
        shared = writePreset ("ZEK Community/Shared.vantrel", 2.0f);
        lead = writePreset ("User/Mine/Lead.vantrel", 4.0f);

        // Never in a menu: unparsable, another processor's, another extension.
        folder.getChildFile ("Factory/Broken.vantrel").replaceWithText ("<vantrel_zirna");
        folder.getChildFile ("Factory/Other.vantrel").replaceWithText ("<other_synth/>");
        folder.getChildFile ("Factory/Notes.txt").replaceWithText (presetText (0.0f));
    }

    juce::File init, radide, clean, guest, shared, lead;
};

// Walks the menu and every sub-menu depth-first, adding each non-zero item ID. Rows with ID 0,
// such as separators and sub-menu headers, are skipped. A multiset is used so that a repeated ID
// still adds to the count and can be seen against the set of distinct IDs.
void collectIds (const std::vector<ZEK::MenuEntry>& menu, std::multiset<int>& ids)
{
    for (const auto& entry : menu)
    {
        if (entry.itemId != 0)
            ids.insert (entry.itemId);

        collectIds (entry.subMenu, ids);
    }
}
} // namespace

TEST_F (PresetTree, MainMenuRowsFollowTheOptions)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (lead, false));

    // In the expected text, each sub-menu level indents by two spaces. ">" marks a sub-menu, "#n"
    // is the item ID, and "ticked" marks the current preset and the folders holding it.
    const std::string presets = "Init #1\n"
                                "Factory Presets >\n"
                                "  FX >\n"
                                "    Radide #2\n"
                                "  Clean #3\n";
    // Shared keeps #5 with the collaborators' sub-menu hidden. ID 4 stays Guest's, so an ID names
    // the same preset whichever sections are shown.
    const std::string community = "ZEK Community Presets >\n"
                                  "  Shared #5\n";
    const std::string user = "User Presets >\n"
                             "  Mine ticked >\n"
                             "    Lead #6 ticked\n";

    // The defaults: the default preset, factory, community and user presets.
    EXPECT_EQ (shownMenu(), presets + community + user);

    bar->showFileItems = true;
    bar->showSaveItems = true;
    bar->showCollaboratorPresets = true;
    // The overwrite row is enabled only while the current preset is a user preset with unsaved
    // changes. Setting the flag here makes it enabled, unlike the greyed rows below.
    model().changed = true;
    EXPECT_EQ (shownMenu(), "Import presets... #1003\n"
                            "Export current preset... #1004\n"
                            "Open preset folder #1002\n"
                            "---\n"
                            "Overwrite current preset #1000\n"
                            "Save as new preset... #1001\n"
                            "---\n"
                            + presets
                            + "ZEK Collaborators >\n"
                              "  Guest #4\n"
                            + community + user);

    struct Case
    {
        const char* what;
        bool fileItems, saveItems, factory, collaborators, community, changed;
        juce::File currentPreset;
        std::string commands, subMenus;
    };

    const std::string fileRows = "Import presets... #1003\nExport current preset... #1004\nOpen preset folder #1002\n---\n";
    const std::string saveRows = "Overwrite current preset #1000\nSave as new preset... #1001\n---\n";
    const std::string greyedSaveRows = "Overwrite current preset #1000 disabled\nSave as new preset... #1001\n---\n";

    // Each case sets every option before the menu is opened, so no case depends on the one before.
    // The expected rows follow the rule above: an unchanged user preset and a changed factory
    // preset both grey the overwrite row.
    for (const auto& c : { Case { "unchanged user preset", true, true, true, true, true, false, lead, fileRows + greyedSaveRows,
                                  "Factory Presets|ZEK Collaborators|ZEK Community Presets|User Presets" },
                           Case { "changed factory preset", true, true, true, true, true, true, clean, fileRows + greyedSaveRows,
                                  "Factory Presets|ZEK Collaborators|ZEK Community Presets|User Presets" },
                           Case { "file items only", true, false, false, true, false, true, lead, fileRows,
                                  "ZEK Collaborators|User Presets" },
                           Case { "save items only", false, true, true, false, true, true, lead, saveRows,
                                  "Factory Presets|ZEK Community Presets|User Presets" },
                           Case { "user presets only", false, false, false, false, false, true, lead, "",
                                  "User Presets" } })
    {
        SCOPED_TRACE (c.what);
        bar->showFileItems = c.fileItems;
        bar->showSaveItems = c.saveItems;
        bar->showFactoryPresets = c.factory;
        bar->showCollaboratorPresets = c.collaborators;
        bar->showCommunityPresets = c.community;
        model().loadPreset (c.currentPreset, false);
        model().changed = c.changed;

        const auto text = shownMenu();
        // Only the command rows are compared exactly. The next check pins the default preset
        // directly after them: "Init #1\n" is 8 characters long.
        EXPECT_EQ (text.substr (0, c.commands.size()), c.commands);
        EXPECT_EQ (text.substr (c.commands.size(), 8), "Init #1\n");

        juce::StringArray subMenus;

        // Only top-level sub-menus are gathered, joined with "|", so both their order and which
        // sections are present are checked.
        for (const auto& entry : dialogs.last().menu)
            if (entry.hasSubMenu)
                subMenus.add (entry.text);

        EXPECT_EQ (subMenus.joinIntoString ("|"), juce::String (c.subMenus));
    }

    // Shown on the bar, at least 195 pixels wide.
    EXPECT_EQ (dialogs.last().owner, bar.get());
    EXPECT_EQ (dialogs.last().menuOptions.getTargetComponent(), bar.get());
    EXPECT_EQ (dialogs.last().menuOptions.getMinimumWidth(), 195);
}

TEST_F (PresetTree, ChoosingAPresetLoadsItAgainEvenWhenCurrent)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (lead, false));
    processor.set ("gain", 9.0f);
    ASSERT_TRUE (model().changed);

    // Lead is already current but edited. Choosing it again reloads the file, clears the changed
    // flag and restores the stored gain of 4.
    chooseFromMenu (DialogAnswer::menuPath ({ "User Presets", "Mine", "Lead" }));
    EXPECT_EQ (current(), "Lead.vantrel");
    EXPECT_FALSE (model().changed);
    EXPECT_EQ (processor.get ("gain"), 4.0f);

    // ID 2 is Radide by the tree order, so choosing by ID reaches the factory sub-sub-menu.
    chooseFromMenu (DialogAnswer::menuItem (2));
    EXPECT_EQ (model().getCurrentPresetFile(), radide);
    EXPECT_EQ (strip().nameLabel.getText(), "Radide");

    // Dismissed: nothing changes.
    shownMenu();
    EXPECT_EQ (model().getCurrentPresetFile(), radide);
}

// Leading underscores and digits are dropped from shown folder names, while the prefix still
// decides the order: "_01 Pads" shows as "Pads" ahead of the other folders. Names compare
// case-blind and naturally, so 2 precedes 10. IDs follow the shown order, folders' contents first.
TEST_F (GenericPresetBar, FoldersComeFirstInNaturalCaseInsensitiveOrderWithoutTheirNumber)
{
    writePreset ("User/Bank 10/A.vantrel");
    writePreset ("User/bank 2/B.vantrel");
    writePreset ("User/_01 Pads/C.vantrel");
    writePreset ("User/alpha.vantrel");
    writePreset ("User/Zeta.vantrel");
    writePreset ("User/Preset 10.vantrel");
    writePreset ("User/preset 9.vantrel");
    writePreset ("User/.hidden.vantrel");
    makeBar();

    // No default preset file: the factory sub-menu comes first; JUCE greys empty sub-menus.
    EXPECT_EQ (shownMenu(), "Factory Presets disabled >\n"
                            "ZEK Community Presets disabled >\n"
                            "User Presets >\n"
                            "  Pads >\n"
                            "    C #1\n"
                            "  bank 2 >\n"
                            "    B #2\n"
                            "  Bank 10 >\n"
                            "    A #3\n"
                            "  .hidden #4\n"
                            "  alpha #5\n"
                            "  preset 9 #6\n"
                            "  Preset 10 #7\n"
                            "  Zeta #8\n");
}

TEST_F (GenericPresetBar, WithoutNaturalSortingPresetsFollowTheirOrderNumbers)
{
    // The extension is switched before any file is written, so only ".zekpreset" files count.
    model().presetExtension = "zekpreset";
    writePreset ("ZEK Community/First.zekpreset");
    writePreset ("ZEK Community/Second.zekpreset");
    // The files are replaced by bare roots carrying only an order attribute. They are still listed
    // as this processor's presets.
    folder.getChildFile ("ZEK Community/First.zekpreset").replaceWithText ("<vantrel_zirna order=\"5\"/>");
    folder.getChildFile ("ZEK Community/Second.zekpreset").replaceWithText ("<vantrel_zirna order=\"2\"/>");
    makeBar();

    EXPECT_EQ (shownMenu(), "Factory Presets disabled >\n"
                            "ZEK Community Presets >\n"
                            "  First #1\n"
                            "  Second #2\n"
                            "User Presets disabled >\n");

    // With natural sorting off, the order attributes decide: Second (2) comes before First (5).
    bar->sortNaturally = false;
    EXPECT_EQ (shownMenu(), "Factory Presets disabled >\n"
                            "ZEK Community Presets >\n"
                            "  Second #1\n"
                            "  First #2\n"
                            "User Presets disabled >\n");
}

// Links leading back up the tree or looping in one folder, a FIFO and a device
// named like presets: the menu opens at once and lists each good preset once.
TEST_F (GenericPresetBar, LoopsFifosAndDevicesInAPresetFolderNeverHoldUpTheMenu)
{
    writePreset ("User/Mine/Lead.vantrel");
    writePreset ("User/Mine/L/Inner.vantrel");
    // Loop, inside User/Mine, links back to User, so following it would reach Mine again without
    // end. The expected menu shows no Loop entry and each real preset once.
    ASSERT_TRUE (folder.getChildFile ("User").createSymbolicLink (folder.getChildFile ("User/Mine/Loop"), true));
    ASSERT_TRUE (placePresetFolderTraps (folder.getChildFile ("User/Mine"), "vantrel"));
    makeBar();

    EXPECT_EQ (shownMenu(), "Factory Presets disabled >\n"
                            "ZEK Community Presets disabled >\n"
                            "User Presets >\n"
                            "  Mine >\n"
                            "    L >\n"
                            "      Inner #1\n"
                            "    Lead #2\n");
}

// The commands take the IDs 1000 to 1004, and the presets count up from 1: with
// more than 999 presets a shown command moves above them, so choosing the 1000th
// preset loads it and never overwrites the current one.
TEST_F (GenericPresetBar, CommandIdsNeverMeanAPresetAndPresetIdsNeverMeanACommand)
{
    writePreset ("Init.vantrel");

    // Init plus 1004 presets gives preset IDs 1 to 1005, which overlap the command range 1000 to
    // 1004.
    for (int i = 1; i <= 1004; ++i)
        writePreset ("User/Many/P" + juce::String (i).paddedLeft ('0', 4) + ".vantrel", (float) (i % 20));

    makeBar();
    bar->showFileItems = true;
    bar->showSaveItems = true;
    ASSERT_TRUE (model().loadPreset (folder.getChildFile ("User/Many/P0001.vantrel"), false));
    model().changed = true;

    shownMenu();
    std::multiset<int> ids;
    collectIds (dialogs.last().menu, ids);
    // There are 1005 presets and 5 commands, so 1010 IDs, all distinct.
    EXPECT_EQ (ids.size(), 1005u + 5u);
    EXPECT_EQ (std::set<int> (ids.begin(), ids.end()).size(), ids.size()) << "an ID names two rows";
    ASSERT_GT (dialogs.last().menu.size(), 4u);
    // Rows 0 to 2 are the file commands and row 3 is a separator. Overwrite's ID 1006 shows the
    // commands renumbered to start just past the last preset ID, 1005.
    EXPECT_EQ (dialogs.last().menu[4].text, "Overwrite current preset");
    EXPECT_EQ (dialogs.last().menu[4].itemId, 1006);

    for (const int id : { 1000, 1003, 1005 })
    {
        SCOPED_TRACE (id);
        // IDs 1000, 1003 and 1005 are P0999, P1002 and P1004, since Init holds ID 1. The last
        // request staying a menu shows that no command's dialog opened.
        chooseFromMenu (DialogAnswer::menuItem (id));
        EXPECT_EQ (current(), "P" + juce::String (id - 1).paddedLeft ('0', 4) + ".vantrel");
        EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::menu) << "a command ran";
    }

    // The command rows still act as themselves.
    model().changed = true;
    // Chosen by path rather than by number, since the command IDs have moved.
    chooseFromMenu (DialogAnswer::menuPath ({ "Overwrite current preset" }));
    EXPECT_EQ (dialogs.last().alert.title, "Overwrite Preset");

    // Hidden commands take no ID: the presets keep theirs and 1000 is a preset again.
    bar->showFileItems = false;
    bar->showSaveItems = false;
    chooseFromMenu (DialogAnswer::menuItem (1000));
    EXPECT_EQ (current(), "P0999.vantrel");
}

TEST_F (PresetTree, ArrowsStepInMenuOrderThroughHiddenFoldersAndStopAtTheEnds)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (init, false));

    // Clicks the arrow and then delivers posted messages before reading the current file name, so
    // each step's effect is seen.
    auto step = [this] (bool next)
    {
        (next ? strip().nextButton : strip().previousButton)->triggerClick();
        runPostedMessages();
        return current();
    };

    // Collaborators' presets are not shown with the defaults but are stepped through.
    juce::StringArray visited;

    // Six steps from Init visit the five other presets and then stay on Lead: the last step past
    // the end does nothing.
    for (int i = 0; i < 6; ++i)
        visited.add (step (true));

    EXPECT_EQ (visited.joinIntoString (" "),
               "Radide.vantrel Clean.vantrel Guest.vantrel Shared.vantrel Lead.vantrel Lead.vantrel");
    EXPECT_EQ (step (false), "Shared.vantrel");

    ASSERT_TRUE (model().loadPreset (init, false));
    // Stepping back from the first preset leaves it current.
    EXPECT_EQ (step (false), "Init.vantrel");

    // A preset from outside the preset folders: the arrows do nothing.
    const auto loose = writePreset (outside.getChildFile ("Loose.vantrel").getFullPathName());
    ASSERT_TRUE (model().loadPreset (loose, false));
    EXPECT_EQ (step (true), "Loose.vantrel");
    EXPECT_EQ (step (false), "Loose.vantrel");
}

TEST_F (PresetTree, EditingTheNameRenamesTheCurrentPresetOrRefusesABadName)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (lead, false));

    // Passing the unchanged name counts as a closed editor. No file moves and no dialog opens.
    strip().onNameEdited ("Lead"); // closed unchanged
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_TRUE (dialogs.requests.empty());

    // Renamed with unsaved changes: nothing is loaded again, the changes stay.
    processor.set ("gain", 9.0f);
    strip().onNameEdited ("Bass");
    const auto bass = folder.getChildFile ("User/Mine/Bass.vantrel");
    EXPECT_TRUE (bass.existsAsFile());
    EXPECT_FALSE (lead.existsAsFile());
    EXPECT_EQ (model().getCurrentPresetFile(), bass);
    EXPECT_EQ (strip().nameLabel.getText(), "Bass");
    EXPECT_EQ (processor.get ("gain"), 9.0f);
    EXPECT_TRUE (model().changed.load());
    // Renaming leaves a user preset current, so its name stays editable.
    EXPECT_TRUE (strip().nameLabel.isEditableOnDoubleClick());

    // A factory preset keeps its name: its name opens no editor.
    ASSERT_TRUE (model().loadPreset (radide, false));
    EXPECT_FALSE (strip().nameLabel.isEditableOnDoubleClick());
    ASSERT_TRUE (model().loadPreset (bass, false));
    EXPECT_TRUE (strip().nameLabel.isEditableOnDoubleClick());

    // A parent reference, an empty name and a sub-folder path are each refused with a warning box.
    // The cancel answer is queued before each attempt so the box has a reply.
    for (const char* bad : { "../Bass", "", "Sub/Bass" })
    {
        SCOPED_TRACE (bad);
        dialogs.then (DialogAnswer::cancel());
        strip().nameLabel.setText (bad, juce::dontSendNotification); // as the closing editor leaves it
        strip().onNameEdited (bad);
        runPostedMessages();
        EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::messageBox);
        EXPECT_EQ (dialogs.last().alert.title, "Rename preset");
        EXPECT_EQ (dialogs.last().alert.message, "Invalid preset name");
        EXPECT_EQ (dialogs.last().alert.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_TRUE (bass.existsAsFile());
        EXPECT_EQ (strip().nameLabel.getText(), "Bass");
    }

    // A name another preset of the folder has: refused, the label shows the file again.
    writePreset ("User/Mine/Pad.vantrel");
    const auto requests = dialogs.requests.size();
    strip().nameLabel.setText ("Pad", juce::dontSendNotification);
    strip().onNameEdited ("Pad");
    runPostedMessages();
    // A clash with an existing preset opens no dialog: the request count is unchanged. Only the
    // label goes back to the current file's name.
    EXPECT_EQ (dialogs.requests.size(), requests);
    EXPECT_EQ (model().getCurrentPresetFile(), bass);
    EXPECT_EQ (strip().nameLabel.getText(), "Bass");
}

TEST_F (PresetTree, NameTurnsItalicWhileAUserPresetHasUnsavedChanges)
{
    makeBar();

    struct Case
    {
        juce::File preset;
        bool changed, italic;
    };

    // Italic needs both a user preset and unsaved changes. An unchanged user preset and a changed
    // factory preset both stay upright.
    for (const auto& c : { Case { lead, false, false }, Case { lead, true, true }, Case { clean, true, false } })
    {
        model().loadPreset (c.preset, true);
        model().changed = c.changed;
        // The label is updated only when the bar polls, so the timer is called directly after each
        // change.
        bar->timerCallback();
        EXPECT_EQ (strip().nameLabel.getFont().isItalic(), c.italic) << c.preset.getFileName() << " " << c.changed;
    }
}

TEST_F (PresetTree, RightPressOffersMidiLearnForTheCurrentPreset)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (lead, false));

    // No callback: choosing the item does nothing.
    dialogs.then (DialogAnswer::menuPath ({ "MIDI learn..." }));
    // With no onMidiLearn set, choosing the item must run without effect.
    pressName (true);
    runPostedMessages();

    std::vector<juce::ZEKMidiMapping> learnt;
    bar->onMidiLearn = [&] (juce::ZEKMidiMapping m) { learnt.push_back (m); };
    dialogs.then (DialogAnswer::menuPath ({ "MIDI learn..." }));
    pressName (true);
    runPostedMessages();

    // The menu titles itself with the current file name. The mapping carries the preset's full
    // path, with its numeric fields at -1 and signal 0.
    EXPECT_EQ (menuText (dialogs.last().menu), "# Preset: Lead.vantrel\n---\nMIDI learn... #-1 action\n");
    EXPECT_EQ (dialogs.last().menuOptions.getTargetComponent(), bar.get());
    ASSERT_EQ (learnt.size(), 1u);
    EXPECT_EQ (learnt[0].type, juce::ZEKMidiMapping::typePreset);
    EXPECT_EQ (learnt[0].signal, 0);
    EXPECT_EQ (learnt[0].data1, lead.getFullPathName());
    EXPECT_EQ (learnt[0].custom_value, -1);
    EXPECT_EQ (learnt[0].number, -1);
    EXPECT_EQ (learnt[0].value, -1);

    // Switched off: a right press shows nothing.
    bar->showMidiLearnMenu = false;
    const auto requests = dialogs.requests.size();
    pressName (true);
    EXPECT_EQ (dialogs.requests.size(), requests);
}

TEST_F (PresetTree, ALeftClickOpensTheMainMenuWhenNoSecondClickCanComeARightPressAtOnce)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (lead, false));

    // The bar's mouse-down and its destruction are handed in, together with text expected from the
    // main menu and from the right-press menu.
    NameClickTiming::check (clock, dialogs, strip().nameLabel,
                            [this] (const juce::MouseEvent& e) { strip().mouseDown (e); },
                            [this] { bar.reset(); }, "User Presets >", "MIDI learn...");
}

using PresetTreeOnDesktop = PresetTree;

TEST_F (PresetTreeOnDesktop, DoubleClickOnTheNameEditsItAndASingleClickOpensTheMenu)
{
    ZIRNA_REQUIRE_DISPLAY();

    makeBar();
    ASSERT_TRUE (model().loadPreset (lead, false));
    bar->setBounds (0, 0, 300, 60);
    UiTest::DesktopWindow window (*bar);
    auto& label = strip().nameLabel;

    // The label sits inside the strip, so its bounds are mapped into the bar's space to find the
    // point to click in the window.
    NameClickTiming::checkOnDesktop (window, label, bar->getLocalArea (&label, label.getLocalBounds()).getCentre().toFloat(),
                                     clock, dialogs);
    settle();
    // The desktop check ends by renaming the preset to Renamed. The stored gain of 4 carries over
    // to the new file, and the old file is gone.
    EXPECT_EQ (current(), "Renamed.vantrel");
    EXPECT_EQ (gainIn (folder.getChildFile ("User/Mine/Renamed.vantrel")), 4.0f);
    EXPECT_FALSE (lead.exists());
}

TEST_F (PresetTree, OpenPresetFolderShowsThePresetsFolder)
{
    juce::StringArray started;
    // While in scope, the runner takes the launch request instead of starting a process. It
    // records the arguments and reports success.
    ZEK::DesktopLauncher::ScopedRunner runner ([&] (const juce::StringArray& args)
    {
        started = args;
        return true;
    });

    makeBar().showFileItems = true;
    chooseFromMenu (DialogAnswer::menuPath ({ "Open preset folder" }));
    // The expected launch opens the presets folder with xdg-open.
    EXPECT_EQ (started, juce::StringArray ("xdg-open", folder.getFullPathName()));
}

// A preset loaded on another thread (a host restoring its project) reaches the
// bar's label and menus on the message thread only.
TEST_F (PresetTree, PresetChangeOnAnotherThreadIsHandedToTheMessageThreadThreaded)
{
    makeBar();
    ASSERT_TRUE (model().loadPreset (init, false));

    std::thread host ([this] { model().loadPreset (lead, false); });
    host.join();
    // Right after the other thread's load, the label still shows the old name. The change waits
    // for the message thread.
    EXPECT_EQ (strip().nameLabel.getText(), "Init");

    runPostedMessages();
    EXPECT_EQ (strip().nameLabel.getText(), "Lead");

    // Destroyed with a change still on its way: it is dropped.
    std::thread again ([this] { model().loadPreset (shared, false); });
    again.join();
    // The bar is destroyed while a change from another thread is still pending. Delivering it
    // afterwards must not reach the destroyed bar.
    bar.reset();
    runPostedMessages();
}
