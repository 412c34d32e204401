// The generic preset bar's dialogs, answered through the dialog layer: delete,
// load, import (files and folders, clashes and failures counted), export, new
// preset and overwrite, with their titles, texts, buttons and Return keys.
#include "tests/ui/presets/GenericPresetBarFixture.h"

using ZEK::DialogAnswer;
using ZEK::DialogRequest;

namespace
{
struct BarDialogs : GenericPresetBar
{
    void SetUp() override
    {
        GenericPresetBar::SetUp();
        // Init sits at the top of the preset folder, Clean under Factory and Lead in the user bank
        // Mine; the bar is made only after these files exist.
        init = writePreset ("Init.vantrel");
        clean = writePreset ("Factory/Clean.vantrel", -1.0f, true);
        lead = writePreset ("User/Mine/Lead.vantrel", 4.0f);
        makeBar();
    }

    void expectQuestion (const DialogRequest& request, const juce::String& title, const juce::String& message)
    {
        // A question is an alert with the question icon and exactly No (0) then Yes (1); neither
        // has a shortcut key, so Return confirms nothing.
        EXPECT_EQ (request.kind, DialogRequest::Kind::alert);
        EXPECT_EQ (request.alert.title, title);
        EXPECT_EQ (request.alert.message, message);
        EXPECT_EQ (request.alert.icon, juce::MessageBoxIconType::QuestionIcon);
        ASSERT_EQ (request.alert.buttons.size(), 2u);
        EXPECT_EQ (request.alert.buttons[0].text, "No");
        EXPECT_EQ (request.alert.buttons[0].result, 0);
        EXPECT_EQ (request.alert.buttons[1].text, "Yes");
        EXPECT_EQ (request.alert.buttons[1].result, 1);
        EXPECT_FALSE (request.alert.buttons[0].shortcutKey.isValid());
        EXPECT_FALSE (request.alert.buttons[1].shortcutKey.isValid());
    }

    void expectMessage (const DialogRequest& request, juce::MessageBoxIconType icon,
                        const juce::String& title, const juce::String& message)
    {
        // Only kind, icon, title and text are checked; the buttons of a message box are not.
        EXPECT_EQ (request.kind, DialogRequest::Kind::messageBox);
        EXPECT_EQ (request.alert.icon, icon);
        EXPECT_EQ (request.alert.title, title);
        EXPECT_EQ (request.alert.message, message);
    }

    /** The requests seen since `from`, as "kind: title" lines. */
    juce::String requestsSince (size_t from) const
    {
        juce::StringArray lines;

        for (auto i = from; i < dialogs.requests.size(); ++i)
        {
            const auto& r = dialogs.requests[i];
            // Indexed by the kind's value, so this order must follow the order of
            // DialogRequest::Kind; file choosers show their chooser title, the others their alert
            // title.
            const char* kinds[] = { "menu", "alert", "message", "chooser" };
            lines.add (juce::String (kinds[(int) r.kind]) + ": "
                       + (r.kind == DialogRequest::Kind::fileChooser ? r.fileChooser.title : r.alert.title));
        }

        return lines.joinIntoString ("\n");
    }

    juce::File init, clean, lead;
};
} // namespace

