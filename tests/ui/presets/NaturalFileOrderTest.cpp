// The order of a folder's entries in the preset menus: folders first, then natural
// and case-insensitive, the same on every platform.
#include <gtest/gtest.h>

#include "ui/presets/NaturalFileOrder.h"

#include <algorithm>
#include <vector>

namespace
{
juce::StringArray sortedNames (const juce::File& folder, const juce::StringArray& folders, const juce::StringArray& files)
{
    folder.deleteRecursively();
    EXPECT_TRUE (folder.createDirectory());

    for (const auto& name : folders)
        EXPECT_TRUE (folder.getChildFile (name).createDirectory());

    for (const auto& name : files)
        EXPECT_TRUE (folder.getChildFile (name).replaceWithText ("x"));

    // Start from the reverse of the expected order, not the file system's.
    auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    entries.sort();
    std::reverse (entries.begin(), entries.end());
    ZEK::NaturalFileOrder::sort (entries);

    juce::StringArray names;

    for (const auto& f : entries)
        names.add (f.getFileName());

    folder.deleteRecursively();
    return names;
}
} // namespace

TEST (NaturalFileOrder, FoldersFirstThenNaturalCaseInsensitiveOrder)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("natural-order-test", {}, false);

    struct Case
    {
        juce::StringArray folders, files, expected;
    };

    const std::vector<Case> cases {
        // Digit runs compare as numbers; "_" comes before letters and digits.
        { { "Bank 10", "bank 2", "_02 Drums", "_01 Bass", "Zed" }, { "a.vantrel" },
          { "_01 Bass", "_02 Drums", "bank 2", "Bank 10", "Zed", "a.vantrel" } },
        // Case plays no part: "alpha" < "Beta" < "gamma", whichever case comes first.
        { {}, { "gamma", "Beta", "alpha", "Lead 10", "lead 2" },
          { "alpha", "Beta", "gamma", "lead 2", "Lead 10" } },
        // Names that differ only in case still sort one fixed way.
        { {}, { "pad", "Pad", "PAD" }, { "PAD", "Pad", "pad" } },
        { {}, {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (sortedNames (folder, c.folders, c.files), c.expected) << c.expected.joinIntoString (", ");
}

TEST (NaturalFileOrder, ComparesEqualOnlyForTheSamePath)
{
    const juce::File a ("/p/Lead"), b ("/p/lead");

    EXPECT_EQ (ZEK::NaturalFileOrder::compare (a, false, a, false), 0);
    EXPECT_NE (ZEK::NaturalFileOrder::compare (a, false, b, false), 0);
    EXPECT_EQ (ZEK::NaturalFileOrder::compare (a, false, b, false), -ZEK::NaturalFileOrder::compare (b, false, a, false));
    EXPECT_LT (ZEK::NaturalFileOrder::compare (b, true, a, false), 0);
}
