/*
 * Tests a settings object that reads an XML file into a value tree when constructed and writes the
 * file back only when save is called. The fixture gives each test a fresh temporary folder and
 * removes it afterwards, so no test sees another's file. The tests cover defaults when there is no
 * file, the exact text written, unknown content kept through a save, sizes that don't parse, text
 * between tags, unreadable files left untouched, a write that fails partway, a folder where the
 * file should be, and the default location taken from environment variables.
 */
#include <gtest/gtest.h>

#include "support/ScopedFileSizeLimit.h"
#include "ui/panels/ZEKPluginSettings.h"

#include <cstring>
#include <cstdlib>

namespace
{
struct PluginSettingsFixture : ::testing::Test
{
    void SetUp() override
    {
        // getNonexistentChildFile picks a name not yet used in the temp folder but does not create
        // it, so the settings file and all its parent folders start out absent.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("settings-", "", false);
        // The file sits three folders below the fresh root, none of which exist yet, so a save
        // that succeeds here has created them.
        file = folder.getChildFile ("Vantrel").getChildFile ("Vantrel Zirna").getChildFile ("plugin.settings");
    }

    // Removes the root with everything below it, including anything a failed save left behind.
    void TearDown() override { folder.deleteRecursively(); }

    static bool animation (ZEKPluginSettings& settings)
    {
        // getOrCreateChildWithName adds an empty gui node when there is none, so this check can
        // change the tree; a missing property reads false.
        return settings.tree.getOrCreateChildWithName ("gui", nullptr).getProperty ("enable_animation", false);
    }

    // Every file in the settings folder, by name.
    juce::StringArray filesBesideTheSettings() const
    {
        juce::StringArray names;

        // Not recursive, and directories are listed too, so any temporary file or folder a save
        // leaves beside the settings would show up here.
        for (const auto& f : file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        return names;
    }

    juce::File folder, file;
};
} // namespace

TEST_F (PluginSettingsFixture, WithoutAFileSizeIsTwoAndAnimationOffAndTheFirstSaveWritesBoth)
{
    ZEKPluginSettings settings (file);
    EXPECT_EQ (settings.getGuiSize(), 2);
    EXPECT_FALSE (animation (settings));
    // Constructing and reading the defaults writes nothing.
    EXPECT_FALSE (file.exists());

    // The expected text shows size before enable_animation, the order in which they are set here.
    settings.setGuiSize (2);
    settings.tree.getOrCreateChildWithName ("gui", nullptr).setProperty ("enable_animation", false, nullptr);
    ASSERT_TRUE (settings.save());

    // JUCE's XML text: declaration, CR LF line ends.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<settings>\r\n"
               "  <gui size=\"2\" enable_animation=\"0\"/>\r\n"
               "</settings>\r\n");

    // A second object reads the written file back, so the values survive a full round trip.
    ZEKPluginSettings reopened (file);
    EXPECT_EQ (reopened.getGuiSize(), 2);
    EXPECT_FALSE (animation (reopened));
}

TEST_F (PluginSettingsFixture, LongLinesWrapAtSixtyColumnsWithCrLf)
{
    ZEKPluginSettings settings (file);
    settings.setGuiSize (3);
    auto gui = settings.tree.getChildWithName ("gui");
    // gui already exists after setGuiSize, so getChildWithName finds it here rather than returning
    // an invalid tree.
    gui.setProperty ("enable_animation", true, nullptr);
    gui.setProperty ("window_position", "left top corner of the second screen", nullptr);
    gui.setProperty ("theme", "dark", nullptr);
    // Worked width: "  <gui" is 6 characters, size adds 9 (15) and enable_animation adds 21 (36),
    // so window_position still starts on the first line, which then runs past 60; theme starts a
    // new line, indented 7 spaces to line up after "<gui ".
    ASSERT_TRUE (settings.save());

    // An attribute starts a new line once the line has passed 60 characters.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<settings>\r\n"
               "  <gui size=\"3\" enable_animation=\"1\" window_position=\"left top corner of the second screen\"\r\n"
               "       theme=\"dark\"/>\r\n"
               "</settings>\r\n");
}