TEST_F (BarDialogs, DeleteRefusesFactoryPresetsAndDeletesOthersOnlyOnYes)
{
    ASSERT_TRUE (model().loadPreset (clean, false));
    // Queued answers are taken by the next requests in order; cancel closes the info message.
    dialogs.then (DialogAnswer::cancel());
    bar->deleteCurrentPreset();
    settle();
    // A factory preset gets an info message rather than a question, and its file stays.
    expectMessage (dialogs.last(), juce::MessageBoxIconType::InfoIcon, "Delete preset", "You can't delete factory presets");
    EXPECT_TRUE (clean.existsAsFile());

    ASSERT_TRUE (model().loadPreset (lead, false));
    // No keeps the file and leaves Lead current; by default the question carries a look-and-feel.
    dialogs.then (DialogAnswer::button (0));
    bar->deleteCurrentPreset();
    settle();
    expectQuestion (dialogs.last(), "Delete preset", "Delete current preset?");
    EXPECT_NE (dialogs.last().alert.lookAndFeel, nullptr);
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_EQ (current(), "Lead.vantrel");

    // Yes deletes the file, Init becomes current and the menu no longer lists Lead.
    dialogs.then (DialogAnswer::button (1));
    bar->deleteCurrentPreset();
    settle();
    EXPECT_FALSE (lead.existsAsFile());
    EXPECT_EQ (current(), "Init.vantrel");
    EXPECT_EQ (shownMenu().find ("Lead"), std::string::npos);

    // Answered after another preset became current: the one asked about stays.
    const auto pad = writePreset ("User/Mine/Pad.vantrel");
    ASSERT_TRUE (model().loadPreset (pad, false));
    // With useDefaultLookAndFeel the question has no look-and-feel; nothing is queued, so the
    // request stays open to be answered by id.
    bar->useDefaultLookAndFeel = true;
    bar->deleteCurrentPreset();
    const auto id = dialogs.last().id;
    EXPECT_EQ (dialogs.last().alert.lookAndFeel, nullptr);
    ASSERT_TRUE (model().loadPreset (init, false));
    // answer returns true, so the question was still open after the current preset changed.
    ASSERT_TRUE (ZEK::DialogLayer::answer (id, DialogAnswer::button (1)));
    settle();
    // Yes, given after Init became current, deletes neither Pad, the preset asked about, nor Init,
    // the current one.
    EXPECT_TRUE (pad.existsAsFile());
    EXPECT_TRUE (init.existsAsFile());

    // The default preset itself: deleted, and nothing valid is left to load.
    dialogs.then (DialogAnswer::button (1));
    // Pad is still on disk, so a new question is asked and Yes deletes Init itself; current still
    // names Init, there being nothing else valid to load.
    bar->deleteCurrentPreset();
    settle();
    EXPECT_FALSE (init.existsAsFile());
    EXPECT_EQ (current(), "Init.vantrel");
}

