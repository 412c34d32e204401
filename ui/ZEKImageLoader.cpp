/*
 * Keeps a singleton registry of named in-memory images. getImage looks a name up there first, and
 * falls back to a file in an absolute folder only when no entry of that name exists.
 */
#include "ZEKImageLoader.h"

namespace juce
{
JUCE_IMPLEMENT_SINGLETON (ZEKImageLoader)

ZEKImageLoader::ZEKImageLoader() = default;

ZEKImageLoader::~ZEKImageLoader()
{
    clearSingletonInstance();
    clearEntries();
}

void ZEKImageLoader::addImage (String name, const char* data, int size)
{
    // The first registration of a name wins; later ones are ignored.
    if (findEntry (name) != nullptr)
        return;

    auto* entry = new Entry();
    entry->name = std::move (name);
    entry->data = data;
    entry->size = size;
    entries.add (entry);
}

Image ZEKImageLoader::getImage (const String& name, const String& folder)
{
    if (const auto* entry = findEntry (name))
    {
        // A registered name with no data yields a null image rather than falling back to the
        // folder.
        if (entry->data == nullptr || entry->size <= 0)
            return {};

        return ImageCache::getFromMemory (entry->data, entry->size);
    }

    if (folder.isEmpty() || ! File::isAbsolutePath (folder))
        return {};

    const File directory (folder);

    if (! directory.isDirectory())
        return {};

    return ImageCache::getFromFile (directory.getChildFile (name));
}

void ZEKImageLoader::clearEntries()
{
    for (int i = entries.size(); --i >= 0;)
        entries.remove (i);
}

const ZEKImageLoader::Entry* ZEKImageLoader::findEntry (const String& name) const noexcept
{
    for (const auto* entry : entries)
        if (entry->name == name)
            return entry;

    return nullptr;
}
} // namespace juce
