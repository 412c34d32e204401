// The order in which preset bars list the entries of a folder: folders first,
// then a natural, case-insensitive order of the full paths, the same on every
// platform (JUCE's own natural file comparator follows the platform's case rule).
#pragma once

#include "framework/PresetFolderWalk.h"

#include <juce_core/juce_core.h>

namespace ZEK
{
class NaturalFileOrder
{
public:
    /** Sorts files in place: existing folders before everything else, then by full
        path in natural order (runs of digits compared as numbers, letters without
        regard to case, other characters before letters and digits). Paths that
        differ only in case keep a fixed order among themselves. Asks the file
        system once per entry whether it is a folder. */
    static void sort (juce::Array<juce::File>& files);

    /** The order of sort() for two entries of a folder walk: true when first comes first. */
    static bool comesBefore (const juce::PresetFolderWalk::Entry& first, const juce::PresetFolderWalk::Entry& second);

    /** The comparison sort uses, for two entries whose folder status is known:
        negative when the first comes first, positive when after, 0 only for equal paths. */
    static int compare (const juce::File& first, bool firstIsFolder,
                        const juce::File& second, bool secondIsFolder);
};
} // namespace ZEK
