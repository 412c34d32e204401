// The dialog layer answered by a scripted responder: requests pass through
// unchanged, answers arrive from the message loop, only while their owner
// exists, and only as a user could have given them.
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "ui/dialogs/DialogLayer.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"

#include <memory>
#include <optional>

using ZEK::DialogAnswer;
using ZEK::DialogLayer;
using ZEK::DialogRequest;

namespace
{
// Each test shows requests on behalf of owner and drives them through ScriptedDialogs. As used
// here, then() queues answers that are used in order, one per request, requests and last() give
// what was received, and misfits collects answers that did not fit their request.
struct DialogLayerFixture : ::testing::Test
{
    // Posted answers are delivered first, then the test must have left no dialog open, so every
    // request in every test has to end with an answer, with its owner's destruction or by
    // closeDialogsOf.
    void TearDown() override
    {
        runPostedMessages();
        EXPECT_EQ (DialogLayer::getNumOpenDialogs(), 0);
    }

    ZEK::AlertRequest overwriteQuestion() const
    {
        ZEK::AlertRequest question;
        question.title = "Overwrite Preset";
        question.message = "Are you sure you want to overwrite current preset?";
        question.icon = juce::MessageBoxIconType::QuestionIcon;
        // Only "Yes" has a shortcut key; "No" keeps an invalid KeyPress, which the alert test
        // checks.
        question.buttons = { { "No", 0 }, { "Yes", 1, juce::KeyPress (juce::KeyPress::returnKey) } };
        return question;
    }

    ZEK::AlertRequest newPresetDialog (const juce::StringArray& banks) const
    {
        ZEK::AlertRequest dialog;
        dialog.title = "NEW PRESET";
        // The combo box has editable text. The suggested "Bank 1" is given only when there are no
        // banks; otherwise the first listed bank is the initial text, as the second and fourth
        // input cases expect.
        dialog.fields = { ZEK::DialogField::comboBox ("bank_name", "bank", banks, true, banks.isEmpty() ? "Bank 1" : ""),
                          ZEK::DialogField::textEditor ("preset_name", "preset", "New Preset") };
        dialog.buttons = { { "CANCEL", 0 }, { "SAVE", 1 } };
        return dialog;
    }

    // A menu like a preset bar's: commands, a header, presets in sub-menus.
    juce::PopupMenu presetMenu()
    {
        juce::PopupMenu factory, bass, user;
        // Item 2 is enabled and ticked. The sub-menu call below marks "Bass" as enabled, with no
        // image, and ticked, which the menu dump shows as "Bass ticked".
        bass.addItem (2, "Deep", true, true);
        factory.addSubMenu ("Bass", bass, true, nullptr, true);
        factory.addItem (3, "Pad");
        factory.addItem (4, "Broken", false);

        juce::PopupMenu menu;
        menu.addSectionHeader ("Presets");
        // An action item with no id of its own. It counts in folderOpened, which must stay 0 in
        // every test, since no answer here chooses it.
        menu.addItem ("Open preset folder", [this] { ++folderOpened; });
        menu.addSeparator();
        menu.addItem (1, "Default");
        menu.addSubMenu ("Factory Presets", factory);
        menu.addSubMenu ("User Presets", user);
        return menu;
    }

    // flags and nativeDialog are left at their defaults, which the file chooser test shows are
    // open mode with file selection, and a native dialog.
    ZEK::FileChooserRequest loadChooser() const
    {
        ZEK::FileChooserRequest request;
        request.title = "Load preset";
        request.startFolder = juce::File ("/tmp/presets");
        request.patterns = "*.vantrel";
        return request;
    }

    // Held in a unique_ptr so tests can destroy the owner while its dialogs are open or their
    // answers are still posted.
    std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
    ScriptedDialogs dialogs;
    int folderOpened = 0;
};
} // namespace

