/*
 * Tests for juce::MidiMappingModel, the list of MIDI mappings, covering XML save and load,
 * tolerant reading of unusual files, refusal of bad files, the default file location and listener
 * notification. addMapping posts mappingsChanged to the message thread rather than calling
 * listeners in place, so tests call runPostedMessages to deliver or drain those messages. A
 * successful load replaces the whole list with the file's records.
 */
#include <gtest/gtest.h>

#include "PostedMessages.h"
#include "framework/MidiMappingModel.h"

namespace
{
struct ChangeCounter : juce::MidiMappingModel::Listener
{
    // Counts every mappingsChanged delivery, so tests can check both the number and the timing of
    // notifications.
    void mappingsChanged() override { ++count; }
    int count = 0;
};

juce::ZEKMidiMapping makeMapping (int type, int signal, const juce::String& data1, int number, int customValue)
{
    juce::ZEKMidiMapping m;
    m.type = type;
    m.signal = signal;
    m.data1 = data1;
    m.number = number;
    m.custom_value = customValue;
    // A learn velocity of 99 lets the round trip show that value is never saved.
    m.value = 99;
    return m;
}

struct MidiMappingModelFixture : ::testing::Test
{
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("midi-", "", false);
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

TEST_F (MidiMappingModelFixture, FileRoundTripAndLoadingTwiceHoldsTheFileOnce)
{
    juce::MidiMappingModel model;
    model.addMapping (makeMapping (1, 1, "paramMix", 7, -1));
    model.addMapping (makeMapping (3, 3, folder.getChildFile ("A.vantrel").getFullPathName(), 60, -1));
    model.addMapping (makeMapping (2, 2, "liveScene", 5, 3));

    // The "new" parent does not exist yet, so saveToFile has to create it.
    const auto file = folder.getChildFile ("new/Set.zekmidi");
    ASSERT_TRUE (model.saveToFile (file));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<midi product=\"Vantrel Zirna\">"));
    // The record's attributes are written in this order, and no value attribute is written.
    EXPECT_TRUE (text.contains ("<mapping type=\"1\" signal=\"1\" data1=\"paramMix\" number=\"7\" custom_value=\"-1\"/>"));

    // A learnt record held before the load is replaced too: the list is the file's.
    juce::MidiMappingModel loaded;
    // The record held before the load is replaced, and loading twice yields three records, not
    // six.
    loaded.addMapping (makeMapping (1, 2, "paramPower", 64, -1));
    EXPECT_TRUE (loaded.loadFromFile (file));
    EXPECT_TRUE (loaded.loadFromFile (file));
    EXPECT_EQ (loaded.getCurrentFile(), file);

    const auto mappings = loaded.getMappings();
    ASSERT_EQ (mappings.size(), 3);

    const auto originals = model.getMappings();

    for (int i = 0; i < 3; ++i)
    {
        const auto& original = originals.getReference (i);
        EXPECT_EQ (mappings[i].type, original.type);
        EXPECT_EQ (mappings[i].signal, original.signal);
        EXPECT_EQ (mappings[i].data1, original.data1);
        EXPECT_EQ (mappings[i].number, original.number);
        EXPECT_EQ (mappings[i].custom_value, original.custom_value);
        // The learn velocity is never kept.
        EXPECT_EQ (mappings[i].value, -1);
    }

    // Delivers the notifications addMapping posted while both models still exist.
    runPostedMessages();
}

TEST_F (MidiMappingModelFixture, MissingAttributesReadAsZero)
{
    const auto file = folder.getChildFile ("Hand.zekmidi");
    // The root is <other>, and elements named m and x are both read as mappings. A missing
    // custom_value reads 0, not -1, and the bare <x/> reads type 0 and an empty data1.
    file.replaceWithText ("<other><mappings><m type=\"1\" signal=\"1\" data1=\"paramMix\" number=\"7\"/><x/></mappings></other>");

    juce::MidiMappingModel model;
    ASSERT_TRUE (model.loadFromFile (file));
    const auto mappings = model.getMappings();
    ASSERT_EQ (mappings.size(), 2);
    EXPECT_EQ (mappings[0].custom_value, 0);
    EXPECT_EQ (mappings[0].number, 7);
    EXPECT_EQ (mappings[1].type, 0);
    EXPECT_EQ (mappings[1].data1, "");
    runPostedMessages();
}

TEST_F (MidiMappingModelFixture, RefusedFilesKeepTheListAndTheCurrentFile)
{
    juce::MidiMappingModel model;
    const auto good = folder.getChildFile ("Good.zekmidi");
    model.addMapping (makeMapping (1, 1, "paramMix", 7, -1));
    ASSERT_TRUE (model.saveToFile (good));
    // The second record exists only in memory, so the load drops the list back to one record.
    model.addMapping (makeMapping (1, 1, "paramPower", 8, -1));
    ASSERT_TRUE (model.loadFromFile (good));
    ASSERT_EQ (model.getNumMappings(), 1);

    const auto broken = folder.getChildFile ("Broken.zekmidi");
    broken.replaceWithText ("<midi><mappings><mapping type=\"1\"");
    const auto wrongExtension = folder.getChildFile ("Good.zekliveset");
    good.copyFileTo (wrongExtension);

    // The folder itself is a directory, and wrongExtension holds valid content under another
    // extension. Each load must fail and keep both the list and currentFile.
    for (const auto& file : { broken, wrongExtension, folder, folder.getChildFile ("Missing.zekmidi"), juce::File() })
    {
        EXPECT_FALSE (model.loadFromFile (file)) << file.getFullPathName();
        EXPECT_EQ (model.currentFile, good);
        EXPECT_EQ (model.getNumMappings(), 1);
    }

    runPostedMessages();
}

TEST_F (MidiMappingModelFixture, SaveWithoutCurrentFileWritesTheDefaultFile)
{
    juce::MidiMappingModel model;
    // The default file sits under XDG_CONFIG_HOME, in a path built from the maker and product
    // folders, then MIDI/Default.zekmidi.
    const auto expected = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
                              .getChildFile ("Vantrel/Vantrel Zirna/MIDI/Default.zekmidi");
    expected.getParentDirectory().deleteRecursively();

    EXPECT_EQ (model.getCurrentFile(), expected);
    EXPECT_EQ (model.getFileWildcard(), "*.zekmidi");
    model.save();
    EXPECT_TRUE (expected.existsAsFile());

    expected.getParentDirectory().deleteRecursively();
}

TEST (MidiMappingModel, NotifiesOncePerRecordOnTheMessageThread)
{
    juce::MidiMappingModel model;
    ChangeCounter counter;
    model.addListener (&counter);

    model.addMapping (makeMapping (1, 1, "paramMix", 7, -1));
    model.addMapping (makeMapping (1, 1, "paramMix", 8, -1));
    // No listener call happens until the message thread runs, and then there is one per added
    // record.
    EXPECT_EQ (counter.count, 0);   // posted, not called in place

    runPostedMessages();
    EXPECT_EQ (counter.count, 2);
    model.removeListener (&counter);
}

TEST (MidiMappingModel, NotificationQueuedAfterDestructionIsHarmless)
{
    ChangeCounter counter;

    {
        juce::MidiMappingModel model;
        model.addListener (&counter);
        // The notification is posted and the model is then destroyed, so delivering it afterwards
        // must not reach the listener.
        model.addMapping (makeMapping (1, 1, "paramMix", 7, -1));
    }

    runPostedMessages();
    EXPECT_EQ (counter.count, 0);
}