TEST_F (BarDialogs, LoadPresetChoosesOneFileOfThePresetExtension)
{
    dialogs.then (DialogAnswer::files ({ lead }));
    bar->showLoadPresetDialog();
    settle();

    const auto& chooser = dialogs.last().fileChooser;
    EXPECT_EQ (dialogs.last().kind, DialogRequest::Kind::fileChooser);
    // The chooser starts in the preset folder, shows only preset files and picks a single file,
    // and the chosen preset becomes current.
    EXPECT_EQ (chooser.title, "Load preset");
    EXPECT_EQ (chooser.startFolder, folder);
    EXPECT_EQ (chooser.patterns, "*.vantrel");
    EXPECT_EQ (chooser.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_EQ (current(), "Lead.vantrel");

    // A cancelled chooser leaves the current preset as it was.
    dialogs.then (DialogAnswer::cancel());
    bar->showLoadPresetDialog();
    settle();
    EXPECT_EQ (current(), "Lead.vantrel");
}

TEST_F (BarDialogs, ImportCopiesValidPresetsAsksBeforeReplacingAndCountsWhatItCopied)
{
    // A and B are valid presets outside the preset folders.
    const auto a = writePreset (outside.getChildFile ("A.vantrel").getFullPathName(), 1.0f);
    const auto b = writePreset (outside.getChildFile ("B.vantrel").getFullPathName(), 2.0f);
    const auto broken = outside.getChildFile ("Broken.vantrel");
    const auto foreign = outside.getChildFile ("Other.vantrel");
    // Broken is cut-off XML and Other has another root tag; both must be skipped.
    broken.replaceWithText ("<vantrel_zirna");
    foreign.replaceWithText ("<other_synth/>");
    // Mine already holds an A with gain 7, so importing A raises the one overwrite question.
    const auto existing = writePreset ("User/Mine/A.vantrel", 7.0f);
    const auto blocked = writePreset (outside.getChildFile ("Dir.vantrel").getFullPathName());
    // A folder named Dir.vantrel inside the bank blocks the copy of the valid file of that name.
    ASSERT_TRUE (folder.getChildFile ("User/Mine/Dir.vantrel").createDirectory()); // a folder in the way
    const juce::Array<juce::File> chosen { a, broken, b, foreign, blocked };

    struct Case
    {
        int clashAnswer;
        float gainOfA;
        const char* report;
    };

    // No to the clash keeps the old A (gain 7) and counts only B; Yes replaces A (gain 1) and
    // counts 2; the broken, foreign and blocked files are never counted and cause no question.
    for (const auto& c : { Case { 0, 7.0f, "1 preset/s imported" }, Case { 1, 1.0f, "2 preset/s imported" } })
    {
        SCOPED_TRACE (c.clashAnswer);
        // Removing B first makes the second run copy it again instead of raising a second clash.
        folder.getChildFile ("User/Mine/B.vantrel").deleteFile();
        // Requests before this point are left out of requestsSince, so each run sees only its own
        // dialogs.
        const auto from = dialogs.requests.size();
        // Answers in order: the chosen files, Import with bank Mine, the clash answer, then cancel
        // to close the report.
        dialogs.then (DialogAnswer::files (chosen))
               .then (DialogAnswer::button (1, { { "bank_name", "Mine" } }))
               .then (DialogAnswer::button (c.clashAnswer))
               .then (DialogAnswer::cancel());
        bar->showImportPresetsDialog();
        settle();

        EXPECT_EQ (requestsSince (from), "chooser: Import presets\nalert: Import presets\nalert: Import presets\nmessage: Import presets");
        const auto& chooser = dialogs.requests[from].fileChooser;
        EXPECT_EQ (chooser.patterns, "*.vantrel");
        EXPECT_EQ (chooser.startFolder, folder);
        EXPECT_EQ (chooser.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::canSelectMultipleItems);

        // The bank dialog has no look-and-feel; its editable Bank box lists the existing banks,
        // and Import has no Return shortcut.
        const auto& dialog = dialogs.requests[from + 1].alert;
        EXPECT_EQ (dialog.message, "");
        EXPECT_EQ (dialog.icon, juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (dialog.lookAndFeel, nullptr);
        ASSERT_EQ (dialog.fields.size(), 1u);
        EXPECT_EQ (dialog.fields[0].name, "bank_name");
        EXPECT_EQ (dialog.fields[0].label, "Bank");
        EXPECT_EQ (dialog.fields[0].items, juce::StringArray ({ "Mine" }));
        EXPECT_TRUE (dialog.fields[0].editableText);
        ASSERT_EQ (dialog.buttons.size(), 2u);
        EXPECT_EQ (dialog.buttons[0].text, "Cancel");
        EXPECT_EQ (dialog.buttons[1].text, "Import");
        EXPECT_FALSE (dialog.buttons[1].shortcutKey.isValid());

        // The clash question names the file on a second line.
        expectQuestion (dialogs.requests[from + 2], "Import presets", "Overwrite existing preset?\nA.vantrel");
        expectMessage (dialogs.last(), juce::MessageBoxIconType::InfoIcon, "Import presets", c.report);
        EXPECT_EQ (gainIn (existing), c.gainOfA);
        EXPECT_EQ (gainIn (folder.getChildFile ("User/Mine/B.vantrel")), 2.0f);
        EXPECT_FALSE (folder.getChildFile ("User/Mine/Broken.vantrel").exists());
        EXPECT_FALSE (folder.getChildFile ("User/Mine/Other.vantrel").exists());
    }

    // Cancelled: nothing is copied and nothing reported.
    const auto from = dialogs.requests.size();
    dialogs.then (DialogAnswer::button (0));
    // importPresetFiles skips the chooser and opens the bank dialog first; button 0 is Cancel
    // there, so no report follows and nothing is copied.
    bar->importPresetFiles ({ outside.getChildFile ("C.vantrel") });
    settle();
    EXPECT_EQ (requestsSince (from), "alert: Import presets");
}

TEST_F (BarDialogs, ImportIntoANewBankCreatesItAndRefusesABadBankName)
{
    // With Mine removed there are no banks at all.
    folder.getChildFile ("User/Mine").deleteRecursively();
    juce::Array<juce::File> files;

    for (const auto* name : { "One", "Two", "Three" })
        files.add (writePreset (outside.getChildFile (juce::String (name) + ".vantrel").getFullPathName()));

    // No bank yet: the bank field suggests "Bank 1".
    dialogs.then (DialogAnswer::button (1)).then (DialogAnswer::cancel());
    // A bare Import takes the suggested "Bank 1" and copies all three; the menu lists them by name
    // under the new bank.
    bar->importPresetFiles (files);
    settle();
    EXPECT_EQ (dialogs.requests[0].alert.fields[0].text, "Bank 1");
    EXPECT_TRUE (dialogs.requests[0].alert.fields[0].items.isEmpty());
    expectMessage (dialogs.last(), juce::MessageBoxIconType::InfoIcon, "Import presets", "3 preset/s imported");
    EXPECT_NE (shownMenu().find ("User Presets >\n  Bank 1 >\n    One #3\n    Three #4\n    Two #5\n"), std::string::npos);

    // Names that climb up or contain a slash are refused with a warning; cancel closes it.
    for (const char* bad : { "../Up", "A/B" })
    {
        SCOPED_TRACE (bad);
        dialogs.then (DialogAnswer::button (1, { { "bank_name", bad } })).then (DialogAnswer::cancel());
        bar->importPresetFiles (files);
        settle();
        expectMessage (dialogs.last(), juce::MessageBoxIconType::WarningIcon, "Import presets", "Invalid bank name");
    }

    // User still holds only Bank 1, and nothing appeared above the preset folders, so refused
    // names wrote nothing.
    EXPECT_EQ (folder.getChildFile ("User").findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
    EXPECT_FALSE (folder.getChildFile ("Up").exists());
}

TEST_F (BarDialogs, ImportFromAFolderTakesEveryPresetBelowIt)
{
    const auto pack = outside.getChildFile ("Pack");
    // The folder holds a hidden file, a subfolder with a second A and an upper-case extension,
    // text that isn't XML in a preset file, and preset text in a .txt file.
    writePreset (pack.getChildFile ("A.vantrel").getFullPathName(), 1.0f);
    writePreset (pack.getChildFile (".Hidden.vantrel").getFullPathName());
    writePreset (pack.getChildFile ("Sub/A.vantrel").getFullPathName(), 5.0f);
    writePreset (pack.getChildFile ("Sub/B.VANTREL").getFullPathName());
    pack.getChildFile ("Sub/Bad.vantrel").replaceWithText ("not xml");
    pack.getChildFile ("Sub/readme.txt").replaceWithText (presetText (0.0f));

    // Sub/A lands in the same bank as the first A, so it clashes; No keeps the first A's gain of
    // 1.
    dialogs.then (DialogAnswer::files ({ pack }))
           .then (DialogAnswer::button (1, { { "bank_name", "Pack" } }))
           .then (DialogAnswer::button (0))   // Sub/A.vantrel clashes with A.vantrel just imported
           .then (DialogAnswer::cancel());
    bar->showImportPresetFolderDialog();
    settle();

    const auto& chooser = dialogs.requests[0].fileChooser;
    EXPECT_EQ (chooser.title, "Import presets");
    // The folder chooser has no pattern and picks directories only.
    EXPECT_EQ (chooser.patterns, "");
    EXPECT_EQ (chooser.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);
    expectQuestion (dialogs.requests[2], "Import presets", "Overwrite existing preset?\nA.vantrel");
    // Three are imported: A, the hidden file and B.VANTREL, so the search is recursive, includes
    // hidden files and ignores the extension's case; Bad and readme.txt are skipped.
    expectMessage (dialogs.last(), juce::MessageBoxIconType::InfoIcon, "Import presets", "3 preset/s imported");

    const auto bank = folder.getChildFile ("User/Pack");
    EXPECT_EQ (gainIn (bank.getChildFile ("A.vantrel")), 1.0f);
    EXPECT_TRUE (bank.getChildFile (".Hidden.vantrel").existsAsFile());
    EXPECT_TRUE (bank.getChildFile ("B.VANTREL").existsAsFile());
    // The bank holds exactly those three files, with no subfolder made for Sub.
    EXPECT_EQ (bank.findChildFiles (juce::File::findFiles, false, "*").size(), 3);
}

TEST_F (BarDialogs, ExportWritesWhereChosenAndAsksBeforeReplacingAFile)
{
    ASSERT_TRUE (model().loadPreset (clean, false));
    // The gain is changed after loading, so the export must write the current state, not the file
    // it was loaded from.
    processor.set ("gain", 6.0f);

    // Outside the preset folders, typed without the extension.
    const auto out = outside.getChildFile ("Out.vantrel");
    // The name is chosen without an extension and written as Out.vantrel.
    dialogs.then (DialogAnswer::files ({ outside.getChildFile ("Out") }));
    bar->exportCurrentPreset();
    settle();

    const auto& chooser = dialogs.last().fileChooser;
    EXPECT_EQ (chooser.title, "Export current preset");
    EXPECT_EQ (chooser.startFolder, folder);
    EXPECT_EQ (chooser.patterns, "*.vantrel");
    EXPECT_EQ (chooser.flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting);
    EXPECT_EQ (gainIn (out), 6.0f);
    // The export of a factory preset is not itself a factory preset, and it becomes the current
    // preset.
    EXPECT_FALSE (model().isFactoryPreset (out)) << "an exported factory preset is the user's own";
    EXPECT_EQ (model().getCurrentPresetFile(), out);

    // Outside the menus: the arrows do nothing.
    strip().nextButton->triggerClick();
    settle();
    EXPECT_EQ (model().getCurrentPresetFile(), out);

    // Over existing files, the chosen one or the one the extension names: asked first.
    struct Case
    {
        juce::File chosen, written;
        int answer;
        float gain;
    };

    // Each case sets gain 3: No leaves the old gain (6 in Out, 4 in Lead) and Yes writes 3;
    // choosing "Lead" without the extension still asks, since it names the existing Lead.vantrel.
    for (const auto& c : { Case { out, out, 0, 6.0f }, Case { out, out, 1, 3.0f },
                           Case { lead.getSiblingFile ("Lead"), lead, 0, 4.0f },
                           Case { lead.getSiblingFile ("Lead"), lead, 1, 3.0f } })
    {
        SCOPED_TRACE (c.chosen.getFullPathName() + " " + juce::String (c.answer));
        processor.set ("gain", 3.0f);
        dialogs.then (DialogAnswer::files ({ c.chosen })).then (DialogAnswer::button (c.answer));
        bar->exportCurrentPreset();
        settle();
        // Export's overwrite question is titled "New preset".
        expectQuestion (dialogs.last(), "New preset", "Overwrite existing preset?");
        EXPECT_EQ (gainIn (c.written), c.gain);
    }

    // Cancelled: nothing is written.
    const auto files = outside.findChildFiles (juce::File::findFiles, false, "*").size();
    // A cancelled chooser writes no file outside.
    dialogs.then (DialogAnswer::cancel());
    bar->exportCurrentPreset();
    settle();
    EXPECT_EQ (outside.findChildFiles (juce::File::findFiles, false, "*").size(), files);
}

TEST_F (BarDialogs, NewPresetDialogSavesIntoABankAndAsksBeforeReplacing)
{
    ASSERT_TRUE (model().loadPreset (init, false));
    processor.set ("gain", 5.0f);

    // Cancel at once, only to capture the dialog's contents.
    dialogs.then (DialogAnswer::button (0));
    bar->showNewPresetDialog();
    settle();

    const auto& dialog = dialogs.last().alert;
    EXPECT_EQ (dialog.title, "New preset");
    EXPECT_EQ (dialog.message, "");
    EXPECT_EQ (dialog.icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_NE (dialog.lookAndFeel, nullptr);
    ASSERT_EQ (dialog.fields.size(), 2u);
    EXPECT_EQ (dialog.fields[0].kind, ZEK::DialogField::Kind::comboBox);
    EXPECT_EQ (dialog.fields[0].name, "bank_name");
    EXPECT_EQ (dialog.fields[0].label, "Bank");
    EXPECT_EQ (dialog.fields[0].items, juce::StringArray ({ "Mine" }));
    EXPECT_TRUE (dialog.fields[0].editableText);
    EXPECT_NE (dialog.fields[0].lookAndFeel, nullptr);
    // The bank box has its own look-and-feel, not the dialog's.
    EXPECT_NE (dialog.fields[0].lookAndFeel, dialog.lookAndFeel);
    EXPECT_EQ (dialog.fields[1].kind, ZEK::DialogField::Kind::textEditor);
    EXPECT_EQ (dialog.fields[1].name, "preset_name");
    EXPECT_EQ (dialog.fields[1].label, "Preset");
    EXPECT_EQ (dialog.fields[1].text, "New Preset");
    EXPECT_FALSE (dialog.fields[1].password);
    ASSERT_EQ (dialog.buttons.size(), 2u);
    EXPECT_EQ (dialog.buttons[0].text, "Cancel");
    EXPECT_FALSE (dialog.buttons[0].shortcutKey.isValid());
    EXPECT_EQ (dialog.buttons[1].text, "Save");
    EXPECT_EQ (dialog.buttons[1].result, 1);
    // Only Save answers Return; Cancel has no shortcut.
    EXPECT_EQ (dialog.buttons[1].shortcutKey, juce::KeyPress (juce::KeyPress::returnKey));

    // The name of an existing preset of the bank: "No" leaves file and current preset.
    dialogs.then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "Lead" } }))
           .then (DialogAnswer::button (0));
    bar->showNewPresetDialog();
    settle();
    // The name of an existing preset in the bank raises the overwrite question; No leaves Lead at
    // gain 4 and Init current.
    expectQuestion (dialogs.last(), "New preset", "Overwrite existing preset?");
    EXPECT_EQ (gainIn (lead), 4.0f);
    EXPECT_EQ (current(), "Init.vantrel");

    dialogs.then (DialogAnswer::button (1, { { "bank_name", "Mine" }, { "preset_name", "Lead" } }))
           .then (DialogAnswer::button (1));
    bar->showNewPresetDialog();
    settle();
    // Yes writes the current gain 5 over Lead and makes it current.
    EXPECT_EQ (gainIn (lead), 5.0f);
    EXPECT_EQ (model().getCurrentPresetFile(), lead);

    // A new bank is made for it, and the new preset is listed and current.
    dialogs.then (DialogAnswer::button (1, { { "bank_name", "Fresh" }, { "preset_name", "Pad" } }));
    bar->showNewPresetDialog();
    settle();
    const auto pad = folder.getChildFile ("User/Fresh/Pad.vantrel");
    EXPECT_EQ (gainIn (pad), 5.0f);
    EXPECT_EQ (model().getCurrentPresetFile(), pad);
    EXPECT_NE (shownMenu().find ("  Fresh ticked >\n    Pad #3 ticked\n"), std::string::npos);

    // Refused names write nothing, not even the bank's folder.
    struct Case
    {
        const char* bank;
        const char* name;
        const char* message;
    };

    // An empty name, a name that climbs up and a bank that climbs up each get a warning, closed by
    // the queued cancel.
    for (const auto& c : { Case { "Other", "", "Invalid preset name" }, Case { "Other", "../Pad", "Invalid preset name" },
                           Case { "../Other", "Pad", "Invalid bank name" } })
    {
        SCOPED_TRACE (juce::String (c.bank) + "/" + c.name);
        dialogs.then (DialogAnswer::button (1, { { "bank_name", c.bank }, { "preset_name", c.name } }))
               .then (DialogAnswer::cancel());
        bar->showNewPresetDialog();
        settle();
        expectMessage (dialogs.last(), juce::MessageBoxIconType::WarningIcon, "New preset", c.message);
    }

    // No bank folder and no file exist at any of the places those names could point to.
    EXPECT_FALSE (folder.getChildFile ("User/Other").exists());
    EXPECT_FALSE (folder.getChildFile ("Other").exists());
    EXPECT_FALSE (folder.getChildFile ("User/Pad.vantrel").exists());
}

