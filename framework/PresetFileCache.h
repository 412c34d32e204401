// What reading a preset file told, remembered for the whole process: whether it
// parses, its root tag and its factory mark. A file is read again only when it
// changed (its size, modification or status-change time, or the file itself,
// as a save through a temporary file makes a new one), so the preset menus of
// every editor and instance read a large library once, not on every click.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace juce
{
class PresetFileCache
{
public:
    /** What one preset file holds, as far as the preset model asks. */
    struct Facts
    {
        bool parsed = false;          // a regular file that the reader parses
        String rootTag;               // the root element's tag
        bool factoryMark = false;     // the root element's first attribute has the value "factory"
    };

    /** The facts of file: remembered when it has not changed since it was read, read
        now otherwise. A missing file or one that is no regular file does not parse. Any
        thread but the audio thread. */
    static Facts get (const File& file);

    /** The facts of every file, in the same order. */
    static std::vector<Facts> get (const Array<File>& files);
};
} // namespace juce