TEST_F (DialogLayerFixture, AlertPassesThroughAndItsAnswerArrivesFromTheMessageLoop)
{
    // Answers are queued before the request is shown; the responder receives the request at once,
    // while the answer is only delivered by runPostedMessages.
    dialogs.then (DialogAnswer::button (1));
    std::optional<int> answer;

    DialogLayer::showAlert (*owner, overwriteQuestion(), [&] (const ZEK::AlertResult& r) { answer = r.button; });

    ASSERT_EQ (dialogs.requests.size(), 1u);
    const auto& request = dialogs.last();
    EXPECT_EQ (request.kind, DialogRequest::Kind::alert);
    EXPECT_EQ (request.owner, owner.get());
    EXPECT_EQ (request.alert.title, "Overwrite Preset");
    EXPECT_EQ (request.alert.message, "Are you sure you want to overwrite current preset?");
    EXPECT_EQ (request.alert.icon, juce::MessageBoxIconType::QuestionIcon);
    ASSERT_EQ (request.alert.buttons.size(), 2u);
    EXPECT_EQ (request.alert.buttons[0].text, "No");
    EXPECT_EQ (request.alert.buttons[0].result, 0);
    EXPECT_FALSE (request.alert.buttons[0].shortcutKey.isValid());
    EXPECT_EQ (request.alert.buttons[1].text, "Yes");
    EXPECT_EQ (request.alert.buttons[1].result, 1);
    EXPECT_EQ (request.alert.buttons[1].shortcutKey, juce::KeyPress (juce::KeyPress::returnKey));

    // Like a user's click, the answer comes later, from the message loop.
    EXPECT_FALSE (answer.has_value());
    EXPECT_TRUE (DialogLayer::hasOpenDialog (*owner));
    runPostedMessages();
    EXPECT_EQ (answer, 1);
    EXPECT_FALSE (DialogLayer::hasOpenDialog (*owner));
}

TEST_F (DialogLayerFixture, InputDialogFieldsPassThroughAndReturnTheirTexts)
{
    struct Case
    {
        juce::StringArray banks;
        DialogAnswer answer;
        int button;
        juce::String bank, name;
    };

    // Each case shows a new dialog and uses its one queued answer; text() returns a field's final
    // text looked up by its name.
    const Case cases[] = {
        // Typed texts come back; an editable combo box takes a bank that is not listed.
        { { "Drums", "Keys" }, DialogAnswer::button (1, { { "bank_name", "Pads" }, { "preset_name", "Lead" } }), 1, "Pads", "Lead" },
        // Fields left alone keep their initial text: the first bank, "New Preset".
        { { "Drums", "Keys" }, DialogAnswer::button (1), 1, "Drums", "New Preset" },
        // Without banks the combo box starts with the suggested text.
        { {}, DialogAnswer::button (1, { { "preset_name", "X" } }), 1, "Bank 1", "X" },
        // Escape: result 0, the fields as they were.
        { { "Drums" }, DialogAnswer::cancel(), 0, "Drums", "New Preset" },
    };

    for (const auto& c : cases)
    {
        dialogs.then (c.answer);
        std::optional<ZEK::AlertResult> result;
        DialogLayer::showAlert (*owner, newPresetDialog (c.banks), [&] (const ZEK::AlertResult& r) { result = r; });
        runPostedMessages();

        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (result->button, c.button);
        EXPECT_EQ (result->text ("bank_name"), c.bank);
        EXPECT_EQ (result->text ("preset_name"), c.name);
    }

    // The last request is the fourth case's, with banks { "Drums" }. Index 0 is selected because a
    // non-empty bank list preselects its first item.
    const auto& fields = dialogs.last().alert.fields;
    ASSERT_EQ (fields.size(), 2u);
    EXPECT_EQ (fields[0].kind, ZEK::DialogField::Kind::comboBox);
    EXPECT_EQ (fields[0].name, "bank_name");
    EXPECT_EQ (fields[0].label, "bank");
    EXPECT_EQ (fields[0].items, juce::StringArray { "Drums" });
    EXPECT_EQ (fields[0].selectedIndex, 0);
    EXPECT_TRUE (fields[0].editableText);
    EXPECT_EQ (fields[1].kind, ZEK::DialogField::Kind::textEditor);
    EXPECT_EQ (fields[1].name, "preset_name");
    EXPECT_EQ (fields[1].label, "preset");
    EXPECT_EQ (fields[1].initialValue(), "New Preset");
    EXPECT_FALSE (fields[1].password);
}

