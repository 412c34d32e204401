// The preset model: saving, loading, overwriting and renaming preset files
// (checked byte for byte), validity, typed names, failed writes and listeners.
#include <gtest/gtest.h>

#include "PresetTestProcessor.h"
#include "framework/SpecialFolders.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/PresetFolderTraps.h"
#include "support/ScopedPermissionBits.h"

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <unistd.h>

namespace
{
/** Records every notification with the model's current preset at that moment. */
struct RecordingListener : public juce::PresetManagerModel::Listener
{
    explicit RecordingListener (juce::PresetManagerModel& m) : model (m) { model.addListener (this); }
    ~RecordingListener() override { model.removeListener (this); }

    void presetChanged (juce::String path) override
    {
        notified.add (path);
        currentWhileNotified.add (model.getCurrentPresetFile().getFullPathName());
    }

    juce::PresetManagerModel& model;
    juce::StringArray notified, currentWhileNotified;
};

/** Every file and folder below a folder, with the text of each file. */
std::map<juce::String, juce::String> snapshot (const juce::File& folder)
{
    std::map<juce::String, juce::String> entries;

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        entries[entry.getRelativePathFrom (folder) + (entry.isDirectory() ? "/" : "")]
            = entry.existsAsFile() ? entry.loadFileAsString() : juce::String();

    return entries;
}

/** A scanned tree as text, one entry a line, folders ending in "/". */
juce::String describe (const std::vector<juce::PresetFolderWalk::Entry>& entries, const juce::String& indent = {})
{
    juce::String text;

    for (const auto& entry : entries)
        text << indent << entry.file.getFileName() << (entry.isFolder ? "/\n" + describe (entry.children, indent + "  ")
                                                                      : juce::String ("\n"));

    return text;
}

juce::String crlf (const juce::StringArray& lines)
{
    return lines.joinIntoString ("\r\n") + "\r\n";
}

struct PresetModel : public ::testing::Test
{
    void SetUp() override
    {
        folder = model().getPresetsFolder();
        folder.deleteRecursively();
        ASSERT_TRUE (folder.getChildFile ("Factory").createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::PresetManagerModel& model() { return *processor.presetManager; }

    /** The base makes the framework's default preset current before a product sets its
        own extension and default name. */
    juce::File initialFile() const { return folder.getChildFile ("Default.zekpreset"); }

    /** A factory preset as shipped: marked "factory", with an order and a description. */
    juce::File writeFactoryPreset (const juce::String& relativePath)
    {
        return writePreset (folder.getChildFile ("Factory").getChildFile (relativePath), " type=\"factory\"");
    }

    /** The same preset in the user's folder, without the factory mark. */
    juce::File writeUserPreset (const juce::String& relativePath)
    {
        return writePreset (folder.getChildFile ("User").getChildFile (relativePath), {});
    }

    juce::File writePreset (const juce::File& file, const juce::String& mark)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (crlf ({
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "",
            "<vantrel_zirna" + mark + " order=\"3\">",
            "  <PARAM id=\"gain\" value=\"-2.0\"/>",
            "  <PARAM id=\"shape\" value=\"0.0\"/>",
            "  <PARAM id=\"echo\" value=\"1.0\"/>",
            "  <PARAM id=\"echoAmount\" value=\"25.0\"/>",
            "  <PARAM id=\"additional_data\" description=\"Bright plucked lead with a slow echo tail\"",
            "         preset_version=\"1.0.4\" gui_last_view=\"2\"/>",
            "</vantrel_zirna>" })));
        return file;
    }

    PresetTestProcessor processor;
    juce::File folder;
};
} // namespace