TEST_F (PluginSettingsFixture, UnknownContentAndAnotherRootTagSurviveASave)
{
    file.create();
    // The input has LF line ends and no blank line after the declaration; the saved text has CR LF
    // and a blank line, so the file is rewritten whole, not patched.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<prefs version=\"7\">\n"
                          "  <gui size=\"1\" theme=\"dark\"><extra a=\"b\"/></gui>\n"
                          "  <recent path=\"/x\"/>\n"
                          "</prefs>\n");

    ZEKPluginSettings settings (file);
    // The size is read from a root named prefs, so reading does not depend on the root tag's name.
    EXPECT_EQ (settings.getGuiSize(), 1);
    settings.setGuiSize (3);
    ASSERT_TRUE (settings.save());

    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<prefs version=\"7\">\r\n"
               "  <gui size=\"3\" theme=\"dark\">\r\n"
               "    <extra a=\"b\"/>\r\n"
               "  </gui>\r\n"
               "  <recent path=\"/x\"/>\r\n"
               "</prefs>\r\n");
}

TEST_F (PluginSettingsFixture, SizeThatIsNotANumberReadsZero)
{
    // Sizes are read as integers: text that isn't a number and empty text read 0, and -1 is kept,
    // so nothing clamps the size on reading.
    const std::pair<const char*, int> cases[] = { { "abc", 0 }, { "", 0 }, { "3", 3 }, { "-1", -1 } };

    for (const auto& [text, expected] : cases)
    {
        file.create();
        // replaceWithText overwrites the previous case's file, so each case starts from its own
        // content.
        file.replaceWithText (juce::String ("<settings><gui size=\"") + text + "\"/></settings>");
        ZEKPluginSettings settings (file);
        EXPECT_EQ (settings.getGuiSize(), expected) << text;
    }
}

TEST_F (PluginSettingsFixture, TextBetweenTagsIsDroppedAndTheRestLoads)
{
    // A value tree holds no text: a hand-edited file with some loads what it can (the
    // debug and sanitizer builds would stop on an assertion if the text reached it).
    const std::pair<const char*, int> cases[] = {
        { "<settings>x<gui size=\"3\" enable_animation=\"1\"/></settings>", 3 },
        { "<settings><gui size=\"1\" enable_animation=\"1\">words</gui>tail</settings>", 1 },
        { "<settings><![CDATA[data]]><gui size=\"3\" enable_animation=\"1\"/>\n  text\n</settings>", 3 },
    };

    // The cases put text before gui, text inside and after it, and a CDATA section plus trailing
    // text; in each the gui attributes still load.
    for (const auto& [text, size] : cases)
    {
        file.create();
        file.replaceWithText (text);
        ZEKPluginSettings settings (file);
        EXPECT_EQ (settings.getGuiSize(), size) << text;
        EXPECT_TRUE (animation (settings)) << text;

        ASSERT_TRUE (settings.save());
        // Saving and reopening keeps the size, so a file that had dropped text is written out in a
        // form that reads back.
        EXPECT_EQ (ZEKPluginSettings (file).getGuiSize(), size) << text;
    }
}

TEST_F (PluginSettingsFixture, UnreadableFileIsLeftUntouchedUntilTheNextSave)
{
    const char* const contents[] = {
        "<settings><gui size=\"1\">",        // not closed
        "\xff\xfe<settings/>",               // not UTF-8
        "plain text",
    };

    for (const auto* content : contents)
    {
        file.create();
        // replaceWithData with strlen writes the bytes exactly as given, with no text conversion.
        file.replaceWithData (content, std::strlen (content));
        juce::MemoryBlock before;
        file.loadFileAsData (before);
        // The modification time is compared as well, so even a rewrite with identical bytes would
        // be caught.
        const auto modified = file.getLastModificationTime();

        {
            // The inner block destroys the settings object before the file is checked, so neither
            // loading nor destruction writes the file.
            ZEKPluginSettings settings (file);
            EXPECT_EQ (settings.getGuiSize(), 2);
            EXPECT_FALSE (animation (settings));
        }

        juce::MemoryBlock after;
        file.loadFileAsData (after);
        EXPECT_EQ (after, before);
        EXPECT_EQ (file.getLastModificationTime(), modified);
    }

    // The next save writes a valid file over it.
    ZEKPluginSettings settings (file);
    // After the loop the file still holds plain text; this save replaces it with a valid file.
    settings.setGuiSize (1);
    ASSERT_TRUE (settings.save());
    EXPECT_EQ (ZEKPluginSettings (file).getGuiSize(), 1);
}

