/*
 * Sorts the entries of a preset folder: folders first, then by an integer key, then by natural
 * order of their full paths.
 */
#include "PresetFileComparator.h"
#include "XmlFileReader.h"

#include "PresetManagerModel.h"

namespace juce
{
int PresetFileComparator::getSortKey (const juce::File& entry)
{
    // A folder's key comes from the preset model's name order of its file name alone.
    if (entry.isDirectory())
        return PresetManagerModel::getNameOrder (entry.getFileName());

    // Only the framework's own preset extension carries an "order"; the files are
    // parsed on every comparison, nothing is cached.
    if (entry.hasFileExtension ("zekpreset"))
    {
        if (const auto xml = ZEK::XmlFileReader::parse (entry, PresetManagerModel::maxPresetFileBytes))
            return xml->getIntAttribute ("order", 0);

        return 0;
    }

    return 0;
}

int PresetFileComparator::compareElements (const juce::File& first, const juce::File& second)
{
    const bool firstIsFolder = first.isDirectory();
    const bool secondIsFolder = second.isDirectory();

    // Folder against file is settled before any key is computed, so such pairs cause no parsing.
    if (firstIsFolder != secondIsFolder)
        return firstIsFolder ? -1 : 1;

    const int firstKey = getSortKey (first);
    const int secondKey = getSortKey (second);

    if (firstKey != secondKey)
        return firstKey < secondKey ? -1 : 1;

    // Equal keys, such as two presets without an "order", fall back to a case-insensitive natural
    // comparison, putting "Preset 2" before "Preset 10".
    return first.getFullPathName().compareNatural (second.getFullPathName(), false);
}
} // namespace juce