TEST_F (PresetModel, SaveLoadOverwriteAndRenameWriteJucesTextFormat)
{
    const auto factory = writeFactoryPreset ("Leads/Pluck.vantrel");
    RecordingListener listener (model());

    ASSERT_TRUE (model().loadPreset (factory, false));
    EXPECT_EQ (processor.get ("gain"), -2.0f);
    EXPECT_EQ (processor.get ("echoAmount"), 25.0f);
    EXPECT_FALSE (model().changed);
    EXPECT_EQ (processor.currentPresetPath, factory.getFullPathName());

    // An edit right before saving is in the file: no timer has to run first.
    processor.set ("gain", 6.0f);
    EXPECT_TRUE (model().changed);

    const auto lead = folder.getChildFile ("User/Mine/Lead.vantrel");
    lead.getParentDirectory().createDirectory();
    ASSERT_TRUE (model().savePresetAs (lead));

    // The instance keys stay out of the file; the factory mark is dropped, other root
    // attributes and the description stay; the long line wraps after 60 columns.
    const auto expectedSaved = crlf ({
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "",
        "<vantrel_zirna order=\"3\">",
        "  <PARAM id=\"gain\" value=\"6.0\"/>",
        "  <PARAM id=\"shape\" value=\"0.0\"/>",
        "  <PARAM id=\"echo\" value=\"1.0\"/>",
        "  <PARAM id=\"echoAmount\" value=\"25.0\"/>",
        "  <PARAM id=\"additional_data\" description=\"Bright plucked lead with a slow echo tail\"",
        "         preset_version=\"1.0.4\"/>",
        "</vantrel_zirna>" });
    EXPECT_EQ (lead.loadFileAsString(), expectedSaved);
    EXPECT_FALSE (model().isFactoryPreset (lead));
    EXPECT_EQ (model().getCurrentPresetFile(), factory);
    EXPECT_TRUE (model().changed);

    // Overwriting the factory file keeps its mark.
    ASSERT_TRUE (model().overwriteCurrentPreset());
    EXPECT_FALSE (model().changed);
    EXPECT_EQ (factory.loadFileAsString(), expectedSaved.replace ("<vantrel_zirna order", "<vantrel_zirna type=\"factory\" order"));
    EXPECT_TRUE (model().isFactoryPreset (factory));

    // Loading the saved file, editing it, then renaming it: the file moves and the edit
    // stays, unsaved. Nothing is loaded again, and the state the host saves names the
    // new file.
    processor.set ("gain", -20.0f);
    ASSERT_TRUE (model().loadPreset (lead, false));
    EXPECT_EQ (processor.get ("gain"), 6.0f);
    processor.set ("gain", 1.0f);

    ASSERT_TRUE (model().renameCurrentPreset ("Bass"));
    const auto bass = lead.getSiblingFile ("Bass.vantrel");
    EXPECT_FALSE (lead.exists());
    EXPECT_EQ (bass.loadFileAsString(), expectedSaved);
    EXPECT_EQ (model().getCurrentPresetFile(), bass);
    EXPECT_EQ (processor.get ("gain"), 1.0f);
    EXPECT_TRUE (model().changed);
    EXPECT_EQ (processor.currentPresetPath, bass.getFullPathName());

    PresetTestProcessor reopened;
    reopened.restore (processor.save());
    EXPECT_EQ (reopened.presetManager->getCurrentPresetFile(), bass);
    EXPECT_TRUE (reopened.presetManager->changed);
    EXPECT_EQ (reopened.get ("gain"), 1.0f);

    // Saved as a new preset over its own file: the file holds the sound again.
    ASSERT_TRUE (model().savePresetAs (bass));
    EXPECT_FALSE (model().changed);
    EXPECT_EQ (bass.loadFileAsString(), expectedSaved.replace ("\"6.0\"", "\"1.0\""));

    // Each listener call saw the preset being left; the rename told nobody of a load.
    EXPECT_EQ (listener.notified, juce::StringArray (factory.getFullPathName(), lead.getFullPathName()));
    EXPECT_EQ (listener.currentWhileNotified, juce::StringArray (initialFile().getFullPathName(), factory.getFullPathName()));
}

TEST_F (PresetModel, LoadingTheCurrentPresetAgainNeedsForce)
{
    const auto file = writeFactoryPreset ("Pluck.vantrel");
    RecordingListener listener (model());

    ASSERT_TRUE (model().loadPreset (file, false));
    processor.set ("gain", 9.0f);

    EXPECT_FALSE (model().loadPreset (file, false));
    EXPECT_EQ (processor.get ("gain"), 9.0f);
    EXPECT_EQ (listener.notified.size(), 1);

    EXPECT_TRUE (model().loadPreset (file, true));
    EXPECT_EQ (processor.get ("gain"), -2.0f);
    EXPECT_EQ (listener.notified.size(), 2);
    EXPECT_FALSE (model().changed);
}

