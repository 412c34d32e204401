// The product's preset bar over a temporary preset tree: the load menu, stepping,
// the save menu with its dialogs, renaming, the changed mark and the layout.
#include "tests/ui/presets/NameClickTiming.h"
#include "tests/ui/presets/PresetBarTestSupport.h"
#include "support/PresetFolderTraps.h"
#include "support/ScopedFileSizeLimit.h"
#include "ui/widgets/VantrelZirnaDefaultLookAndFeel.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

using ZEK::DialogAnswer;
using ZEK::DialogRequest;
using namespace PresetBarTest;

namespace
{
using PresetBar = Fixture;

// These are message prefixes checked with `startsWith`. The trailing space shows that the refusal
// message goes on with the rule that was broken.
const juce::String refusedBank = "This bank name cannot be used. ";
const juce::String refusedName = "This preset name cannot be used. ";
const juce::String saveFailed = "An error occurred while saving your preset";

// Decodes an embedded image from its bytes. A failed decode gives an invalid image rather than
// throwing.
juce::Image imageOf (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

// Checks that a request is a warning message box with the exact title, and that its message begins
// with the given text. The full message is printed on failure so a mismatched reason is visible.
void expectWarning (const DialogRequest& request, const juce::String& title, const juce::String& messageStart)
{
    EXPECT_EQ (request.kind, DialogRequest::Kind::messageBox);
    EXPECT_EQ (request.alert.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (request.alert.title, title);
    EXPECT_TRUE (request.alert.message.startsWith (messageStart)) << request.alert.message;
}

// Checks a two-button question with no icon and no input fields, where the first button answers 0
// and the second answers 1. The loop also checks that neither button has a keyboard shortcut, so
// no key press can answer the question.
void expectQuestion (const DialogRequest& request, const juce::String& title, const juce::String& message,
                     const juce::String& no, const juce::String& yes)
{
    EXPECT_EQ (request.kind, DialogRequest::Kind::alert);
    EXPECT_EQ (request.alert.title, title);
    EXPECT_EQ (request.alert.message, message);
    EXPECT_EQ (request.alert.icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_TRUE (request.alert.fields.empty());
    ASSERT_EQ (request.alert.buttons.size(), 2u);
    EXPECT_EQ (request.alert.buttons[0].text, no);
    EXPECT_EQ (request.alert.buttons[0].result, 0);
    EXPECT_EQ (request.alert.buttons[1].text, yes);
    EXPECT_EQ (request.alert.buttons[1].result, 1);

    for (const auto& b : request.alert.buttons)
        EXPECT_FALSE (b.shortcutKey.isValid() || b.secondShortcutKey.isValid()) << b.text;
}
} // namespace

//==============================================================================
TEST_F (PresetBar, LoadMenuListsFoldersFirstInNaturalOrderWithTicksAndDepthFirstIds)
{
    writePreset (presets.getChildFile ("Init.vantrel"), 0.0f);
    writePreset (factory ("Lead 10.vantrel"), 1.0f);
    writePreset (factory ("lead 2.vantrel"), 2.0f);
    writePreset (factory ("alpha.vantrel"), 3.0f);
    // A dot-prefixed preset is still listed; it sorts before "alpha" in the expected menu.
    writePreset (factory (".hidden.vantrel"), 4.0f);
    writePreset (factory ("Bank 10/Pluck.vantrel"), 5.0f);
    writePreset (factory ("bank 2/Keys.vantrel"), 6.0f);
    writePreset (factory ("_02 Drums/Kick.vantrel"), 7.0f);
    const auto deep = writePreset (factory ("_01 Bass/Deep.vantrel"), 8.0f);
    // A file without the preset extension, the broken XML and the file with another product's root
    // element are all absent from the expected menu.
    writePreset (factory ("other.txt"), 9.0f);
    // An empty folder still shows as a disabled submenu, and so does the empty User folder.
    ASSERT_TRUE (factory ("Empty").createDirectory());
    ASSERT_TRUE (factory ("broken.vantrel").replaceWithText ("<vantrel_zirna><PARAM"));
    ASSERT_TRUE (factory ("foreign.vantrel").replaceWithText ("<other_product/>"));
    ASSERT_TRUE (presets.getChildFile ("User").createDirectory());
    // Loading Deep makes both its item and its enclosing "Bass" submenu appear ticked.
    model().loadPreset (deep, false);

    makeBar();
    openLoadMenu();

    ASSERT_EQ (dialogs.requests.size(), 1u);
    const auto menu = dialogs.last();
    EXPECT_EQ (menu.kind, DialogRequest::Kind::menu);
    // The menu is anchored on the name label with a minimum width of 175.
    EXPECT_EQ (menu.menuOptions.getTargetComponent(), &bar->getNameLabel());
    EXPECT_EQ (menu.menuOptions.getMinimumWidth(), 175);
    // The expected text drops the "_01 " and "_02 " prefixes from folder names but sorts by them.
    // Folders come before presets, and "2" sorts before "10" in both "bank" and "lead". Item IDs
    // run depth first, so Deep is #2 because the Bass folder is listed first.
    EXPECT_EQ (menu.menuOptions.getItemThatMustBeVisible(), 0);
    // Case plays no part in the order; "_" comes before letters and digits.
    EXPECT_EQ (menuText (menu.menu),
               "Init #1\n"
               "Factory Presets >\n"
               "  Bass ticked >\n"
               "    Deep #2 ticked\n"
               "  Drums >\n"
               "    Kick #3\n"
               "  bank 2 >\n"
               "    Keys #4\n"
               "  Bank 10 >\n"
               "    Pluck #5\n"
               "  Empty disabled >\n"
               "  .hidden #6\n"
               "  alpha #7\n"
               "  lead 2 #8\n"
               "  Lead 10 #9\n"
               "User Presets disabled >\n");

    const auto& items = bar->getItems();
    // The bar keeps one item per listed preset, numbered from 1 in menu order, so ID n is `items[n
    // - 1]`.
    ASSERT_EQ (items.size(), 9);

    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ (items[i].itemId, i + 1);

    EXPECT_EQ (items[1].presetFile, deep);
    EXPECT_EQ (items[8].presetFile, factory ("Lead 10.vantrel"));

    // ID 4 is Keys in the menu above, so choosing it loads that file and the name label follows.
    ASSERT_TRUE (ZEK::DialogLayer::answer (menu.id, DialogAnswer::menuItem (4)));
    settle();
    EXPECT_EQ (model().getCurrentPresetFile(), factory ("bank 2/Keys.vantrel"));
    EXPECT_EQ (shownName(), "Keys");
}

// Links that loop back, a FIFO and a device named like presets beside good ones:
// the menu opens at once and lists each good preset once.
TEST_F (PresetBar, LoopsFifosAndDevicesInAPresetFolderNeverHoldUpTheMenu)
{
    ASSERT_TRUE (placePresetFolderTraps (user ("Mine"), "vantrel"));
    writePreset (user ("Mine/Good.vantrel"), 1.0f);
    writePreset (user ("Mine/L/Inner.vantrel"), 2.0f);
    makeBar();
    openLoadMenu();

    // Inner gets #1 before Good gets #2 because folders come first. Each good preset appears
    // exactly once.
    EXPECT_EQ (menuText (dialogs.last().menu),
               "Factory Presets disabled >\n"
               "User Presets >\n"
               "  Mine >\n"
               "    L >\n"
               "      Inner #1\n"
               "    Good #2\n");
}

// Every menu follows the files as they are now, though what was read is remembered:
// a preset that broke leaves the menu, and comes back once it is mended.
TEST_F (PresetBar, APresetThatChangedIsReadAgainForTheMenu)
{
    writePreset (user ("Mine/A.vantrel"), 1.0f);
    const auto b = writePreset (user ("Mine/B.vantrel"), 2.0f);
    const auto text = b.loadFileAsString();
    makeBar();
    settle(); // the bar reads the files ahead

    // Queues a cancel so each menu closes as soon as it opens, then returns that menu's text for
    // comparison.
    const auto menuShown = [this]
    {
        dialogs.then (DialogAnswer::cancel());
        openLoadMenu();
        return menuText (dialogs.last().menu);
    };

    const std::string both = "Factory Presets disabled >\n"
                             "User Presets >\n"
                             "  Mine >\n"
                             "    A #1\n"
                             "    B #2\n";
    EXPECT_EQ (menuShown(), both);

    // Swapping the root element name makes B another product's file, so the next menu drops it
    // even though it was read earlier.
    ASSERT_TRUE (b.replaceWithText (text.replace ("vantrel_zirna", "other_product")));
    EXPECT_EQ (menuShown(), "Factory Presets disabled >\n"
                            "User Presets >\n"
                            "  Mine >\n"
                            "    A #1\n");

    // Restoring the exact original text brings B back at #2.
    ASSERT_TRUE (b.replaceWithText (text));
    EXPECT_EQ (menuShown(), both);
}

TEST_F (PresetBar, WithoutADefaultPresetTheFirstFactoryPresetIsItemOne)
{
    // With no top-level Init preset, the factory presets are numbered first: A is #1 and B is #2
    // after sorting.
    writePreset (factory ("B.vantrel"), 1.0f);
    writePreset (factory ("A.vantrel"), 2.0f);
    writePreset (user ("Mine/Mine 1.vantrel"), 3.0f);

    makeBar();
    dialogs.then (DialogAnswer::cancel());
    openLoadMenu (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)); // at once

    EXPECT_EQ (menuText (dialogs.last().menu),
               "Factory Presets >\n"
               "  A #1\n"
               "  B #2\n"
               "User Presets >\n"
               "  Mine >\n"
               "    Mine 1 #3\n");

    // A mouse-down on the bar itself opens nothing.
    bar->mouseDown (mouseDownOn (*bar, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    // Moving the test clock past the double-click timeout and running the message loop would fire
    // any pending single-click menu. The request count stays at 1.
    clock.advance (juce::MouseEvent::getDoubleClickTimeout());
    runMessageLoopFor (40);
    settle();
    EXPECT_EQ (dialogs.requests.size(), 1u);
}

TEST_F (PresetBar, ALeftClickOpensTheMenuWhenNoSecondClickCanComeARightPressAtOnce)
{
    writePreset (factory ("A.vantrel"), 1.0f);
    makeBar();

    // Passes the bar's own mouse handler and a way to destroy the bar. With only A in the factory
    // tree, "Factory Presets >" is the first line whichever way the menu opens.
    NameClickTiming::check (clock, dialogs, bar->getNameLabel(),
                            [this] (const juce::MouseEvent& e) { bar->mouseDown (e); },
                            [this] { bar.reset(); }, "Factory Presets >", "Factory Presets >");
}

TEST_F (PresetBar, LoadMenuActsOnTheListItWasShownWith)
{
    const auto b = writePreset (factory ("b.vantrel"), 1.0f);
    writePreset (factory ("d.vantrel"), 2.0f);
    makeBar();

    // No answer is queued, so this menu stays open and can be answered later by its id.
    openLoadMenu(); // left open: A user is still looking at it
    const auto firstMenu = dialogs.last().id;

    // Meanwhile a preset appears that takes ID 1 in every later menu.
    const auto a = writePreset (factory ("a.vantrel"), 3.0f);
    dialogs.then (DialogAnswer::cancel());
    openLoadMenu();
    // The new "a" preset now takes `items[0]`, which is ID 1 in menus built after it appeared.
    EXPECT_EQ (bar->getItems()[0].presetFile, a);

    // ID 1 meant "b" when the first menu was built, and that is what loads, even though ID 1 now
    // names "a" in the bar's current list.
    ASSERT_TRUE (ZEK::DialogLayer::answer (firstMenu, DialogAnswer::menuItem (1)));
    settle();
    EXPECT_EQ (model().getCurrentPresetFile(), b);
}

TEST_F (PresetBar, ChoosingTheCurrentPresetReloadsItAndDropsTheChanges)
{
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    makeBar();
    loadAndEdit (lead);
    // A timer tick updates the italic changed mark from the model.
    bar->timerCallback();
    ASSERT_TRUE (nameIsItalic());

    // Choosing the preset that is already loaded reloads it from its file.
    dialogs.then (DialogAnswer::menuPath ({ "User Presets", "Mine", "Lead" }));
    openLoadMenu();

    // The gain comes back to the 4.0 stored in the file, and the changed flag and the italic both
    // clear.
    EXPECT_EQ (processor.get ("gain"), 4.0f);
    EXPECT_FALSE (model().changed.load());
    EXPECT_FALSE (nameIsItalic());
}

// The changed mark is seen, not only set: in the product's font the italic name
// differs from the upright one, pixel for pixel.
TEST_F (PresetBar, TheChangedMarkShowsOnScreen)
{
    VantrelZirnaDefaultLookAndFeel look;
    // The product look is installed as the desktop default so the snapshots are drawn with its
    // font.
    look.installAsDesktopDefault();

    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    makeBar().setSize (300, 35);
    ASSERT_TRUE (model().loadPreset (lead, true));
    bar->timerCallback();
    ASSERT_FALSE (nameIsItalic());
    const auto saved = UiTest::snapshot (bar->getNameLabel());
    // A blank snapshot would make the two comparisons below pass or fail for no reason, so it is
    // ruled out first.
    ASSERT_FALSE (UiTest::isBlank (saved));

    processor.set ("gain", 11.0f);
    bar->timerCallback();
    ASSERT_TRUE (nameIsItalic());
    // Editing the gain turns the name italic, and the drawn pixels differ from the saved snapshot.
    EXPECT_FALSE (UiTest::sameImage (UiTest::snapshot (bar->getNameLabel()), saved));

    // Reloaded: upright again, as it was.
    ASSERT_TRUE (model().loadPreset (lead, true));
    // After the reload and a tick, the drawing matches the first snapshot pixel for pixel.
    bar->timerCallback();
    EXPECT_TRUE (UiTest::sameImage (UiTest::snapshot (bar->getNameLabel()), saved));

    bar.reset();   // before the look it draws with
}

//==============================================================================
TEST_F (PresetBar, PreviousAndNextStepThroughTheListWithoutWrapping)
{
    const auto init = writePreset (presets.getChildFile ("Init.vantrel"), 0.0f);
    const auto a = writePreset (factory ("A.vantrel"), 1.0f);
    const auto b = writePreset (factory ("B.vantrel"), 2.0f);
    const auto c = writePreset (user ("Mine/C.vantrel"), 3.0f);
    // This file lies beside the presets folder, outside every bank, so it is in no list.
    const auto outside = writePreset (presets.getSiblingFile ("Elsewhere").getChildFile ("Loose.vantrel"), 4.0f);
    makeBar();

    struct Case
    {
        juce::File start;
        bool next;
        juce::File expected; // the start itself: nothing is loaded
    };

    // The list order is Init, A, B, C. Next from B crosses into the user tree to C. Previous on
    // Init and next on C stay where they are, and a file outside the list moves in neither
    // direction.
    const std::vector<Case> cases {
        { init, false, init }, // previous on the first item
        { init, true, a },
        { a, false, init },
        { b, true, c },        // across from the factory to the user tree
        { c, false, b },
        { c, true, c },        // next on the last item
        { outside, false, outside },
        { outside, true, outside },
    };

    for (const auto& step : cases)
    {
        SCOPED_TRACE (step.start.getFileName() + (step.next ? " next" : " previous"));
        // Each step starts from a freshly loaded and edited preset, so a real load clears the
        // changed flag and staying put keeps it.
        loadAndEdit (step.start);
        press (step.next ? bar->getNextButton() : bar->getPreviousButton());

        EXPECT_EQ (model().getCurrentPresetFile(), step.expected);
        EXPECT_EQ (shownName(), step.expected.getFileNameWithoutExtension());
        // Stepping onto the current preset does not reload it: the edit stays.
        EXPECT_EQ (model().changed.load(), step.expected == step.start);
    }

    // Removes the sibling folder this test made beside the presets folder.
    outside.getParentDirectory().deleteRecursively();
}

//==============================================================================
TEST_F (PresetBar, SaveMenuOffersOverwriteOnlyForPresetsThatAreNotFactoryOnes)
{
    // The third argument writes the file as a factory preset. Other tests show that the mark in
    // the file, not the folder it sits in, decides this.
    const auto factoryPreset = writePreset (factory ("F.vantrel"), 1.0f, true);
    const auto userPreset = writePreset (user ("Mine/U.vantrel"), 2.0f);
    makeBar();

    // The user preset gets both save entries; the factory preset gets only "Save as new
    // preset...".
    for (const auto& [file, expected] : { std::pair (userPreset, "Overwrite current preset #-1 action\n"
                                                                 "Save as new preset... #-1 action\n"),
                                          std::pair (factoryPreset, "Save as new preset... #-1 action\n") })
    {
        loadAndEdit (file);
        dialogs.then (DialogAnswer::cancel());
        press (bar->getSaveButton());

        const auto& menu = dialogs.last();
        EXPECT_EQ (menu.kind, DialogRequest::Kind::menu);
        EXPECT_EQ (menuText (menu.menu), expected);
        EXPECT_EQ (menu.menuOptions.getTargetComponent(), &bar->getSaveButton());
        // The save menu is anchored on the save button with a minimum width of 195.
        EXPECT_EQ (menu.menuOptions.getMinimumWidth(), 195);
    }
}

TEST_F (PresetBar, OverwriteAsksAndWritesOnlyWhenTheFileIsThere)
{
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    makeBar();

    struct Case
    {
        // Each case names the answer to the overwrite question, whether the write runs under a
        // size limit, the gain expected in the file afterwards, the changed state after, and
        // whether a failure warning appears.
        const char* what;
        int answer;
        bool diskFull;
        float gainInFile;
        bool changedAfter;
        bool warned;
    };

    // A file that is gone: APresetRenamedOrRemovedElsewhereIsNeitherRenamedNorWrittenBackUnasked.
    const std::vector<Case> cases {
        { "no", 0, false, 4.0f, true, false },
        { "yes", 1, false, 11.0f, false, false },
        { "disk full", 1, true, 4.0f, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The file is rewritten with gain 4 in every round, so a "yes" in an earlier round cannot
        // carry over.
        writePreset (lead, 4.0f);
        loadAndEdit (lead, 11.0f);

        // Answers are used in the order the dialogs open: first the save menu item, then the
        // question button.
        dialogs.then (DialogAnswer::menuPath ({ "Overwrite current preset" }))
            .then (DialogAnswer::button (c.answer));

        if (c.warned)
            dialogs.then (DialogAnswer::cancel());

        const auto before = dialogs.requests.size();

        {
            // The size limit exists only for the disk-full case, and only for the press, so the
            // checks below run without it.
            std::optional<ScopedFileSizeLimit> fullDisk;

            if (c.diskFull)
                fullDisk.emplace (64);

            press (bar->getSaveButton());
        }

        bar->timerCallback();

        // The requests are the menu, then the question, then the warning when there is one. That
        // puts the question at `before + 1`.
        ASSERT_EQ (dialogs.requests.size(), before + (c.warned ? 3 : 2));
        expectQuestion (dialogs.requests[before + 1], "OVERWRITE PRESET",
                        "Are you sure you want to overwrite current preset?", "NO", "YES");

        if (c.warned)
            expectWarning (dialogs.last(), "Save preset", saveFailed);

        // A failed write leaves the old file whole at gain 4.
        EXPECT_EQ (storedGain (lead), c.gainInFile);
        // Mine holds only Lead.vantrel, so the save left no extra file behind.
        EXPECT_EQ (treeOf (user ("Mine")).size(), 1u) << "a temporary file was left";

        EXPECT_EQ (model().changed.load(), c.changedAfter);
        EXPECT_EQ (nameIsItalic(), c.changedAfter);
    }
}

TEST_F (PresetBar, OverwriteActsOnThePresetTheMenuWasShownFor)
{
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    const auto bass = writePreset (user ("Mine/Bass.vantrel"), 5.0f);
    makeBar();
    loadAndEdit (lead, 11.0f);

    dialogs.then (DialogAnswer::menuPath ({ "Overwrite current preset" }));
    // No answer is queued for the question, so it stays open while another preset is loaded.
    press (bar->getSaveButton()); // the question stays open
    const auto question = dialogs.last().id;

    loadAndEdit (bass, 12.0f);
    dialogs.then (DialogAnswer::cancel());
    // The question is answered YES only after Bass is loaded and edited.
    ASSERT_TRUE (ZEK::DialogLayer::answer (question, DialogAnswer::button (1)));
    settle();

    // The late YES ends in a save-failed warning and writes neither file. The changed flag stays
    // set.
    expectWarning (dialogs.last(), "Save preset", saveFailed);
    EXPECT_EQ (storedGain (lead), 4.0f);
    EXPECT_EQ (storedGain (bass), 5.0f);
    EXPECT_TRUE (model().changed.load());
}

// Another instance renamed the preset this one has loaded, or removed it. A rename
// here says that the file is no longer there and changes nothing; "Overwrite
// current preset" writes nothing unasked: it says so and offers to save the preset
// as a new one, in NEW PRESET with its bank and name, which writes only on SAVE.
// The same when the file goes while the overwrite question is open.
TEST_F (PresetBar, APresetRenamedOrRemovedElsewhereIsNeitherRenamedNorWrittenBackUnasked)
{
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    const auto renamedElsewhere = user ("Mine/Lead 2.vantrel");
    const juce::String gone = "This preset's file is no longer there: it may have been renamed or removed "
                              "in another instance of the plug-in.";
    makeBar();

    enum class Step { rename, overwrite, overwriteAnsweredAfterTheFileWent };

    struct Case
    {
        const char* what;
        Step step;
        std::vector<DialogAnswer> answers; // after the save menu's item, when overwriting
        bool written;                      // Mine/Lead.vantrel written again, as a new preset
    };

    const std::vector<Case> cases {
        { "a rename", Step::rename, {}, false },
        { "overwrite, NO", Step::overwrite, { DialogAnswer::button (0) }, false },
        { "overwrite, YES, then CANCEL", Step::overwrite, { DialogAnswer::button (1), DialogAnswer::button (0) }, false },
        { "overwrite, YES, then SAVE", Step::overwrite, { DialogAnswer::button (1), DialogAnswer::button (1) }, true },
        { "the file gone while overwrite asks", Step::overwriteAnsweredAfterTheFileWent, { DialogAnswer::button (0) }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Removes the file left by the previous round's rename, so each round starts from a single
        // Lead.
        renamedElsewhere.deleteFile();
        writePreset (lead, 4.0f);
        loadAndEdit (lead, 11.0f);

        // Another instance with the same preset renames it.
        const auto renameElsewhere = [&]
        {
            // A second processor with its own preset manager loads Lead and renames it to "Lead
            // 2". Afterwards Lead.vantrel is gone, and Lead 2 holds gain 4. A failing ASSERT here
            // leaves only this lambda, not the test.
            PresetTestProcessor other;
            ASSERT_TRUE (other.presetManager->loadPreset (lead, true));
            ASSERT_TRUE (other.presetManager->renameCurrentPreset ("Lead 2"));
        };

        const auto requestsBefore = dialogs.requests.size();

        if (c.step == Step::rename)
        {
            renameElsewhere();
            const auto before = treeOf (presets);
            dialogs.then (DialogAnswer::cancel());
            // Does what the label does on Return: it takes the typed text, then tells the bar that
            // its editor closed.
            juce::TextEditor editor;
            editor.setText ("Lead 3", false);
            bar->getNameLabel().setText ("Lead 3", juce::dontSendNotification);
            bar->editorHidden (&bar->getNameLabel(), editor);
            settle();

            // The rename reports that the file is gone, touches no file, and keeps showing the old
            // name.
            expectWarning (dialogs.last(), "Rename preset", gone);
            EXPECT_TRUE (treeOf (presets) == before) << "files changed";
            EXPECT_EQ (shownName(), "Lead");
        }
        else
        {
            dialogs.then (DialogAnswer::menuPath ({ "Overwrite current preset" }));

            if (c.step == Step::overwrite)
            {
                renameElsewhere();
            }
            else
            {
                // The question about the file that is there stays open while it goes.
                dialogs.then (DialogAnswer::leaveOpen());
            }

            // Answers are queued after the menu answer (and after leaveOpen, when there is one),
            // so they fall on the dialogs that follow.
            for (const auto& answer : c.answers)
                dialogs.then (answer);

            press (bar->getSaveButton());

            if (c.step == Step::overwriteAnsweredAfterTheFileWent)
            {
                // This is the question about the file as it was before the rename; it is answered
                // YES only after the file has gone.
                const auto question = dialogs.last().id;
                expectQuestion (dialogs.last(), "OVERWRITE PRESET", "Are you sure you want to overwrite current preset?", "NO", "YES");
                renameElsewhere();
                ASSERT_TRUE (ZEK::DialogLayer::answer (question, DialogAnswer::button (1)));
                settle();
            }

            // The menu, maybe the question that was open, then what tells of the file.
            const auto offered = requestsBefore + (c.step == Step::overwrite ? 1u : 2u);
            // In the overwrite cases the menu is at `requestsBefore` and the gone-file question at
            // +1. When the first question stayed open, it sits at +1 and the gone-file question at
            // +2.
            ASSERT_GT (dialogs.requests.size(), offered);
            expectQuestion (dialogs.requests[offered], "OVERWRITE PRESET", gone + " Save it as a new preset instead?", "NO", "YES");

            // A second answer means YES to the gone-file question, which opens NEW PRESET; its
            // SAVE or CANCEL then decides what is written.
            if (c.answers.size() > 1)
            {
                // NEW PRESET, filled in with the preset's bank and name.
                ASSERT_EQ (dialogs.requests.size(), offered + 2);
                const auto& dialog = dialogs.last().alert;
                EXPECT_EQ (dialog.title, "NEW PRESET");
                EXPECT_EQ (dialog.fields[0].initialValue(), "Mine");
                EXPECT_EQ (dialog.fields[1].initialValue(), "Lead");
            }
            else
            {
                EXPECT_EQ (dialogs.requests.size(), offered + 1);
            }
        }

        bar->timerCallback();
        // The other instance's renamed file keeps its gain 4 in every case.
        EXPECT_EQ (storedGain (renamedElsewhere), 4.0f) << "the other instance's file changed";
        // Lead.vantrel exists again only after SAVE. That SAVE writes gain 11, makes the file
        // current and clears the changed mark.
        EXPECT_EQ (lead.existsAsFile(), c.written);
        EXPECT_EQ (model().changed.load(), ! c.written);
        EXPECT_EQ (nameIsItalic(), ! c.written);

        if (c.written)
        {
            EXPECT_EQ (storedGain (lead), 11.0f);
            EXPECT_EQ (model().getCurrentPresetFile(), lead);
        }
    }
}

//==============================================================================
TEST_F (PresetBar, NewPresetDialogOffersTheBanksAndAFirstBankName)
{
    makeBar();

    // The first round has no banks; the second creates Mine before the press.
    for (const auto& banks : { juce::StringArray(), juce::StringArray { "Mine" } })
    {
        for (const auto& bank : banks)
            ASSERT_TRUE (user (bank).createDirectory());

        dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." })).then (DialogAnswer::cancel());
        press (bar->getSaveButton());

        const auto& dialog = dialogs.last();
        EXPECT_EQ (dialog.kind, DialogRequest::Kind::alert);
        EXPECT_EQ (dialog.alert.title, "NEW PRESET");
        EXPECT_EQ (dialog.alert.message, "");
        EXPECT_EQ (dialog.alert.icon, juce::MessageBoxIconType::NoIcon);
        ASSERT_EQ (dialog.alert.fields.size(), 2u);

        const auto& combo = dialog.alert.fields[0];
        EXPECT_EQ (combo.kind, ZEK::DialogField::Kind::comboBox);
        EXPECT_EQ (combo.name, "bank_name");
        EXPECT_EQ (combo.label, "bank");
        EXPECT_EQ (combo.items, banks);
        EXPECT_TRUE (combo.editableText);
        // With no banks, the bank field starts as "Bank 1". Otherwise it starts with the first
        // bank listed.
        EXPECT_EQ (combo.initialValue(), banks.isEmpty() ? "Bank 1" : "Mine");

        const auto& name = dialog.alert.fields[1];
        EXPECT_EQ (name.kind, ZEK::DialogField::Kind::textEditor);
        EXPECT_EQ (name.name, "preset_name");
        EXPECT_EQ (name.label, "preset");
        EXPECT_EQ (name.text, "New Preset");
        EXPECT_FALSE (name.password);

        ASSERT_EQ (dialog.alert.buttons.size(), 2u);
        EXPECT_EQ (dialog.alert.buttons[0].text, "CANCEL");
        EXPECT_EQ (dialog.alert.buttons[0].result, 0);
        EXPECT_EQ (dialog.alert.buttons[1].text, "SAVE");
        EXPECT_EQ (dialog.alert.buttons[1].result, 1);
        // SAVE has no keyboard shortcut.
        EXPECT_FALSE (dialog.alert.buttons[1].shortcutKey.isValid());
    }
}

TEST_F (PresetBar, SaveAsNewWritesIntoNewAndExistingBanksAndRefusesHostileNames)
{
    const auto init = writePreset (presets.getChildFile ("Init.vantrel"), 0.0f);
    writePreset (user ("Mine/Old.vantrel"), 5.0f);
    // Outside every bank: what a name climbing out of its folder would reach.
    const auto sentinel = writePreset (presets.getChildFile ("Sentinel/keep.vantrel"), 7.0f);
    // Snapshots start three levels above the presets folder, so a refused name that escaped its
    // folder would still change a compared tree.
    const auto dataRoot = presets.getParentDirectory().getParentDirectory().getParentDirectory();
    makeBar();

    struct Case
    {
        juce::String bank, name;
        juce::String written;       // relative to the presets folder; empty: refused
        juce::String refusal;
    };

    // A bank is refused for path separators, "..", a leading "~" or a control character. A name is
    // refused for those and also for a tab, a newline, being empty or containing ":". An empty
    // bank is allowed and writes straight into User, as "Solo" shows.
    const std::vector<Case> cases {
        { "..", "Sentinel", {}, refusedBank },
        { "../Sentinel", "keep", {}, refusedBank },
        { "a/b", "x", {}, refusedBank },
        { "~x", "x", {}, refusedBank },
        { juce::String ("Ctl") + juce::String::charToString (1), "x", {}, refusedBank },
        { "Mine", "..", {}, refusedName },
        { "Mine", "../../Sentinel/keep", {}, refusedName },
        { "Mine", "a/b", {}, refusedName },
        { "Mine", "~x", {}, refusedName },
        { "Mine", "tab\there", {}, refusedName },
        { "Mine", "line\nbreak", {}, refusedName },
        { "Fresh", "", {}, refusedName },
        { "", "a:b", {}, refusedName },
        { "Mine", "Lead", "User/Mine/Lead.vantrel", {} },
        { "Fresh", "Pad", "User/Fresh/Pad.vantrel", {} },
        { "", "Solo", "User/Solo.vantrel", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("bank \"" + c.bank + "\", name \"" + c.name + "\"");
        loadAndEdit (init, 9.0f);
        const auto before = treeOf (dataRoot);

        dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
            .then (DialogAnswer::button (1, { { "bank_name", c.bank }, { "preset_name", c.name } }));

        // A refused case needs two more cancels: one for the warning and one for the dialog it
        // brings back.
        if (c.written.isEmpty())
            dialogs.then (DialogAnswer::cancel())   // the warning
                .then (DialogAnswer::cancel());     // the dialog it brings back

        press (bar->getSaveButton());
        // The sentinel outside every bank keeps its 7.0 in every case.
        EXPECT_EQ (storedGain (sentinel), 7.0f);

        if (c.written.isEmpty())
        {
            ASSERT_GE (dialogs.requests.size(), 2u);
            // The warning is second to last because the re-opened NEW PRESET dialog comes after
            // it.
            const auto& warning = dialogs.requests[dialogs.requests.size() - 2];
            expectWarning (warning, "Save preset", c.refusal);
            // An empty bank is allowed (it means the User folder): its rule says what a bank may not be.
            EXPECT_EQ (warning.alert.message.contains ("must not be empty"), c.refusal == refusedName) << warning.alert.message;

            // Once the warning is closed the dialog is back, with what was typed.
            const auto& again = dialogs.last();
            EXPECT_EQ (again.alert.title, "NEW PRESET");
            ASSERT_EQ (again.alert.fields.size(), 2u);
            // The re-opened dialog keeps the refused bank and name as typed, so they can be
            // corrected.
            EXPECT_EQ (again.alert.fields[0].initialValue(), c.bank);
            EXPECT_EQ (again.alert.fields[1].initialValue(), c.name);

            EXPECT_TRUE (treeOf (dataRoot) == before) << "a refused name wrote something";
            EXPECT_EQ (model().getCurrentPresetFile(), init);
            continue;
        }

        // `written` is relative to the presets folder, e.g. "User/Fresh/Pad.vantrel" creates the
        // Fresh bank on the way.
        const auto file = presets.getChildFile (c.written);
        EXPECT_EQ (storedGain (file), 9.0f);
        EXPECT_EQ (model().getCurrentPresetFile(), file);
        EXPECT_EQ (shownName(), c.name);
        EXPECT_FALSE (nameIsItalic());
        // The list was rebuilt: stepping knows the new preset.
        EXPECT_TRUE (std::any_of (bar->getItems().begin(), bar->getItems().end(),
                                  [&] (const juce::PresetMenuItem& item) { return item.presetFile == file; }));
    }
}

TEST_F (PresetBar, SaveAsNewUnderAnotherPresetsNameAsksBeforeReplacingIt)
{
    const auto init = writePreset (presets.getChildFile ("Init.vantrel"), 0.0f);
    const auto old = writePreset (user ("Mine/Old.vantrel"), 5.0f);
    makeBar();

    // Round 0 answers NO and keeps Old at 5 with Init current. Round 1 answers YES, writes 9 into
    // Old and makes it current.
    for (const auto answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        loadAndEdit (init, 9.0f);
        dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
            .then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "Old" } }))
            .then (DialogAnswer::button (answer));
        press (bar->getSaveButton());

        expectQuestion (dialogs.last(), "OVERWRITE PRESET", "A preset with this name already exists. Overwrite it?",
                        "NO", "YES");
        EXPECT_EQ (storedGain (old), answer == 1 ? 9.0f : 5.0f);
        EXPECT_EQ (model().getCurrentPresetFile(), answer == 1 ? old : init);
    }
}

// The current preset's own file then holds exactly the current sound: the name turns
// plain, as after "Overwrite current preset".
TEST_F (PresetBar, SaveAsNewUnderTheCurrentPresetsOwnNameWritesItAndClearsTheChangedMark)
{
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 5.0f);
    makeBar();
    loadAndEdit (lead, 9.0f);
    bar->timerCallback();
    ASSERT_TRUE (nameIsItalic());

    dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
        .then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "Lead" } }));
    press (bar->getSaveButton());

    // Saving under the current preset's own name asks no overwrite question.
    EXPECT_EQ (dialogs.last().alert.title, "NEW PRESET"); // no question followed
    EXPECT_EQ (storedGain (lead), 9.0f);
    EXPECT_EQ (model().getCurrentPresetFile(), lead);
    EXPECT_FALSE (model().changed.load());
    EXPECT_FALSE (nameIsItalic());
    bar->timerCallback();
    EXPECT_FALSE (nameIsItalic());

    // Saved under another name, the current preset keeps its mark until that file
    // is loaded.
    processor.set ("gain", 2.0f);
    bar->timerCallback();
    ASSERT_TRUE (nameIsItalic());
    // Saving a copy under another name leaves Lead current, so its mark stays.
    EXPECT_TRUE (model().savePresetAs (user ("Mine/Copy.vantrel")));
    bar->timerCallback();
    EXPECT_TRUE (nameIsItalic());
}

