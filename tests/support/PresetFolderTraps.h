// Entries of a preset folder that once held up a scan of it for ever: two links
// in one folder that lead back to it (the walk grew exponentially), a FIFO named
// like a preset (opening it waited for a writer) and a link named like a preset
// to /dev/zero (reading it never ended).
#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <unistd.h>

/** Places the traps in folder: L/a -> ., L/b -> ., x.<extension> (a FIFO) and
    zero.<extension> -> /dev/zero. Returns false when one could not be made. */
inline bool placePresetFolderTraps (const juce::File& folder, const juce::String& extension)
{
    const auto loop = folder.getChildFile ("L");
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toRawUTF8(); };

    return loop.createDirectory().wasOk()
        && ::symlink (".", path (loop.getChildFile ("a"))) == 0
        && ::symlink (".", path (loop.getChildFile ("b"))) == 0
        && ::mkfifo (path (folder.getChildFile ("x." + extension)), 0644) == 0
        && ::symlink ("/dev/zero", path (folder.getChildFile ("zero." + extension))) == 0;
}
