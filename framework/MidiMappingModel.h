// MIDI mappings held by a processor.
// (The list, files and notifications are added with the MIDI-mapping work.)
#pragma once

#include "ZEKMidiMapping.h"

namespace juce
{
class MidiMappingModel
{
public:
    explicit MidiMappingModel (const juce::String& productName = "Vantrel Zirna",
                               const juce::String& companyName = "Vantrel");

    // What the host state stores and restores (the list, learn and file format come
    // with the MIDI-mapping work).
    /** "MIDI" folder below the user's roaming application data; empty when unknown. */
    juce::File getMidiFolder() const;
    /** MIDI folder / "Default." + fileExtension */
    juce::File getDefaultFile() const;
    /** The mapping file last loaded or saved, else the default file. */
    juce::File getCurrentFile() const;
    /** Makes an existing mapping file the current file. */
    void loadFromFile (const juce::File& file);
    /** Writes the current file. */
    void save();

    juce::String fileExtension { "zekmidi" };
    juce::File currentFile;

    juce::String productName;
    juce::String companyName;
};
} // namespace juce