TEST_F (PresetModel, APresetTheProcessorRefusesChangesNothing)
{
    // The file breaks after the model has checked it and before the processor reads it.
    struct BreakingProcessor : PresetTestProcessor
    {
        auto loadPreset (const juce::File& file, bool pathOnly)
            -> decltype (std::declval<PresetTestProcessor&>().loadPreset (file, pathOnly)) override
        {
            file.replaceWithText ("<vantrel_zirna><PARAM id=\"gain\" value=");
            return PresetTestProcessor::loadPreset (file, pathOnly);
        }
    };

    const auto kept = writeFactoryPreset ("Kept.vantrel");
    const auto breaking = writeFactoryPreset ("Breaking.vantrel");

    BreakingProcessor breaker;
    auto& breakerModel = *breaker.presetManager;
    breakerModel.setCurrentPresetFile (kept);
    breaker.set ("gain", 7.0f);
    ASSERT_TRUE (breakerModel.changed);

    RecordingListener listener (breakerModel);
    EXPECT_FALSE (breakerModel.loadPreset (breaking, false));

    EXPECT_EQ (breakerModel.getCurrentPresetFile(), kept);
    EXPECT_TRUE (breakerModel.changed);
    EXPECT_TRUE (listener.notified.isEmpty());
    EXPECT_EQ (breaker.get ("gain"), 7.0f);
}

TEST_F (PresetModel, ValidityAndFactoryMark)
{
    const auto good = writeFactoryPreset ("Good.vantrel");
    auto write = [this] (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    };

    const auto upper = write ("Upper.VANTREL", good.loadFileAsString());
    const auto otherExtension = write ("Other.xml", good.loadFileAsString());
    const auto unparsable = write ("Broken.vantrel", "<vantrel_zirna><PARAM");
    const auto foreign = write ("Foreign.vantrel", "<other_product type=\"factory\"/>");
    const auto otherCase = write ("Case.vantrel", "<Vantrel_Zirna type=\"factory\"/>");
    const auto anyName = write ("AnyName.vantrel", "<vantrel_zirna kind=\"factory\"/>");
    const auto second = write ("Second.vantrel", "<vantrel_zirna order=\"1\" type=\"factory\"/>");
    const auto folderPreset = folder.getChildFile ("Folder.vantrel");
    folderPreset.createDirectory();

    struct Case { juce::File file; bool valid, factory; };
    const Case cases[] = {
        { good, true, true },
        { upper, true, true },
        { otherExtension, false, false },
        { unparsable, false, false },
        { foreign, false, true },   // the mark alone is read whatever the tag
        { otherCase, false, true },
        { anyName, true, true },
        { second, true, false },
        { folderPreset, false, false },
        { folder.getChildFile ("Missing.vantrel"), false, false },
        { juce::File(), false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (model().isValidPresetFile (c.file), c.valid) << c.file.getFullPathName();
        EXPECT_EQ (model().isFactoryPreset (c.file), c.factory) << c.file.getFullPathName();
    }

    // An invalid file is never loaded.
    EXPECT_FALSE (model().loadPreset (foreign, true));
    EXPECT_FALSE (model().loadPreset (folderPreset, true));
    EXPECT_EQ (model().getCurrentPresetFile().getFullPathName(), initialFile().getFullPathName());
}

TEST_F (PresetModel, TypedNamesNeverReachAnotherFolderOrFile)
{
    const auto lead = writeUserPreset ("Lead.vantrel");
    const auto other = writeUserPreset ("Other.vantrel");
    ASSERT_TRUE (model().loadPreset (lead, false));
    folder.getSiblingFile ("outside").deleteRecursively();
    const auto before = snapshot (folder.getParentDirectory());

    for (const auto& name : { juce::String(), juce::String (".."), juce::String ("../Lead"), juce::String ("a/b"),
                                     juce::String ("a\\b"), juce::String ("~x"), juce::String ("c:d"),
                                     juce::String ("tab\there"), juce::String ("line\nbreak"), juce::String ("Other") })
    {
        EXPECT_FALSE (model().renameCurrentPreset (name)) << name;

        if (name != "Other")
        {
            EXPECT_EQ (model().getUserBankFolder (name), juce::File()) << name;
        }

        EXPECT_EQ (snapshot (folder.getParentDirectory()), before) << name;
        EXPECT_EQ (model().getCurrentPresetFile(), lead);
    }

    EXPECT_TRUE (model().isValidName ("Warm Pad (2)"));
    EXPECT_TRUE (model().isValidName (juce::String::fromUTF8 ("Caf\xc3\xa9")));
    EXPECT_TRUE (other.existsAsFile());
}

// A new instance finds its initial factory preset by its path: a factory preset
// keeps its name, whatever name is asked for.
TEST_F (PresetModel, AFactoryPresetIsNeverRenamed)
{
    const auto radide = writeFactoryPreset ("FX/Radide.vantrel");
    ASSERT_TRUE (model().loadPreset (radide, false));
    processor.set ("gain", 3.0f);
    const auto before = snapshot (folder);

    EXPECT_FALSE (model().renameCurrentPreset ("My Radide"));

    EXPECT_EQ (snapshot (folder), before);
    EXPECT_EQ (model().getCurrentPresetFile(), radide);
    EXPECT_EQ (processor.currentPresetPath, radide.getFullPathName());
    EXPECT_EQ (processor.get ("gain"), 3.0f);
}

TEST_F (PresetModel, RenameWithoutACurrentFileDoesNothing)
{
    model().setCurrentPresetFile (folder.getChildFile ("Factory/Missing.vantrel"));
    EXPECT_FALSE (model().renameCurrentPreset ("Bass"));
    EXPECT_FALSE (folder.getChildFile ("Factory/Bass.vantrel").exists());
}

// Two instances rename their presets onto one name at the same moment: one rename
// wins, the other is refused, and both presets are still there.
TEST_F (PresetModel, RenamesOntoOneNameAtOnceLoseNoPresetThreaded)
{
    PresetTestProcessor otherInstance;
    auto& otherModel = *otherInstance.presetManager;
    const auto target = folder.getChildFile ("User/Mine/Target.vantrel");
    int refusedBoth = 0, wonBoth = 0;

    for (int round = 0; round < 500; ++round)
    {
        const auto first = writeUserPreset ("Mine/First.vantrel");
        const auto second = writeUserPreset ("Mine/Second.vantrel");
        target.deleteFile();
        model().setCurrentPresetFile (first);
        otherModel.setCurrentPresetFile (second);

        std::atomic<int> ready { 0 };
        bool firstWon = false, secondWon = false;
        const auto renameWhenBothAreReady = [&ready] (juce::PresetManagerModel& m)
        {
            for (++ready; ready < 2;) {}
            return m.renameCurrentPreset ("Target");
        };

        std::thread other ([&] { secondWon = renameWhenBothAreReady (otherModel); });
        firstWon = renameWhenBothAreReady (model());
        other.join();

        refusedBoth += ! firstWon && ! secondWon ? 1 : 0;
        wonBoth += firstWon && secondWon ? 1 : 0;
        ASSERT_TRUE (target.existsAsFile());
        ASSERT_EQ ((firstWon ? second : first).existsAsFile(), true) << "round " << round;
        ASSERT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 2) << "round " << round;
    }

    EXPECT_EQ (wonBoth, 0);
    EXPECT_EQ (refusedBoth, 0);
}

