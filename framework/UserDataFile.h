// File handling shared by the live-set and MIDI-mapping models: their folders
// below the user's roaming application data, their default files, and reading
// and writing their XML files.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace ZEK
{
class UserDataFile
{
public:
    /** roaming application data / company / product / leaf; empty when unknown. */
    static juce::File getFolder (const juce::String& company, const juce::String& product, const juce::String& leaf);

    /** folder / "Default." + extension; empty when the folder is empty. */
    static juce::File getDefaultFile (const juce::File& folder, const juce::String& extension);

    /** The parsed file, or nullptr when the path is empty, the file is missing or a
        folder, lacks the extension (case-insensitive) or does not parse. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, const juce::String& extension);

    /** Writes the tree as XML in JUCE's default text format through
        AtomicFileWriter, creating the file's folders when missing: a file is never
        left half written, and a failed write leaves the old file (or no file) as
        it was. Returns false when nothing was written (empty path, a folder in the
        file's place, a folder that cannot be made, a full disk). */
    static bool write (const juce::ValueTree& tree, const juce::File& file);
};
} // namespace ZEK
