#include "ui/presets/NaturalFileOrder.h"

#include <algorithm>
#include <vector>

namespace ZEK
{
int NaturalFileOrder::compare (const juce::File& first, bool firstIsFolder,
                               const juce::File& second, bool secondIsFolder)
{
    if (firstIsFolder != secondIsFolder)
        return firstIsFolder ? -1 : 1;

    // The folder part both paths share never decides (the comparisons below walk it
    // in step, and it ends in a separator), so they start at its last separator:
    // entries of one folder compare by their names alone.
    const auto* fullA = first.getFullPathName().toRawUTF8();
    const auto* fullB = second.getFullPathName().toRawUTF8();
    size_t shared = 0;

    for (size_t i = 0; fullA[i] != 0 && fullA[i] == fullB[i]; ++i)
        if (fullA[i] == juce::File::getSeparatorChar())
            shared = i;

    const juce::String a (juce::CharPointer_UTF8 (fullA + shared));
    const juce::StringRef b (fullB + shared);

    if (const auto natural = a.compareNatural (b, false); natural != 0)
        return natural;

    // Names that differ only in case (possible on Linux) still get one fixed order.
    if (const auto withCase = a.compareNatural (b, true); withCase != 0)
        return withCase;

    return a.compare (juce::String (juce::CharPointer_UTF8 (fullB + shared)));
}

bool NaturalFileOrder::comesBefore (const juce::PresetFolderWalk::Entry& first, const juce::PresetFolderWalk::Entry& second)
{
    return compare (first.file, first.isFolder, second.file, second.isFolder) < 0;
}

void NaturalFileOrder::sort (juce::Array<juce::File>& files)
{
    struct Entry
    {
        juce::File file;
        bool isFolder;
    };

    std::vector<Entry> entries;
    entries.reserve ((size_t) files.size());

    for (const auto& f : files)
        entries.push_back ({ f, f.isDirectory() });

    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& x, const Entry& y)
    {
        return compare (x.file, x.isFolder, y.file, y.isFolder) < 0;
    });

    files.clearQuick();

    for (auto& e : entries)
        files.add (std::move (e.file));
}
} // namespace ZEK