TEST_F (PresetModel, FailedWritesKeepTheChangedFlag)
{
    model().changed = true;

    // A file that cannot be replaced, even with full file-system rights.
    model().setCurrentPresetFile (juce::File ("/proc/version"));
    EXPECT_FALSE (model().overwriteCurrentPreset());
    EXPECT_TRUE (model().changed);

    // A read-only preset (only meaningful without root rights, which ignore it).
    if (geteuid() != 0)
    {
        const auto locked = writeFactoryPreset ("Locked.vantrel");
        const auto bytes = locked.loadFileAsString();
        ASSERT_TRUE (locked.setReadOnly (true));
        model().setCurrentPresetFile (locked);
        EXPECT_FALSE (model().overwriteCurrentPreset());
        EXPECT_TRUE (model().changed);
        EXPECT_EQ (locked.loadFileAsString(), bytes);
        locked.setReadOnly (false);
    }

    // savePresetAs creates no folder and refuses files it cannot write.
    EXPECT_FALSE (model().savePresetAs (folder.getChildFile ("Nowhere/New.vantrel")));
    EXPECT_FALSE (folder.getChildFile ("Nowhere").exists());
    EXPECT_FALSE (model().savePresetAs (juce::File()));
    EXPECT_FALSE (model().savePresetAs (folder));
    EXPECT_TRUE (model().changed);

    // Nothing to overwrite when the current preset is not an existing file.
    model().setCurrentPresetFile (folder.getChildFile ("Missing.vantrel"));
    EXPECT_FALSE (model().overwriteCurrentPreset());
    EXPECT_FALSE (folder.getChildFile ("Missing.vantrel").exists());
    EXPECT_TRUE (model().changed);
}

