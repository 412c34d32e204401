/*
 * Remembers, per full path, a stat fingerprint of each preset file and what parsing it found, in
 * one mutex-guarded map shared by the process. get stats every file and takes the remembered facts
 * for those whose fingerprint is unchanged. It parses the rest without holding the lock, then
 * stores them. Files that do not stat as regular files are neither parsed nor stored and report
 * parsed as false.
 */
#include "PresetFileCache.h"

#include "PresetManagerModel.h"
#include "XmlFileReader.h"

#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace juce
{
namespace
{
/** What tells one state of a file from another. */
struct FileState
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {}, statusChanged {};

    bool operator== (const FileState& o) const
    {
        // Both times are compared to the nanosecond, so a rewrite within the same second still
        // counts as a change.
        return device == o.device && inode == o.inode && size == o.size
               && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
               && statusChanged.tv_sec == o.statusChanged.tv_sec && statusChanged.tv_nsec == o.statusChanged.tv_nsec;
    }
};

/** The state of a regular file; false for a missing file or anything else. */
bool stateOf (const File& file, FileState& state)
{
    struct stat info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    state = { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
    return true;
}

PresetFileCache::Facts read (const File& file)
{
    PresetFileCache::Facts facts;

    if (const auto xml = ZEK::XmlFileReader::parse (file, PresetManagerModel::maxPresetFileBytes))
    {
        facts.parsed = true;
        facts.rootTag = xml->getTagName();
        // Only the first attribute is checked, whatever its name.
        facts.factoryMark = xml->getNumAttributes() > 0 && xml->getAttributeValue (0) == "factory";
    }

    return facts;
}

/** The remembered files, shared by every model in the process. */
struct Store
{
    struct Entry
    {
        FileState state;
        PresetFileCache::Facts facts;
    };

    // Far more files than any library: beyond this the store starts again rather
    // than grow without end.
    static constexpr size_t maxEntries = 200000;

    std::mutex mutex;
    std::unordered_map<String, Entry> entries;
};

Store& store()
{
    // A function-local static, built once on first use and shared by every caller in the process.
    static Store instance;
    return instance;
}
} // namespace

PresetFileCache::Facts PresetFileCache::get (const File& file)
{
    // A one-element batch, so a single file goes through the same stat, lookup and store.
    return get (Array<File> { file }).front();
}

std::vector<PresetFileCache::Facts> PresetFileCache::get (const Array<File>& files)
{
    const auto count = (size_t) files.size();
    std::vector<Facts> facts (count);
    std::vector<FileState> states (count);
    std::vector<size_t> toRead;

    // toRead starts with every index that is a regular file; the others keep default facts.
    for (size_t i = 0; i < count; ++i)
        if (stateOf (files.getReference ((int) i), states[i]))
            toRead.push_back (i);

    auto& remembered = store();

    {
        const std::lock_guard<std::mutex> lock (remembered.mutex);

        // For files a, b and c, with a missing, b remembered and unchanged, and c changed, toRead
        // starts as {1, 2}. b's facts are copied here, and toRead ends as {2}.
        toRead.erase (std::remove_if (toRead.begin(), toRead.end(), [&] (size_t i)
                      {
                          const auto found = remembered.entries.find (files.getReference ((int) i).getFullPathName());

                          if (found == remembered.entries.end() || ! (found->second.state == states[i]))
                              return false;

                          facts[i] = found->second.facts;
                          return true;
                      }),
                      toRead.end());
    }

    // Read outside the lock: other editors go on meanwhile.
    for (const auto i : toRead)
        facts[i] = read (files.getReference ((int) i));

    const std::lock_guard<std::mutex> lock (remembered.mutex);

    // When this batch would push past maxEntries, the whole map is dropped first. For example,
    // 199990 entries plus 20 to store clears it, leaving just those 20.
    if (remembered.entries.size() + toRead.size() > Store::maxEntries)
        remembered.entries.clear();

    // Entries are keyed by full path, so a changed file's old entry is overwritten.
    for (const auto i : toRead)
        remembered.entries[files.getReference ((int) i).getFullPathName()] = { states[i], facts[i] };

    return facts;
}
} // namespace juce
