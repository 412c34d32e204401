// Writing live-set and mapping files: JUCE's XML text, replaced in one step,
// never left half written.
#include <gtest/gtest.h>

#include "framework/LiveModel.h"
#include "framework/MidiMappingModel.h"
#include "framework/UserDataFile.h"
#include "support/ScopedFileSizeLimit.h"

namespace
{
// Each test gets its own folder under the temp directory. getNonexistentChildFile only picks an
// unused name, so the folder does not exist until a write makes it, and TearDown removes it with
// whatever was left inside.
struct UserDataFileFixture : ::testing::Test
{
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("userdata-", "", false);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::StringArray namesIn (const juce::File& dir) const
    {
        juce::StringArray names;

        // Lists files and folders one level deep, sorted, so a test sees any temporary or leftover
        // file that a write leaves beside its target.
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

    juce::File folder;
};
} // namespace

TEST_F (UserDataFileFixture, WritesJuceXmlTextAndNothingBesideIt)
{
    juce::MidiMappingModel model;
    juce::ZEKMidiMapping m;
    m.type = 1;
    m.signal = 1;
    m.number = 7;
    m.data1 = "paramDelayMix";
    model.addMapping (m);

    // The folders a and b do not exist yet, so the save has to create them.
    const auto file = folder.getChildFile ("a/b/Show.zekmidi");
    ASSERT_TRUE (model.saveToFile (file));

    // The expected text is JUCE's XML output byte for byte, with CRLF line ends and two-space
    // indents.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<midi product=\"Vantrel Zirna\">\r\n"
               "  <mappings>\r\n"
               "    <mapping type=\"1\" signal=\"1\" data1=\"paramDelayMix\" number=\"7\" custom_value=\"-1\"/>\r\n"
               "  </mappings>\r\n"
               "</midi>\r\n");
    EXPECT_EQ (namesIn (file.getParentDirectory()), juce::StringArray { "Show.zekmidi" });
}

// A full disk: the old file stays whole, and a new file is not left behind empty.
TEST_F (UserDataFileFixture, FailedWriteKeepsWhatWasThere)
{
    juce::LiveModel model ({}, "Vantrel Zirna", "Vantrel");
    const auto file = folder.getChildFile ("Show.zekliveset");
    ASSERT_TRUE (model.saveToFile (file));
    const auto before = file.loadFileAsString();

    // 8000 characters push the saved file well past the 512-byte limit below, so both saves must
    // fail.
    model.groups[0]->description = juce::String::repeatedString ("x", 8000);
    const auto fresh = folder.getChildFile ("New.zekliveset");

    {
        ScopedFileSizeLimit fullDisk (512);
        EXPECT_FALSE (model.saveToFile (file));
        EXPECT_FALSE (model.saveToFile (fresh));
    }

    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (namesIn (folder), juce::StringArray { "Show.zekliveset" });

    // Once the limit is gone, the same model saves and loads back whole, so the failures came from
    // the limit alone.
    ASSERT_TRUE (model.saveToFile (file));
    juce::LiveModel loaded ({}, "Vantrel Zirna", "Vantrel");
    ASSERT_TRUE (loaded.loadFromFile (file));
    EXPECT_EQ (loaded.groups[0]->description.length(), 8000);
}

TEST_F (UserDataFileFixture, NoPathOrAFolderInTheFilesPlaceWritesNothing)
{
    const juce::ValueTree tree ("live");
    const auto dir = folder.getChildFile ("Dir.zekliveset");
    ASSERT_TRUE (dir.createDirectory());

    // A default juce::File has an empty path. Neither it nor an existing folder may be written,
    // and the folder must survive untouched.
    EXPECT_FALSE (ZEK::UserDataFile::write (tree, juce::File()));
    EXPECT_FALSE (ZEK::UserDataFile::write (tree, dir));
    EXPECT_TRUE (dir.isDirectory());
    EXPECT_EQ (namesIn (folder), juce::StringArray { "Dir.zekliveset" });
}
