/*
 * Keeps the registered names with their byte pointers and lazily made strips, and falls back to
 * files in a given folder for names that are not registered. getImage goes through getStrip to
 * learn whether the data holds several PNGs one after another. Such data is stitched once into a
 * single image kept in JUCE's ImageCache, while a single picture is left to ImageCache's own
 * memory loader.
 */
#include "ui/images/ZEKImageLoader.h"

namespace juce
{
JUCE_IMPLEMENT_SINGLETON (ZEKImageLoader)

ZEKImageLoader::ZEKImageLoader() = default;

ZEKImageLoader::~ZEKImageLoader()
{
    // The singleton pointer is cleared first, so a later getInstance makes a new loader instead of
    // returning this one.
    clearSingletonInstance();
    clearEntries();
}

void ZEKImageLoader::addImage (String name, const char* data, int size)
{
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
    if (auto* entry = findEntry (name))
    {
        if (entry->data == nullptr || entry->size <= 0)
            return {};

        // A strip in runs: put together once, and cached like a single picture.
        if (const auto strip = getStrip (name, {}); strip != nullptr && strip->getNumRuns() > 1)
        {
            // The address of the embedded bytes is the cache key, so each registration gets its
            // own cached picture.
            const auto key = (int64) (pointer_sized_int) entry->data;
            auto image = ImageCache::getFromHashCode (key);

            if (image.isNull())
            {
                image = strip->getWholeImage();
                ImageCache::addImageToCache (image, key);
            }

            return image;
        }

        return ImageCache::getFromMemory (entry->data, entry->size);
    }

    const auto file = fileInFolder (name, folder);
    return file == File() ? Image() : ImageCache::getFromFile (file);
}

ZEKStripImage::Ptr ZEKImageLoader::getStrip (const String& name, const String& folder)
{
    if (auto* entry = findEntry (name))
    {
        if (entry->strip == nullptr && entry->data != nullptr && entry->size > 0)
            entry->strip = ZEKStripImage::fromData (entry->data, (size_t) entry->size);

        return entry->strip;
    }

    MemoryBlock bytes;
    const auto file = fileInFolder (name, folder);

    // The file is read on every call and not stored in an entry, so each call builds a separate
    // strip.
    if (file == File() || ! file.loadFileAsData (bytes))
        return {};

    return ZEKStripImage::fromBytes (bytes);
}

File ZEKImageLoader::fileInFolder (const String& name, const String& folder)
{
    if (folder.isEmpty() || ! File::isAbsolutePath (folder))
        return {};

    const File directory (folder);

    if (! directory.isDirectory())
        return {};

    return directory.getChildFile (name);
}

void ZEKImageLoader::clearEntries()
{
    // OwnedArray deletes each removed entry, which also releases its strip reference.
    for (int i = entries.size(); --i >= 0;)
        entries.remove (i);
}

ZEKImageLoader::Entry* ZEKImageLoader::findEntry (const String& name) const noexcept
{
    for (auto* entry : entries)
        if (entry->name == name)
            return entry;

    return nullptr;
}
} // namespace juce