TEST_F (DialogLayerFixture, MenuTreeIsShownAsGivenAndAnItemCanBeChosenByIdOrByPath)
{
    const auto menu = presetMenu();
    const auto options = juce::PopupMenu::Options().withTargetComponent (owner.get()).withMinimumWidth (175);
    std::vector<int> chosen;

    // The same menu is shown four times and each showing uses the next answer. menuPath names
    // items by their text through sub-menus ("Pad" gives id 3), and cancel gives 0, so the ids
    // arrive as 2, 3, 1, 0.
    dialogs.then (DialogAnswer::menuItem (2))
        .then (DialogAnswer::menuPath ({ "Factory Presets", "Pad" }))
        .then (DialogAnswer::menuItem (1))
        .then (DialogAnswer::cancel());

    for (int i = 0; i < 4; ++i)
        DialogLayer::showMenu (*owner, menu, options, [&] (int id) { chosen.push_back (id); });

    runPostedMessages();
    EXPECT_EQ (chosen, (std::vector<int> { 2, 3, 1, 0 }));

    const auto& request = dialogs.last();
    EXPECT_EQ (request.kind, DialogRequest::Kind::menu);
    EXPECT_EQ (request.menuOptions.getMinimumWidth(), 175);
    EXPECT_EQ (request.menuOptions.getTargetComponent(), owner.get());
    // menuText writes one line per entry: "# " for a header, "#id" for an id, "action" for an item
    // with a callback (its id is -1), "---" for a separator, ">" for a sub-menu, and two more
    // spaces of indent for each sub-menu level.
    EXPECT_EQ (menuText (request.menu),
               "# Presets\n"
               "Open preset folder #-1 action\n"
               "---\n"
               "Default #1\n"
               "Factory Presets >\n"
               "  Bass ticked >\n"
               "    Deep #2 ticked\n"
               "  Pad #3\n"
               "  Broken #4 disabled\n"
               "User Presets disabled >\n"); // JUCE greys out an empty sub-menu
    EXPECT_EQ (folderOpened, 0);
}

TEST_F (DialogLayerFixture, ActionItemRunsAfterTheMenuClosedAndOnlyWhileItsOwnerExists)
{
    std::vector<juce::String> events;
    juce::PopupMenu menu;
    menu.addItem ("Overwrite current preset", [&] { events.push_back ("overwrite"); });
    menu.addItem ("Save as new preset...", [&] { events.push_back ("save as"); });

    dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }));
    // An action item reports id -1 to the closing callback, and the callback runs before the
    // action, as the event order shows.
    DialogLayer::showMenu (*owner, menu, {}, [&] (int id) { events.push_back ("closed " + juce::String (id)); });
    EXPECT_TRUE (events.empty());
    runPostedMessages();
    EXPECT_EQ (events, (std::vector<juce::String> { "closed -1", "save as" }));

    // The owner goes between the menu's answer and its action: the action never runs.
    events.clear();
    dialogs.then (DialogAnswer::menuPath ({ "Overwrite current preset" }));
    // This callback destroys the owner, and the action queued after it is then dropped.
    DialogLayer::showMenu (*owner, menu, {}, [&] (int) { owner.reset(); });
    runPostedMessages();
    EXPECT_TRUE (events.empty());
}

