// The one way the plug-in writes its files (presets, settings, live sets, MIDI
// mappings): the new text goes to a temporary file beside the old one and then
// replaces it in one rename, so a full disk, a file-size limit or a crash never
// leaves a file half written, and a failed write leaves the old file whole.
#pragma once

#include <juce_core/juce_core.h>

namespace ZEK
{
class AtomicFileWriter
{
public:
    /** Writes xml in JUCE's default text format (the declaration, attribute lists
        wrapped after 60 columns, CR LF line ends) over file; see write(). */
    static bool writeXml (const juce::XmlElement& xml, const juce::File& file);

    /** Writes the bytes over file. They go to a new temporary file in the same
        folder (its name ends in ".tmp", which no file of the plug-in does), are
        synced to the disk, and the temporary file is renamed over file. A file
        that exists keeps its permission bits, and a link is written through to
        the file it names. Returns false, leaving the old file (or no file) as it
        was and no temporary file behind, when anything fails: an empty path, a
        folder in the file's place, a missing folder or one that takes no new
        file, a full disk, a file-size limit. Creates no folder. */
    static bool write (const void* data, size_t numBytes, const juce::File& file);
};
} // namespace ZEK
