/*
 * Orders files with folders first, then by a natural comparison of full paths. A case-sensitive
 * natural pass and then a plain comparison break the remaining ties, so the order is total.
 */
#include "NaturalFileOrder.h"

#include <algorithm>
#include <vector>

namespace ZEK
{
int NaturalFileOrder::compare (const juce::File& first, bool firstIsFolder,
                               const juce::File& second, bool secondIsFolder)
{
    if (firstIsFolder != secondIsFolder)
        return firstIsFolder ? -1 : 1;

    const auto& a = first.getFullPathName();
    const auto& b = second.getFullPathName();

    if (const auto natural = a.compareNatural (b, false); natural != 0)
        return natural;

    // Names that differ only in case (possible on Linux) still get one fixed order.
    if (const auto withCase = a.compareNatural (b, true); withCase != 0)
        return withCase;

    return a.compare (b);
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

    // isDirectory is asked once per file here instead of in every comparison.
    for (const auto& f : files)
        entries.push_back ({ f, f.isDirectory() });

    // stable_sort keeps equal entries in their first order; compare returns zero only for
    // identical paths.
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& x, const Entry& y)
    {
        return compare (x.file, x.isFolder, y.file, y.isFolder) < 0;
    });

    // clearQuick keeps the array's storage, so adding the sorted files back does not reallocate.
    files.clearQuick();

    for (auto& e : entries)
        files.add (std::move (e.file));
}
} // namespace ZEK
