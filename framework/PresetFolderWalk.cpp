/*
 * Lists a preset folder as a tree of entries, recursing into subfolders up to maxDepth and
 * entering each real folder once. filesIn then flattens that tree into its files, depth-first.
 */
#include "PresetFolderWalk.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace juce
{
namespace
{
String realPathOf (const File& folder)
{
    char resolved[PATH_MAX];

    // When the path cannot be resolved, the spelled path is used instead, so the folder is still
    // tracked under that name.
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return folder.getFullPathName();

    return String::fromUTF8 (resolved);
}

void walkInto (const File& folder, int depth, std::set<String>& entered, std::vector<PresetFolderWalk::Entry>& entries)
{
    // The standard library's listing keeps the type the file system reports with each
    // name, so only links and file systems that report none cost a status call.
    std::error_code error;

    // A listing error, when opening or at any step, quietly ends this folder's loop and keeps the
    // entries gathered so far.
    for (std::filesystem::directory_iterator it (folder.getFullPathName().toRawUTF8(), error), end;
         ! error && it != end; it.increment (error))
    {
        std::error_code typeError;
        // is_directory follows links, so a link to a folder counts as a folder. An entry whose
        // type cannot be read counts as a file.
        PresetFolderWalk::Entry entry { File::createFileWithoutCheckingPath (String::fromUTF8 (it->path().c_str())),
                                        it->is_directory (typeError), {} };

        if (entry.isFolder)
        {
            // A folder at the depth limit, or one whose real path was already entered (a link back
            // up, or a second link to the same folder), is left out of the list entirely rather
            // than listed empty.
            if (depth >= PresetFolderWalk::maxDepth || ! entered.insert (realPathOf (entry.file)).second)
                continue;

            walkInto (entry.file, depth + 1, entered, entry.children);
        }

        entries.push_back (std::move (entry));
    }
}

void collectFiles (const std::vector<PresetFolderWalk::Entry>& entries, Array<File>& files)
{
    for (const auto& entry : entries)
    {
        // Each folder's files take its place in the output, so files come out depth-first in
        // listing order.
        if (entry.isFolder)
            collectFiles (entry.children, files);
        else
            files.add (entry.file);
    }
}
} // namespace

std::vector<PresetFolderWalk::Entry> PresetFolderWalk::walk (const File& folder)
{
    std::vector<Entry> entries;

    if (! folder.isDirectory())
        return entries;

    // The start folder is marked as entered first, so a link back to it is skipped.
    std::set<String> entered { realPathOf (folder) };
    walkInto (folder, 0, entered, entries);
    return entries;
}

Array<File> PresetFolderWalk::filesIn (const std::vector<Entry>& entries)
{
    Array<File> files;
    collectFiles (entries, files);
    return files;
}
} // namespace juce
