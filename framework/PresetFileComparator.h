// Orders the entries of one preset folder for the generic preset bar: folders
// before files, then by the number a name or preset file carries, then by
// natural path order (so "Preset 2" comes before "Preset 10").
#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class PresetFileComparator
{
public:
    /** Negative when first sorts before second, positive when after, 0 only for equal
        keys and equal paths. For JUCE's array sorting. */
    static int compareElements (const juce::File& first, const juce::File& second);

private:
    /** A folder's name order, the "order" attribute of a "zekpreset" file (0 when it
        has none or does not parse), 0 for any other file. */
    static int getSortKey (const juce::File& entry);
};
} // namespace juce