TEST_F (BarDialogs, AnEmptyBankMeansTheUserFolderItself)
{
    folder.getChildFile ("User").deleteRecursively();
    processor.set ("gain", 5.0f);

    // An empty bank name saves straight into the User folder, and the menu lists the preset
    // directly under User Presets.
    dialogs.then (DialogAnswer::button (1, { { "bank_name", "" }, { "preset_name", "Pad" } }));
    bar->showNewPresetDialog();
    settle();
    const auto pad = folder.getChildFile ("User/Pad.vantrel");
    EXPECT_EQ (gainIn (pad), 5.0f);
    EXPECT_EQ (model().getCurrentPresetFile(), pad);
    EXPECT_NE (shownMenu().find ("User Presets >\n  Pad #3 ticked\n"), std::string::npos);

    const auto bass = writePreset (outside.getChildFile ("Bass.vantrel").getFullPathName(), 2.0f);
    // Import takes an empty bank name the same way.
    dialogs.then (DialogAnswer::button (1, { { "bank_name", "" } })).then (DialogAnswer::cancel());
    bar->importPresetFiles ({ bass });
    settle();
    expectMessage (dialogs.last(), juce::MessageBoxIconType::InfoIcon, "Import presets", "1 preset/s imported");
    EXPECT_EQ (gainIn (folder.getChildFile ("User/Bass.vantrel")), 2.0f);
    // Counted recursively, User holds just Pad and Bass, so no bank subfolder was made.
    EXPECT_EQ (folder.getChildFile ("User").findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 2);
}