TEST_F (DialogLayerFixture, MenuActsOnTheItemsItWasShownWith)
{
    juce::PopupMenu menu;
    menu.addItem (1, "First");
    menu.addItem (2, "Second");
    int chosen = -1;

    // leaveOpen keeps the request open, so the test answers it itself by id through
    // DialogLayer::answer.
    dialogs.then (DialogAnswer::leaveOpen());
    DialogLayer::showMenu (*owner, menu, {}, [&] (int id) { chosen = id; });

    // Rebuilt while open: the shown menu still has "Second", and not "Third".
    menu.clear();
    menu.addItem (3, "Third");

    // The first answer is accepted and closes the request; the second one for the same id returns
    // false and is ignored.
    EXPECT_TRUE (DialogLayer::answer (dialogs.last().id, DialogAnswer::menuItem (2)));
    EXPECT_FALSE (DialogLayer::answer (dialogs.last().id, DialogAnswer::menuItem (1))); // answered once only
    runPostedMessages();
    EXPECT_EQ (chosen, 2);

    dialogs.then (DialogAnswer::menuItem (3));
    // A copy of the rebuilt menu now holds item 3, so the same answer that the earlier menu could
    // not take is accepted here.
    DialogLayer::showMenu (*owner, juce::PopupMenu (menu), {}, [&] (int id) { chosen = id; });
    runPostedMessages();
    EXPECT_EQ (chosen, 3);
}

TEST_F (DialogLayerFixture, AnswersNoUserCouldGiveArriveAsCancel)
{
    const auto menu = presetMenu();
    struct Case
    {
        DialogRequest::Kind kind;
        DialogAnswer answer;
    };

    // Every case must arrive as 0 and leave one misfit. For file choosers, the result is the
    // number of files, so 0 means an empty array. "Deep" lies inside "Bass", so the path that
    // skips "Bass" is too shallow.
    const Case cases[] = {
        { DialogRequest::Kind::menu, DialogAnswer::menuItem (4) },                               // disabled
        { DialogRequest::Kind::menu, DialogAnswer::menuItem (99) },                              // not in the menu
        { DialogRequest::Kind::menu, DialogAnswer::menuPath ({ "Factory Presets" }) },           // a sub-menu, not an item
        { DialogRequest::Kind::menu, DialogAnswer::menuPath ({ "Factory Presets", "Deep" }) },   // one level too shallow
        { DialogRequest::Kind::menu, DialogAnswer::menuPath ({ "Presets" }) },                   // a header
        { DialogRequest::Kind::menu, DialogAnswer::button (1) },                                 // another kind
        { DialogRequest::Kind::alert, DialogAnswer::button (7) },                                // no such button
        { DialogRequest::Kind::alert, DialogAnswer::button (1, { { "nope", "x" } }) },           // no such field
        { DialogRequest::Kind::alert, DialogAnswer::menuItem (1) },
        { DialogRequest::Kind::fileChooser, DialogAnswer::files ({ juce::File ("/a"), juce::File ("/b") }) }, // one file only
        { DialogRequest::Kind::fileChooser, DialogAnswer::button (1) },
    };

    for (const auto& c : cases)
    {
        dialogs.then (c.answer);
        std::optional<int> result;

        if (c.kind == DialogRequest::Kind::menu)
            DialogLayer::showMenu (*owner, menu, {}, [&] (int id) { result = id; });
        else if (c.kind == DialogRequest::Kind::alert)
            DialogLayer::showAlert (*owner, newPresetDialog ({}), [&] (const ZEK::AlertResult& r) { result = r.button; });
        else
            DialogLayer::chooseFiles (*owner, loadChooser(), [&] (const juce::Array<juce::File>& f) { result = f.size(); });

        runPostedMessages();
        EXPECT_EQ (result, 0);
        EXPECT_EQ (dialogs.misfits.size(), 1u);
        dialogs.misfits.clear();
    }

    // A combo box without editable text takes only one of its items.
    ZEK::AlertRequest pick;
    pick.fields = { ZEK::DialogField::comboBox ("bank_name", "Bank", { "A", "B" }, false) };
    pick.buttons = { { "Ok", 1 } };
    std::optional<ZEK::AlertResult> picked;

    // Two answers are queued at once: the first (an unlisted "C" in a fixed combo box) is used by
    // this alert, and the second stays queued for the next one.
    dialogs.then (DialogAnswer::button (1, { { "bank_name", "C" } })).then (DialogAnswer::button (1, { { "bank_name", "B" } }));
    DialogLayer::showAlert (*owner, pick, [&] (const ZEK::AlertResult& r) { picked = r; });
    runPostedMessages();
    // The misfit arrives as a cancel: button 0, with the field keeping its initial text, the first
    // item "A".
    EXPECT_EQ (picked->button, 0);
    EXPECT_EQ (picked->text ("bank_name"), "A");
    EXPECT_EQ (dialogs.misfits.size(), 1u);
    dialogs.misfits.clear();

    DialogLayer::showAlert (*owner, pick, [&] (const ZEK::AlertResult& r) { picked = r; });
    runPostedMessages();
    EXPECT_EQ (picked->button, 1);
    EXPECT_EQ (picked->text ("bank_name"), "B");
    EXPECT_EQ (folderOpened, 0);
}

