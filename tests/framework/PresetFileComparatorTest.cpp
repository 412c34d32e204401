// Preset name order: the "_NN " numbers of folder names and the folder sort.
#include <gtest/gtest.h>

#include "framework/PresetFileComparator.h"
#include "framework/PresetManagerModel.h"

TEST (PresetNameOrder, NumbersAndShownNames)
{
    struct Case { const char* name; int order; const char* shown; };
    // The order comes from "_" plus exactly two digits and a space. One or three digits give 999,
    // and the name is shown whole. Text before the underscore is dropped, and only the first
    // marker counts.
    const Case cases[] = {
        { "_01 Drums", 1, "Drums" },
        { "Bank_12 Pads", 12, "Pads" },
        { "_07 a_03 b", 7, "a_03 b" },
        { "_1 Drums", 999, "_1 Drums" },
        { "_123 Drums", 999, "_123 Drums" },
        { "Drums", 999, "Drums" },
        { "_99 ", 99, "" },
        { "_05 Caf\xc3\xa9 Nuit", 5, "Caf\xc3\xa9 Nuit" },
    };

    for (const auto& c : cases)
    {
        // Built with fromUTF8 so that the two-byte é in the last case is read as one character on
        // both sides of the comparison.
        const auto name = juce::String::fromUTF8 (c.name);
        EXPECT_EQ (juce::PresetManagerModel::getNameOrder (name), c.order) << c.name;
        EXPECT_EQ (juce::PresetManagerModel::getNameWithoutOrder (name), juce::String::fromUTF8 (c.shown)) << c.name;
    }
}

TEST (PresetNameOrder, SortsAMixedFolder)
{
    // A fresh child of the temp folder that does not exist yet, so nothing left from an earlier
    // run joins the listing.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("order-", "", false);
    ASSERT_TRUE (folder.createDirectory());

    for (const char* name : { "Plain", "_02 B", "_01 C" })
        folder.getChildFile (name).createDirectory();

    folder.getChildFile ("Preset 10.vantrel").replaceWithText ("<vantrel_zirna order=\"1\"/>");
    folder.getChildFile ("Preset 2.vantrel").replaceWithText ("<vantrel_zirna order=\"9\"/>");
    folder.getChildFile ("a.zekpreset").replaceWithText ("<vantrel_zirna order=\"5\"/>");
    folder.getChildFile ("b.zekpreset").replaceWithText ("<vantrel_zirna order=\"2\"/>");
    // The upper-case extension still counts as a zekpreset file, and its unparsable text counts as
    // order 0, ahead of b (2) and a (5).
    folder.getChildFile ("c.ZEKPRESET").replaceWithText ("not xml");

    // Not recursive: only the three folders and five files directly inside are listed.
    auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    juce::PresetFileComparator comparator;
    entries.sort (comparator);

    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.getFileName());

    // Folders first by number, unnumbered after; files by their "order" only when they
    // are "zekpreset" files (an unparsable one counts 0), the rest by natural path order.
    EXPECT_EQ (names.joinIntoString ("|"), "_01 C|_02 B|Plain|c.ZEKPRESET|Preset 2.vantrel|Preset 10.vantrel|b.zekpreset|a.zekpreset");

    // compareElements is static and returns a sign: zero for the same entry, negative when the
    // first goes earlier. Here a folder comes before a file.
    EXPECT_EQ (juce::PresetFileComparator::compareElements (folder.getChildFile ("Plain"), folder.getChildFile ("Plain")), 0);
    EXPECT_LT (juce::PresetFileComparator::compareElements (folder.getChildFile ("Plain"), folder.getChildFile ("a.zekpreset")), 0);
    EXPECT_GT (juce::PresetFileComparator::compareElements (folder.getChildFile ("a.zekpreset"), folder.getChildFile ("Plain")), 0);

    folder.deleteRecursively();
}