TEST_F (PresetBar, AFailedSaveAsNewIsReportedAndKeepsWhatWasThere)
{
    writePreset (user ("Mine/Old.vantrel"), 5.0f);
    // A folder where the preset file would go.
    ASSERT_TRUE (user ("Mine/Taken.vantrel").createDirectory());
    makeBar();
    // The tree snapshot is taken before both failing saves, and the tree must match it after each.
    const auto before = treeOf (presets);

    dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
        .then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "Taken" } }))
        .then (DialogAnswer::cancel());
    press (bar->getSaveButton());

    expectWarning (dialogs.last(), "Save preset", saveFailed);
    EXPECT_EQ (treeOf (presets), before);

    // A full disk while replacing another preset: the old one stays whole.
    dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
        .then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "Old" } }))
        .then (DialogAnswer::button (1))
        .then (DialogAnswer::cancel());

    {
        // The limit covers only this press, so the file comparison below runs without it.
        ScopedFileSizeLimit fullDisk (64);
        press (bar->getSaveButton());
    }

    expectWarning (dialogs.last(), "Save preset", saveFailed);
    EXPECT_EQ (treeOf (presets), before);
}

//==============================================================================
TEST_F (PresetBar, RenameMovesTheFileOrRefusesTheNameAndKeepsEverything)
{
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    writePreset (user ("Mine/Bass.vantrel"), 5.0f);
    writePreset (presets.getChildFile ("Sentinel/keep.vantrel"), 7.0f);
    const auto dataRoot = presets.getParentDirectory().getParentDirectory().getParentDirectory();
    makeBar();
    // Lead is loaded first, so every rename below acts on Lead.
    model().loadPreset (lead, false);

    // What the label does on Return: it takes the typed text, then tells its listeners.
    const auto typeAndReturn = [this] (const juce::String& text)
    {
        juce::TextEditor editor;
        editor.setText (text, false);
        bar->getNameLabel().setText (text, juce::dontSendNotification);
        bar->editorHidden (&bar->getNameLabel(), editor);
        settle();
    };

    struct Case
    {
        juce::String name;
        juce::String refusal; // empty: nothing shown
    };

    // Typing "Lead" again stands for Escape or loss of focus: the name is unchanged, so no warning
    // appears. The other names break the name rule or collide with Bass.
    const std::vector<Case> refused {
        { "Lead", {} },                     // Escape or loss of focus: the old name
        { "..", refusedName },
        { "a/b", refusedName },
        { "~x", refusedName },
        { juce::String ("x") + juce::String::charToString (1), refusedName },
        { "../../Sentinel/keep", refusedName },
        { "", refusedName },
        { "Bass", "A preset with this name already exists." },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE ("\"" + c.name + "\"");
        const auto before = treeOf (dataRoot);
        const auto requestsBefore = dialogs.requests.size();

        // A cancel is queued only when a warning is expected to close.
        if (c.refusal.isNotEmpty())
            dialogs.then (DialogAnswer::cancel());

        typeAndReturn (c.name);

        EXPECT_TRUE (treeOf (dataRoot) == before) << "a refused rename changed files";
        EXPECT_EQ (shownName(), "Lead");
        EXPECT_EQ (model().getCurrentPresetFile(), lead);

        // An unchanged name must open no dialog at all.
        if (c.refusal.isEmpty())
            EXPECT_EQ (dialogs.requests.size(), requestsBefore);
        else
            expectWarning (dialogs.last(), "Rename preset", c.refusal);
    }

    // A new name with unsaved changes: the file moves as it was, the sound, the
    // parameter values and the changed mark stay.
    processor.set ("gain", 9.0f);
    bar->timerCallback();
    ASSERT_TRUE (nameIsItalic());

    typeAndReturn ("Lead 2");
    const auto renamed = user ("Mine/Lead 2.vantrel");
    EXPECT_FALSE (lead.exists());
    // The moved file still holds the saved gain 4, not the unsaved 9, which stays in the
    // processor.
    EXPECT_EQ (storedGain (renamed), 4.0f);
    EXPECT_EQ (model().getCurrentPresetFile(), renamed);
    EXPECT_EQ (shownName(), "Lead 2");
    EXPECT_EQ (processor.get ("gain"), 9.0f);
    EXPECT_TRUE (model().changed.load());
    EXPECT_TRUE (nameIsItalic());
    // A tick after the rename keeps the mark, because the edit still differs from the moved file.
    bar->timerCallback();
    EXPECT_TRUE (nameIsItalic());

    // The list follows the rename, so stepping still works from the renamed preset.
    press (bar->getPreviousButton());
    // Previous from "Lead 2" lands on Bass, which shows the list knows the new name.
    EXPECT_EQ (model().getCurrentPresetFile(), user ("Mine/Bass.vantrel"));
}

