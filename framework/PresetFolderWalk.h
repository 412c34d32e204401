// The one walk through a tree of preset folders, shared by the preset model,
// both preset bars and the import of a folder. It reaches every folder once:
// a folder met again (a link to a folder already walked, or one leading back
// up the tree) is not entered a second time, and the walk stops at a depth no
// preset library reaches, so loops of links cannot make it run for ever.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace juce
{
class PresetFolderWalk
{
public:
    /** One entry of a folder: a file, or a folder with its own entries. */
    struct Entry
    {
        File file;           // its path as found below the folder walked (links not resolved)
        bool isFolder = false;
        std::vector<Entry> children;
    };

    /** Folders this many levels below the folder walked are still entered; deeper
        ones are left out. */
    static constexpr int maxDepth = 16;

    /** The entries of folder, files and folders alike, hidden ones included, in the
        order the file system gives them, each folder with its own entries. A folder
        whose real path (links resolved) was already entered during this walk is left
        out, and so is every folder deeper than maxDepth. Nothing when folder is no
        folder. */
    static std::vector<Entry> walk (const File& folder);

    /** Every file below the entries, folder by folder in their order. */
    static Array<File> filesIn (const std::vector<Entry>& entries);
};
} // namespace juce