TEST_F (PluginSettingsFixture, FailedWriteLeavesTheOldFileWholeAndNoOtherFile)
{
    {
        ZEKPluginSettings first (file);
        first.setGuiSize (1);
        ASSERT_TRUE (first.save());
    }

    const auto before = file.loadFileAsString();

    ZEKPluginSettings second (file);
    second.setGuiSize (3);
    // A 4000-character attribute makes the file far larger than 256 bytes, so the limited write
    // below cannot complete.
    second.tree.getChildWithName ("gui").setProperty ("notes", juce::String::repeatedString ("x", 4000), nullptr);

    {
        // While fullDisk is in scope save returns false; the limit ends with the block, before the
        // second save.
        ScopedFileSizeLimit fullDisk (256);
        EXPECT_FALSE (second.save());
    }

    EXPECT_EQ (file.loadFileAsString(), before);
    // Only the settings file is beside it, so whatever the failed save wrote along the way was not
    // left behind.
    EXPECT_EQ (filesBesideTheSettings(), juce::StringArray { "plugin.settings" });

    // With room again the whole new file replaces the old one, and nothing else stays.
    ASSERT_TRUE (second.save());
    // A fresh object reads size 3, so the successful save replaced the old file whole.
    EXPECT_EQ (ZEKPluginSettings (file).getGuiSize(), 3);
    EXPECT_EQ (filesBesideTheSettings(), juce::StringArray { "plugin.settings" });
}

TEST_F (PluginSettingsFixture, FolderInPlaceOfTheFileIsNeitherReadNorReplaced)
{
    // Creating a file inside makes the settings path a folder holding content.
    file.getChildFile ("inside.txt").create();

    ZEKPluginSettings settings (file);
    EXPECT_EQ (settings.getGuiSize(), 2);
    // save returns false and the folder and its file are still there afterwards.
    EXPECT_FALSE (settings.save());
    EXPECT_TRUE (file.getChildFile ("inside.txt").existsAsFile());
}

TEST_F (PluginSettingsFixture, SettingsFileLivesInTheRoamingFolderAndWithoutOneThereIsNone)
{
    const auto config = juce::String (std::getenv ("XDG_CONFIG_HOME"));
    const auto home = juce::String (std::getenv ("HOME"));

    // The default file lies under XDG_CONFIG_HOME, two folders down.
    EXPECT_EQ (ZEKPluginSettings::getDefaultFile(),
               juce::File (config).getChildFile ("Vantrel/Vantrel Zirna/plugin.settings"));

    // No absolute config folder and no usable home: no file, and saving writes nothing.
    setenv ("XDG_CONFIG_HOME", "relative/config", 1);
    // With a relative config folder and HOME set to the filesystem root, getDefaultFile returns an
    // empty path.
    setenv ("HOME", "/", 1);
    const auto none = ZEKPluginSettings::getDefaultFile();
    // The variables are restored before any expectation runs, so a failed check cannot leave the
    // environment changed for later tests.
    setenv ("XDG_CONFIG_HOME", config.toRawUTF8(), 1);
    setenv ("HOME", home.toRawUTF8(), 1);

    EXPECT_EQ (none.getFullPathName(), juce::String());

    ZEKPluginSettings settings (none);
    // With no file the size is still held in memory, but save returns false.
    settings.setGuiSize (3);
    EXPECT_EQ (settings.getGuiSize(), 3);
    EXPECT_FALSE (settings.save());
    // Neither the filesystem root nor the working directory gets a folder, which a relative or
    // root-based path would have created.
    EXPECT_FALSE (juce::File ("/Vantrel").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("Vantrel").exists());
}