//==============================================================================
TEST_F (PresetBar, ChangedMarkFollowsTheCurrentFileRewrittenInPlace)
{
    // The bar reads the preset file only when it changes, not on every tick.
    const auto a = writePreset (user ("Mine/A.vantrel"), 1.0f);
    makeBar();
    model().loadPreset (a, false);
    processor.set ("gain", 5.0f);
    bar->timerCallback();
    ASSERT_TRUE (nameIsItalic());

    // Rewritten in place as a factory preset, the current file loses the mark on the next tick,
    // although the gain still differs.
    writePreset (a, 1.0f, true);
    bar->timerCallback();
    EXPECT_FALSE (nameIsItalic()) << "now a factory preset";

    writePreset (a, 1.0f);
    bar->timerCallback();
    EXPECT_TRUE (nameIsItalic()) << "a user preset again";

    // With the file deleted, the mark stays on.
    a.deleteFile();
    bar->timerCallback();
    EXPECT_TRUE (nameIsItalic()) << "gone";
}

//==============================================================================
TEST_F (PresetBar, ChangedMarkFollowsEditsSavesAndLoads)
{
    const auto a = writePreset (user ("Mine/A.vantrel"), 1.0f);
    const auto b = writePreset (user ("Mine/B.vantrel"), 2.0f);
    const auto f = writePreset (factory ("F.vantrel"), 3.0f, true);
    makeBar();
    model().loadPreset (a, false);
    bar->timerCallback();
    EXPECT_FALSE (nameIsItalic());

    processor.set ("gain", 5.0f);
    bar->timerCallback();
    EXPECT_TRUE (nameIsItalic()) << "an edit";

    // Overwriting the current user preset clears the mark without waiting for a tick.
    dialogs.then (DialogAnswer::menuPath ({ "Overwrite current preset" })).then (DialogAnswer::button (1));
    press (bar->getSaveButton());
    EXPECT_FALSE (nameIsItalic()) << "overwritten";

    processor.set ("gain", 6.0f);
    bar->timerCallback();
    EXPECT_TRUE (nameIsItalic()) << "edited again";

    // Next from A loads B, the following preset in Mine, and the new load clears the mark.
    press (bar->getNextButton());
    EXPECT_EQ (model().getCurrentPresetFile(), b);
    EXPECT_FALSE (nameIsItalic()) << "another preset loaded";

    processor.set ("gain", 7.0f);
    dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
        .then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "C" } }));
    // The save picks up the unsaved gain 7. The new C becomes current, unmarked.
    press (bar->getSaveButton());
    bar->timerCallback();
    EXPECT_EQ (shownName(), "C");
    EXPECT_FALSE (nameIsItalic()) << "saved as a new preset";

    model().loadPreset (f, false);
    processor.set ("gain", 8.0f);
    bar->timerCallback();
    // A factory preset shows no mark even with the gain edited.
    EXPECT_FALSE (nameIsItalic()) << "a factory preset is never marked";
}

