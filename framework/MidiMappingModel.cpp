/*
 * Keeps the learnt MIDI mappings as owned records behind a critical section and converts them to
 * and from a "midi" value tree, read and written through the user-data file helpers. The message
 * thread appends records through addMapping and replaces the whole list in loadFromFile. Both post
 * mappingsChanged through the async call guard instead of calling listeners directly. The audio
 * thread holds the lock while it uses findLastMatch and the pointer it returns. getCurrentFile and
 * save fall back to the default file in the MIDI folder when no file name is set.
 */
#include "MidiMappingModel.h"

#include "UserDataFile.h"
#include "XmlFileReader.h"

namespace juce
{
MidiMappingModel::MidiMappingModel (const juce::String& product, const juce::String& company)
    : productName (product), companyName (company)
{
    // Room for eight records up front, so the first appends made under the lock need not grow the
    // array.
    mappings.ensureStorageAllocated (8);
}

MidiMappingModel::~MidiMappingModel()
{
    // Notifications still queued must not reach a destroyed model.
    asyncCalls.invalidate();
}

juce::File MidiMappingModel::getMidiFolder() const
{
    return ZEK::UserDataFile::getFolder (companyName, productName, "MIDI");
}

juce::File MidiMappingModel::getDefaultFile() const
{
    return ZEK::UserDataFile::getDefaultFile (getMidiFolder(), fileExtension);
}

juce::String MidiMappingModel::getFileWildcard() const
{
    return "*." + fileExtension;
}

juce::File MidiMappingModel::getCurrentFile() const
{
    return currentFile.getFileName().isNotEmpty() ? currentFile : getDefaultFile();
}

void MidiMappingModel::addMapping (const juce::ZEKMidiMapping& mapping)
{
    // The record is built and filled outside the lock, so the lock is held only for the append
    // itself.
    auto* record = new juce::ZEKMidiMapping();
    record->type = mapping.type;
    record->signal = mapping.signal;
    record->data1 = mapping.data1;
    record->custom_value = mapping.custom_value;
    record->number = mapping.number;

    {
        const juce::ScopedLock sl (lock);
        mappings.add (record);
    }

    // Each call posts its own notification. Listeners therefore hear of the change later, not
    // inside addMapping.
    asyncCalls.post ([this]
    {
        listeners.call ([] (Listener& l) { l.mappingsChanged(); });
    });
}

juce::ValueTree MidiMappingModel::toValueTree() const
{
    juce::ValueTree tree ("midi");
    tree.setProperty ("product", productName, nullptr);

    juce::ValueTree list ("mappings");

    // The lock covers only the walk over the records; the trees built before it need none.
    const juce::ScopedLock sl (lock);

    for (auto* m : mappings)
    {
        juce::ValueTree item ("mapping");
        item.setProperty ("type", m->type, nullptr);
        item.setProperty ("signal", m->signal, nullptr);
        item.setProperty ("data1", m->data1, nullptr);
        item.setProperty ("number", m->number, nullptr);
        item.setProperty ("custom_value", m->custom_value, nullptr);
        list.appendChild (item, nullptr);
    }

    tree.appendChild (list, nullptr);
    return tree;
}

juce::ZEKMidiMapping MidiMappingModel::mappingFromValueTree (const juce::ValueTree& item)
{
    juce::ZEKMidiMapping m;
    m.data1 = item.getProperty ("data1").toString();
    m.signal = item.getProperty ("signal");
    m.number = item.getProperty ("number");
    m.type = item.getProperty ("type");
    m.custom_value = item.getProperty ("custom_value");
    return m;
}

void MidiMappingModel::addMappingsFromValueTree (const juce::ValueTree& tree)
{
    // Every child goes through addMapping, taking the lock and posting a notification per record.
    // This appends rather than replaces, so applying the same tree twice doubles its records.
    for (const auto& child : tree.getChildWithName ("mappings"))
        addMapping (mappingFromValueTree (child));
}

bool MidiMappingModel::loadFromFile (const juce::File& file)
{
    const auto xml = ZEK::UserDataFile::read (file, fileExtension);

    // A file that does not parse leaves the list and the current file alone.
    if (xml == nullptr)
        return false;

    // The list becomes the file's: a project restored twice, or a file loaded again,
    // holds each record once. It is built first and swapped in under the lock, so the
    // audio thread's try-lock is never kept waiting on the parsing.
    juce::OwnedArray<juce::ZEKMidiMapping> loaded;
    const auto tree = ZEK::XmlFileReader::toValueTree (*xml);

    for (const auto& child : tree.getChildWithName ("mappings"))
        loaded.add (new juce::ZEKMidiMapping (mappingFromValueTree (child)));

    {
        const juce::ScopedLock sl (lock);
        // After the swap, loaded holds the old records. They are deleted when it leaves scope at
        // the end of the function, outside the lock.
        mappings.swapWith (loaded);
    }

    // The current file and the notification follow only a successful read.
    currentFile = file;

    asyncCalls.post ([this]
    {
        listeners.call ([] (Listener& l) { l.mappingsChanged(); });
    });

    return true;
}

void MidiMappingModel::save()
{
    if (currentFile.getFileName().isEmpty())
        currentFile = getDefaultFile();

    // A current file with another extension is not written, and the result of saveToFile is
    // dropped.
    if (currentFile.hasFileExtension (fileExtension))
        saveToFile (currentFile);
}

bool MidiMappingModel::saveToFile (const juce::File& file)
{
    return ZEK::UserDataFile::write (toValueTree(), file);
}

int MidiMappingModel::getNumMappings() const
{
    // This waits for the lock, so it is for the message thread, not the audio thread.
    const juce::ScopedLock sl (lock);
    return mappings.size();
}

juce::Array<juce::ZEKMidiMapping> MidiMappingModel::getMappings() const
{
    juce::Array<juce::ZEKMidiMapping> result;
    const juce::ScopedLock sl (lock);

    // Each record is copied by value, so the result stays valid after the lock is released.
    for (auto* m : mappings)
        result.add (*m);

    return result;
}

const juce::ZEKMidiMapping* MidiMappingModel::findLastMatch (int signal, int number) const noexcept
{
    // Searching from the end makes the most recently added record win. For example, records for
    // signal 1 and number 7 at indexes 0 and 4 give index 4. No lock is taken here; the caller
    // holds getLock.
    for (int i = mappings.size(); --i >= 0;)
    {
        auto* m = mappings.getUnchecked (i);

        if (m->signal == signal && m->number == number)
            return m;
    }

    return nullptr;
}
} // namespace juce
