// The MIDI mappings of a processor: an ordered list of ZEKMidiMapping records
// that grows as mappings are learnt and is replaced by a mapping file's records
// when one is loaded (XML, "*.zekmidi").
// The message thread (and a host-state restore) adds to the list under its lock;
// the audio thread reads it only under a try-lock (see getLock), never waiting.
#pragma once

#include "AsyncCallGuard.h"
#include "ZEKMidiMapping.h"

#include <juce_data_structures/juce_data_structures.h>

namespace juce
{
class MidiMappingModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Mappings were added (once per record) or the list was replaced by a
            file's (once per file); called on the message thread. */
        virtual void mappingsChanged() = 0;
    };

    explicit MidiMappingModel (const juce::String& productName = "Vantrel Zirna",
                               const juce::String& companyName = "Vantrel");
    ~MidiMappingModel();

    /** roaming application data / company / product / "MIDI"; empty when unknown. */
    juce::File getMidiFolder() const;
    /** MIDI folder / "Default." + fileExtension; empty when the folder is unknown. */
    juce::File getDefaultFile() const;
    /** "*." + fileExtension, for file dialogs. */
    juce::String getFileWildcard() const;
    /** The file last loaded or saved, else the default file. */
    juce::File getCurrentFile() const;

    /** Appends a copy of the mapping (its value is not kept) and posts a change
        notification. Not for the audio thread. */
    void addMapping (const juce::ZEKMidiMapping& mapping);

    /** "midi" with "product" and a "mappings" child holding one "mapping" per record. */
    juce::ValueTree toValueTree() const;
    /** Appends every child of the tree's "mappings" child as a new record. */
    void addMappingsFromValueTree (const juce::ValueTree& tree);

    /** Replaces the list with the mappings of a mapping file, so that loading one
        file any number of times leaves exactly its records. Only an existing file
        with the mapping extension that parses as XML is read and becomes the
        current file; any other leaves the list alone. Returns true when read. */
    bool loadFromFile (const juce::File& file);
    /** Writes the list to the current file (the default file when none). */
    void save();
    /** Writes the list to the file, creating it and its folders; true on success. */
    bool saveToFile (const juce::File& file);

    /** Number of records and a copy of all of them (message thread). */
    int getNumMappings() const;
    juce::Array<juce::ZEKMidiMapping> getMappings() const;

    /** The lock that guards the list. The audio thread takes it only with a
        juce::ScopedTryLock and skips its dispatch when it is busy. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** The last record whose signal and number match, or nullptr. The caller
        holds getLock(); the pointer stays valid while it does. */
    const juce::ZEKMidiMapping* findLastMatch (int signal, int number) const noexcept;

    void addListener (Listener* l)    { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    juce::String productName;
    juce::String companyName;
    juce::String fileExtension { "zekmidi" };
    juce::File currentFile;   // mapping file last loaded or saved

private:
    /** One "mapping" element as a record (missing attributes read as 0). */
    static juce::ZEKMidiMapping mappingFromValueTree (const juce::ValueTree& item);

    juce::CriticalSection lock;
    juce::OwnedArray<juce::ZEKMidiMapping> mappings;
    juce::ListenerList<Listener> listeners;
    ZEK::AsyncCallGuard asyncCalls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMappingModel)
};
} // namespace juce