// A full disk or a file-size limit cuts the text short: the write fails, and the
// preset that was there stays whole, with no temporary file beside it.
TEST_F (PresetModel, AWriteThatDoesNotFitLeavesTheOldPresetWhole)
{
    const auto lead = writeFactoryPreset ("Mine/Lead.vantrel");
    const auto other = writeFactoryPreset ("Mine/Other.vantrel");
    model().setCurrentPresetFile (lead);
    model().changed = true;
    const auto before = snapshot (folder);

    {
        ScopedFileSizeLimit fullDisk (64);
        EXPECT_FALSE (model().overwriteCurrentPreset());
        EXPECT_FALSE (model().savePresetAs (other));
        EXPECT_FALSE (model().savePresetAs (lead.getSiblingFile ("New.vantrel")));
    }

    EXPECT_EQ (snapshot (folder), before);
    EXPECT_TRUE (model().changed);

    ASSERT_TRUE (model().overwriteCurrentPreset());
    EXPECT_FALSE (model().changed);
    EXPECT_TRUE (model().isValidPresetFile (lead));
}

TEST_F (PresetModel, AFolderThatTakesNoNewFileLeavesTheOldPresetWhole)
{
    const auto bank = folder.getChildFile ("Factory/Mine");
    const auto lead = writeFactoryPreset ("Mine/Lead.vantrel");
    model().setCurrentPresetFile (lead);
    const auto before = snapshot (folder);
    bool overwritten = true, savedAsNew = true, folderTookAFile = false;

    // The preset itself may be written, its folder takes no new file.
    ASSERT_TRUE (bank.setReadOnly (true, false));

    {
        ScopedPermissionBits permissionBits;
        folderTookAFile = bank.getChildFile ("probe").create().wasOk();

        if (! folderTookAFile)
        {
            overwritten = model().overwriteCurrentPreset();
            savedAsNew = model().savePresetAs (bank.getChildFile ("New.vantrel"));
        }
    }

    bank.setReadOnly (false, false);

    if (folderTookAFile)
        GTEST_SKIP() << "running with rights that override permission bits and cannot drop them";

    EXPECT_FALSE (overwritten);
    EXPECT_FALSE (savedAsNew);
    EXPECT_EQ (snapshot (folder), before);
}

// Links that loop back, a FIFO and a device named like presets beside good presets:
// the scan ends at once and lists each good preset once; folders nested deeper than
// any library are left out.
TEST_F (PresetModel, ScanListsEachPresetOnceWhateverElseTheFolderHolds)
{
    const auto factory = folder.getChildFile ("Factory");
    ASSERT_TRUE (placePresetFolderTraps (factory, "vantrel"));
    writeFactoryPreset ("Good.vantrel");
    writeFactoryPreset ("L/Inner.vantrel");

    juce::String deepest;

    for (int level = 1; level <= juce::PresetFolderWalk::maxDepth + 1; ++level)
        writeFactoryPreset ((deepest += "D/") + "P" + juce::String (level) + ".vantrel");

    // Folders come before the preset beside them, down to the deepest one entered.
    juce::String expected;

    for (int level = juce::PresetFolderWalk::maxDepth; level >= 1; --level)
        expected = juce::String::repeatedString ("  ", level - 1) + "D/\n" + expected
                   + juce::String::repeatedString ("  ", level) + "P" + juce::String (level) + ".vantrel\n";

    expected << "L/\n"
                "  Inner.vantrel\n"
                "Good.vantrel\n";

    const auto byName = [] (const juce::PresetFolderWalk::Entry& a, const juce::PresetFolderWalk::Entry& b)
    {
        return a.isFolder != b.isFolder ? a.isFolder : a.file.getFileName() < b.file.getFileName();
    };

    EXPECT_EQ (describe (model().scanPresetFolder (factory, byName)), expected);
}