TEST_F (DialogLayerFixture, NothingHappensWhenTheOwnerGoesFirst)
{
    int answers = 0;
    // Each call makes four requests: menu, alert, message box and file chooser. The message box
    // has no callback, so answers can only grow through the other three or the menu's action.
    const auto askEverything = [&]
    {
        juce::PopupMenu menu;
        menu.addItem ("Open preset folder", [&] { ++answers; });
        DialogLayer::showMenu (*owner, menu, {}, [&] (int) { ++answers; });
        DialogLayer::showAlert (*owner, overwriteQuestion(), [&] (const ZEK::AlertResult&) { ++answers; });
        DialogLayer::showMessageBox (*owner, juce::MessageBoxIconType::WarningIcon, "Warning", "Help file does not exist!");
        DialogLayer::chooseFiles (*owner, loadChooser(), [&] (const juce::Array<juce::File>&) { ++answers; });
    };

    // Left open, then the owner is destroyed: every request closes without an answer.
    askEverything();
    // No answers are queued here, so all four requests stay open until the owner is destroyed.
    EXPECT_EQ (DialogLayer::getNumOpenDialogs(), 4);
    const auto firstId = dialogs.requests.front().id;
    owner.reset();
    EXPECT_EQ (DialogLayer::getNumOpenDialogs(), 0);
    // An id whose request was closed with its owner no longer accepts an answer.
    EXPECT_FALSE (DialogLayer::answer (firstId, DialogAnswer::menuPath ({ "Open preset folder" })));

    // Answered, but the owner goes before the answers arrive.
    owner = std::make_unique<juce::Component>();
    // One answer is queued for each of the four requests, including one that would run the menu's
    // action, yet the owner is gone before they are delivered.
    dialogs.then (DialogAnswer::menuPath ({ "Open preset folder" }))
        .then (DialogAnswer::button (1))
        .then (DialogAnswer::cancel())
        .then (DialogAnswer::files ({ juce::File ("/tmp/a.vantrel") }));
    askEverything();
    owner.reset();
    runPostedMessages();

    // Closed by the owner itself.
    owner = std::make_unique<juce::Component>();
    askEverything();
    EXPECT_TRUE (DialogLayer::hasOpenDialog (*owner));
    DialogLayer::closeDialogsOf (*owner);
    EXPECT_FALSE (DialogLayer::hasOpenDialog (*owner));
    runPostedMessages();

    EXPECT_EQ (answers, 0);
    // Three rounds of four requests each: every request still reached the responder, even though
    // no answer came back.
    EXPECT_EQ (dialogs.requests.size(), 12u);
}