TEST_F (BarDialogs, NewPresetWithoutBanksSuggestsBank1)
{
    folder.getChildFile ("User").deleteRecursively();
    // With no banks the field suggests "Bank 1", and an answer without bank_name saves into it.
    dialogs.then (DialogAnswer::button (1, { { "preset_name", "First" } }));
    bar->showNewPresetDialog();
    settle();

    EXPECT_EQ (dialogs.requests[0].alert.fields[0].text, "Bank 1");
    EXPECT_TRUE (folder.getChildFile ("User/Bank 1/First.vantrel").existsAsFile());
}

TEST_F (BarDialogs, OverwriteAsksWithReturnOnYesAndReportsAFailedWrite)
{
    struct Case
    {
        bool direct;
    };

    int beforeSave = 0;

    for (const auto& c : { Case { false }, Case { true } })
    {
        SCOPED_TRACE (c.direct ? "direct" : "through the model");
        // Both overwrite paths, directly and through the model, must ask the same question and
        // report a failed write.
        bar->overwriteDirectly = c.direct;
        beforeSave = 0;
        // The hook counts its calls and marks the XML, so the file shows whether the direct path
        // was taken.
        bar->onBeforeSave = [&] (juce::XmlElement* xml)
        {
            ++beforeSave;
            xml->setAttribute ("seen", "1");
        };

        // Lead is rewritten with gain 4 at the start of each run, because the previous run left it
        // at 8.
        writePreset ("User/Mine/Lead.vantrel", 4.0f);
        ASSERT_TRUE (model().loadPreset (lead, true));
        processor.set ("gain", 8.0f);

        // No: nothing is written and the unsaved changes remain.
        dialogs.then (DialogAnswer::button (0));
        bar->overwriteCurrentPreset();
        settle();

        const auto& ask = dialogs.last().alert;
        EXPECT_EQ (ask.title, "Overwrite Preset");
        EXPECT_EQ (ask.message, "Are you sure you want to overwrite current preset?");
        EXPECT_EQ (ask.icon, juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (ask.lookAndFeel, nullptr);
        ASSERT_EQ (ask.buttons.size(), 2u);
        EXPECT_EQ (ask.buttons[0].text, "No");
        EXPECT_FALSE (ask.buttons[0].shortcutKey.isValid());
        EXPECT_EQ (ask.buttons[1].text, "Yes");
        // Unlike the questions checked by expectQuestion, this Yes answers Return.
        EXPECT_EQ (ask.buttons[1].shortcutKey, juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (gainIn (lead), 4.0f);
        EXPECT_TRUE (model().changed);

        // A preset file that cannot be replaced, even with full rights: the failure is
        // reported and the changes stay unsaved.
        model().setCurrentPresetFile (juce::File ("/proc/version"));
        dialogs.then (DialogAnswer::button (1)).then (DialogAnswer::cancel());
        bar->overwriteCurrentPreset();
        settle();
        expectMessage (dialogs.last(), juce::MessageBoxIconType::WarningIcon, "Save preset",
                       "An error occurred while saving your preset");
        EXPECT_TRUE (model().changed);
        model().setCurrentPresetFile (lead);

        const auto requests = dialogs.requests.size();
        dialogs.then (DialogAnswer::button (1));
        bar->overwriteCurrentPreset();
        settle();
        // A good write adds only the question, with no message after it.
        EXPECT_EQ (dialogs.requests.size(), requests + 1) << "no message follows a good write";
        EXPECT_EQ (gainIn (lead), 8.0f);
        EXPECT_FALSE (model().changed);
        EXPECT_EQ (juce::parseXML (lead)->getStringAttribute ("seen"), c.direct ? "1" : "");
        // On the direct path the hook ran for both the failed and the good write, so it counts 2;
        // through the model it never runs.
        EXPECT_EQ (beforeSave, c.direct ? 2 : 0);
    }

    // Directly over a factory preset: written as it stands, factory mark included.
    ASSERT_TRUE (model().loadPreset (clean, false));
    dialogs.then (DialogAnswer::button (1));
    bar->overwriteCurrentPreset();
    settle();
    EXPECT_TRUE (model().isFactoryPreset (clean));
}

TEST_F (BarDialogs, MenuCommandsOpenTheirDialogs)
{
    // These flags add the file and save items to the menu; the loaded preset is marked changed.
    bar->showFileItems = true;
    bar->showSaveItems = true;
    ASSERT_TRUE (model().loadPreset (lead, false));
    model().changed = true;

    struct Case
    {
        const char* item;
        const char* opens;
    };

    for (const auto& c : { Case { "Import presets...", "chooser: Import presets" },
                           Case { "Export current preset...", "chooser: Export current preset" },
                           Case { "Overwrite current preset", "alert: Overwrite Preset" },
                           Case { "Save as new preset...", "alert: New preset" } })
    {
        SCOPED_TRACE (c.item);
        const auto from = dialogs.requests.size();
        // The menu answer picks the item, and cancel closes the dialog it opens.
        dialogs.then (DialogAnswer::menuPath ({ c.item })).then (DialogAnswer::cancel());
        pressName();
        // Starting after the menu request itself, only the one dialog each item opens is expected.
        EXPECT_EQ (requestsSince (from + 1), c.opens);
    }
}