// What the model read from a file is remembered only while the file stays as it
// was: any change of its size, its modification time or the file itself (a save
// through a temporary file makes a new one) has it read again.
TEST_F (PresetModel, AChangedPresetFileIsReadAgain)
{
    const auto file = folder.getChildFile ("Factory/Lead.vantrel");

    // Rewrites the file in place: the same file, new text.
    const auto rewrite = [&file] (const char* text)
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.truncate();
        out.writeText (text, false, false, nullptr);
    };

    const auto later = [&file] { file.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime (2.0)); };

    struct Step { const char* change; std::function<void()> apply; bool valid, factory; };
    const Step steps[] = {
        { "a factory preset", [&] { rewrite ("<vantrel_zirna type=\"factory\"/>"); }, true, true },
        { "another processor's, longer", [&] { rewrite ("<other_product_x type=\"factory\"/>"); }, false, true },
        { "the same size, later", [&] { rewrite ("<vantrel_zirna type=\"originals\"/>"); later(); }, true, false },
        { "the same size and time, a new file",
          [&]
          {
              const auto time = file.getLastModificationTime();
              ASSERT_TRUE (file.getSiblingFile ("new").replaceWithText ("<vantrel_zirna type=\"factory\"/>  "));
              ASSERT_TRUE (file.getSiblingFile ("new").setLastModificationTime (time));
              ASSERT_TRUE (file.getSiblingFile ("new").moveFileTo (file));
          },
          true, true },
        { "broken", [&] { rewrite ("<vantrel_zirna type=\"factory\""); later(); }, false, false },
        { "gone", [&] { file.deleteFile(); }, false, false },
    };

    for (const auto& step : steps)
    {
        step.apply();
        EXPECT_EQ (model().isValidPresetFile (file), step.valid) << step.change;
        EXPECT_EQ (model().isFactoryPreset (file), step.factory) << step.change;
    }
}

TEST_F (PresetModel, UserBanks)
{
    EXPECT_TRUE (model().getUserBanks().isEmpty());

    const auto mine = model().getUserBankFolder ("Mine");
    EXPECT_EQ (mine, folder.getChildFile ("User").getChildFile ("Mine"));
    EXPECT_TRUE (mine.isDirectory());
    model().getUserBankFolder ("Live Set");
    folder.getChildFile ("User/stray.vantrel").create();

    auto banks = model().getUserBanks();
    banks.sort (false);
    EXPECT_EQ (banks, juce::StringArray ({ "Live Set", "Mine" }));
}

TEST_F (PresetModel, UnknownApplicationDataFolderGivesNoFolderAndEveryWriteFails)
{
    const juce::String dataHome (std::getenv ("XDG_DATA_HOME"));
    const juce::String home (std::getenv ("HOME"));
    setenv ("XDG_DATA_HOME", "relative/data", 1);
    setenv ("HOME", "/", 1);

    EXPECT_EQ (ZEK::SpecialFolders::getAllUsersApplicationDataFolder(), juce::File());
    EXPECT_EQ (model().getPresetsFolder(), juce::File());
    EXPECT_EQ (model().getDefaultPresetFile(), juce::File());
    EXPECT_EQ (model().getUserBankFolder ("Mine"), juce::File());
    EXPECT_TRUE (model().getUserBanks().isEmpty());
    EXPECT_FALSE (model().savePresetAs (model().getDefaultPresetFile()));

    setenv ("XDG_DATA_HOME", dataHome.toRawUTF8(), 1);
    setenv ("HOME", home.toRawUTF8(), 1);
    EXPECT_EQ (model().getPresetsFolder(), folder);
}

TEST_F (PresetModel, StoredPathsCountOnlyWhenAbsolute)
{
    EXPECT_EQ (ZEK::SpecialFolders::fileFromStoredPath ("/tmp/a.vantrel"), juce::File ("/tmp/a.vantrel"));

    for (const char* path : { "", "a.vantrel", "./a.vantrel", "../a.vantrel", "~/a.vantrel", "C:\\a.vantrel" })
        EXPECT_EQ (ZEK::SpecialFolders::fileFromStoredPath (path), juce::File()) << path;
}

TEST_F (PresetModel, CurrentPresetReadWhileAHostRestoresItThreaded)
{
    // A host restoring its state sets the current preset on its own thread while the
    // editor reads it on the message thread.
    const juce::File first (folder.getChildFile ("User/Mine/First.vantrel"));
    const juce::File second (folder.getChildFile ("User/Mine/Second.vantrel"));
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int i = 0; i < 20000; ++i)
            model().setCurrentPresetFile (juce::File (folder.getChildFile (i % 2 == 0 ? "User/Mine/First.vantrel"
                                                                                       : "User/Mine/Second.vantrel")));

        done = true;
    });

    int seen = 0;

    while (! done)
    {
        const auto current = model().getCurrentPresetFile();
        seen += (current == first || current == second) ? 1 : 0;
        seen += model().isCurrentPreset (first) ? 1 : 0;
    }

    host.join();
    EXPECT_EQ (model().getCurrentPresetFile(), second);
    EXPECT_GT (seen, 0);
}