TEST_F (DialogLayerFixture, MessageBoxHasJuceDefaultButtonAndNeedsNoAnswer)
{
    // A message box accepts cancel and button 0 alike, and it has no callback to receive either.
    dialogs.then (DialogAnswer::cancel()).then (DialogAnswer::button (0));
    DialogLayer::showMessageBox (*owner, juce::MessageBoxIconType::WarningIcon, "Save preset",
                                 "An error occurred while saving your preset");
    DialogLayer::showMessageBox (*owner, juce::MessageBoxIconType::InfoIcon, "Import presets", "3 preset/s imported", "Fine");

    ASSERT_EQ (dialogs.requests.size(), 2u);
    const auto& warning = dialogs.requests[0];
    EXPECT_EQ (warning.kind, DialogRequest::Kind::messageBox);
    EXPECT_EQ (warning.alert.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (warning.alert.title, "Save preset");
    EXPECT_EQ (warning.alert.message, "An error occurred while saving your preset");
    ASSERT_EQ (warning.alert.buttons.size(), 1u);
    // Without button text the box gets a single "OK" with result 0, answered by Escape and by
    // Return; the second box's "Fine" replaces only the text.
    EXPECT_EQ (warning.alert.buttons[0].text, "OK");
    EXPECT_EQ (warning.alert.buttons[0].result, 0);
    EXPECT_EQ (warning.alert.buttons[0].shortcutKey, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (warning.alert.buttons[0].secondShortcutKey, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (dialogs.requests[1].alert.buttons[0].text, "Fine");
}

TEST_F (DialogLayerFixture, FileChooserSettingsPassThroughAndChosenFilesComeBack)
{
    auto importChooser = loadChooser();
    importChooser.title = "Import presets";
    importChooser.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::canSelectMultipleItems;
    const juce::Array<juce::File> two { juce::File ("/tmp/a.vantrel"), juce::File ("/tmp/b.vantrel") };

    // The three answers go to the three choosers in order; cancel arrives as an empty array.
    dialogs.then (DialogAnswer::files ({ juce::File ("/tmp/a.vantrel") }))
        .then (DialogAnswer::cancel())
        .then (DialogAnswer::files (two));

    std::vector<juce::Array<juce::File>> results;
    const auto collect = [&] (const juce::Array<juce::File>& files) { results.push_back (files); };
    DialogLayer::chooseFiles (*owner, loadChooser(), collect);
    DialogLayer::chooseFiles (*owner, loadChooser(), collect);
    DialogLayer::chooseFiles (*owner, importChooser, collect);
    runPostedMessages();

    ASSERT_EQ (results.size(), 3u);
    EXPECT_EQ (results[0], juce::Array<juce::File> { juce::File ("/tmp/a.vantrel") });
    EXPECT_TRUE (results[1].isEmpty());
    EXPECT_EQ (results[2], two);

    const auto& request = dialogs.requests[0].fileChooser;
    EXPECT_EQ (dialogs.requests[0].kind, DialogRequest::Kind::fileChooser);
    EXPECT_EQ (request.title, "Load preset");
    EXPECT_EQ (request.startFolder, juce::File ("/tmp/presets"));
    EXPECT_EQ (request.patterns, "*.vantrel");
    // loadChooser sets no flags, so these are the default flags.
    EXPECT_EQ (request.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_TRUE (request.nativeDialog);
    EXPECT_EQ (dialogs.requests[2].fileChooser.title, "Import presets");
}

TEST_F (DialogLayerFixture, EmptyMenuIsDismissedWithoutBeingShown)
{
    std::optional<int> chosen;
    // An empty menu never reaches the responder; its callback still gets 0, after the posted
    // messages run.
    DialogLayer::showMenu (*owner, juce::PopupMenu(), {}, [&] (int id) { chosen = id; });
    runPostedMessages();
    EXPECT_EQ (chosen, 0);
    EXPECT_TRUE (dialogs.requests.empty());
}