TEST_F (PresetBar, ALoadOnAnotherThreadReachesTheLabelOnTheMessageThread)
{
    const auto a = writePreset (user ("Mine/A.vantrel"), 1.0f);
    const auto b = writePreset (user ("Mine/B.vantrel"), 2.0f);
    makeBar();
    model().loadPreset (a, false);
    bar->stopTimer(); // only the notification may bring the change

    // The load runs on another thread and is finished by `join`. The label changes only when the
    // posted message runs on this thread.
    std::thread other ([this, b] { model().loadPreset (b, false); });
    other.join();
    EXPECT_EQ (shownName(), "A");

    runPostedMessages();
    EXPECT_EQ (shownName(), "B");
}

//==============================================================================
TEST_F (PresetBar, LoadButtonOpensTheChooserInThePresetsFolder)
{
    const auto a = writePreset (user ("Mine/A.vantrel"), 1.0f);
    const auto b = writePreset (presets.getSiblingFile ("Elsewhere").getChildFile ("B.vantrel"), 2.0f);
    makeBar();
    model().loadPreset (a, false);

    dialogs.then (DialogAnswer::cancel());
    // A cancelled chooser leaves the current preset as it was.
    press (bar->getLoadButton());

    const auto& chooser = dialogs.last();
    EXPECT_EQ (chooser.kind, DialogRequest::Kind::fileChooser);
    EXPECT_EQ (chooser.fileChooser.title, "Load preset");
    // The chooser opens in the presets folder, lists only preset files, and allows picking files
    // to open.
    EXPECT_EQ (chooser.fileChooser.startFolder, presets);
    EXPECT_EQ (chooser.fileChooser.patterns, "*.vantrel");
    EXPECT_EQ (chooser.fileChooser.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_EQ (model().getCurrentPresetFile(), a);

    // A file picked outside the presets folder still loads and becomes current.
    dialogs.then (DialogAnswer::files ({ b }));
    press (bar->getLoadButton());
    EXPECT_EQ (model().getCurrentPresetFile(), b);
    EXPECT_EQ (shownName(), "B");

    b.getParentDirectory().deleteRecursively();
}

//==============================================================================
TEST_F (PresetBar, LayoutPlacesTheChildrenByTheirImagesAtEveryScale)
{
    makeBar();
    auto& load = bar->getLoadButton();
    auto& save = bar->getSaveButton();
    auto& previous = bar->getPreviousButton();
    auto& next = bar->getNextButton();

    const auto image = [] (const char* data, int size) { return imageOf (data, size); };
    load.setButtonImagesAndAddTo (bar.get(), image (BinaryData::preset_load_normal_png, BinaryData::preset_load_normal_pngSize),
                                  image (BinaryData::preset_load_over_png, BinaryData::preset_load_over_pngSize),
                                  image (BinaryData::preset_load_down_png, BinaryData::preset_load_down_pngSize));
    save.setButtonImagesAndAddTo (bar.get(), image (BinaryData::preset_save_normal_png, BinaryData::preset_save_normal_pngSize),
                                  image (BinaryData::preset_save_over_png, BinaryData::preset_save_over_pngSize),
                                  image (BinaryData::preset_save_down_png, BinaryData::preset_save_down_pngSize));
    const auto previousImage = image (BinaryData::preset_previous_normal_png, BinaryData::preset_previous_normal_pngSize);
    const auto previousOver = image (BinaryData::preset_previous_over_png, BinaryData::preset_previous_over_pngSize);
    // Previous and next use their hover image for the pressed state too.
    previous.setButtonImagesAndAddTo (bar.get(), previousImage, previousOver, previousOver);
    const auto nextImage = image (BinaryData::preset_next_normal_png, BinaryData::preset_next_normal_pngSize);
    const auto nextOver = image (BinaryData::preset_next_over_png, BinaryData::preset_next_over_pngSize);
    next.setButtonImagesAndAddTo (bar.get(), nextImage, nextOver, nextOver);

    // Setting the images makes the bar the parent of each button.
    for (auto* b : { &load, &save, &previous, &next })
        EXPECT_EQ (b->getParentComponent(), bar.get());

    struct Case
    {
        float scale;
        juce::Rectangle<int> bar, load, save, name, previous, next;
        float fontHeight;
    };

    // The 0.8 row is the 1.0 row scaled and truncated: the load button 24 x 18 becomes 19 x 14
    // (19.2 x 14.4), the name's x 58 becomes 46 (46.4), the arrows' x 189 becomes 151 (151.2), and
    // the font 18 becomes 14.4.
    const std::vector<Case> cases {
        { 1.0f, { 0, 0, 300, 35 }, { 0, 5, 24, 18 }, { 32, 5, 18, 18 }, { 58, 1, 130, 26 }, { 189, 1, 20, 13 }, { 189, 14, 20, 13 }, 18.0f },
        { 0.8f, { 0, 0, 240, 28 }, { 0, 4, 19, 14 }, { 26, 4, 14, 14 }, { 46, 1, 104, 21 }, { 151, 1, 16, 10 }, { 151, 11, 16, 10 }, 14.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // The test sets both the `scale` field and `setScale` before setting the bounds, so the
        // layout reads the new scale.
        bar->scale = c.scale;
        bar->setScale (c.scale);
        bar->setBounds (c.bar);

        EXPECT_EQ (load.getBounds(), c.load);
        EXPECT_EQ (save.getBounds(), c.save);
        EXPECT_EQ (bar->getNameLabel().getBounds(), c.name);
        EXPECT_EQ (previous.getBounds(), c.previous);
        EXPECT_EQ (next.getBounds(), c.next);
        EXPECT_FLOAT_EQ (bar->getNameLabel().getFont().getHeight(), c.fontHeight);
    }

    // The children cover 209 x 27 design pixels.
    bar->scale = 1.0f;
    bar->setBounds (0, 0, 300, 35);
    juce::Rectangle<int> covered;

    // The union of all children's bounds at scale 1 runs from y 1 to 27 and from x 0 to 209.
    for (auto* child : bar->getChildren())
        covered = covered.getUnion (child->getBounds());

    EXPECT_EQ (covered, juce::Rectangle<int> (0, 1, 209, 26));
}

TEST_F (PresetBar, NameLabelIsSetUpForInPlaceEditing)
{
    writePreset (presets.getChildFile ("Init.vantrel"), 0.0f);
    // The current preset is set before the bar exists, so the label starts with that file's name.
    processor.presetManager->setCurrentPresetFile (presets.getChildFile ("Init.vantrel"));
    makeBar();
    auto& label = bar->getNameLabel();

    EXPECT_EQ (label.getText(), "Init");
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_TRUE (label.isEditableOnDoubleClick());
    EXPECT_TRUE (label.doesLossOfFocusDiscardChanges());
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::left));
    // A default-constructed Colour is transparent, so the label draws no background and no
    // outline.
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour());
    EXPECT_EQ (label.findColour (juce::Label::outlineColourId), juce::Colour());
    EXPECT_EQ (label.getParentComponent(), bar.get());
    EXPECT_TRUE (label.isVisible());

    // The buttons become children only when they get their images.
    EXPECT_EQ (bar->getLoadButton().getParentComponent(), nullptr);
    // An unparented button still stays enabled.
    EXPECT_TRUE (bar->getLoadButton().isEnabled());

    // A factory preset keeps its name: its name opens no editor, also when the file
    // turns into a factory preset while it is current (settled at the press).
    const auto f = writePreset (factory ("F.vantrel"), 3.0f, true);
    const auto u = writePreset (user ("Mine/U.vantrel"), 4.0f);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // The rounds are a factory preset, a user preset, and that same user preset re-marked as
    // factory while current.
    for (const auto& [file, factoryMark] : { std::pair { f, true }, std::pair { u, false }, std::pair { u, true } })
    {
        model().loadPreset (file, false);
        // The mark is written after the load, so only the press itself can settle whether the name
        // is editable.
        writePreset (file, 3.0f, factoryMark);
        bar->mouseDown (mouseDownOn (label, left));
        EXPECT_EQ (label.isEditableOnDoubleClick(), ! factoryMark) << file.getFileName() << " " << factoryMark;
        // Losing focus discards the typed text in every round.
        EXPECT_TRUE (label.doesLossOfFocusDiscardChanges());
    }

}
