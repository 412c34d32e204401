// The process-wide registry of images built into the module, looked up by name.
#pragma once

#include "ui/images/ZEKStripImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    Maps a name to an embedded picture (a pointer to its bytes and their size)
    and hands it out two ways: whole, decoded through JUCE's ImageCache (each
    embedded image decoded once and shared while it stays cached), or as a
    strip (ZEKStripImage) that decodes only the rows that are drawn, one strip
    per name shared by everyone who asks for it.

    One loader exists per process: created by the first getInstance() (the
    creation is locked) and deleted by JUCE's shutdown of DeletedAtShutdown
    objects. Registration and lookup run on the message thread.
*/
class ZEKImageLoader : public DeletedAtShutdown
{
public:
    ZEKImageLoader();
    ~ZEKImageLoader() override;

    JUCE_DECLARE_SINGLETON (ZEKImageLoader, false)

    /** Registers size bytes of PNG data under name (compared case-sensitively).
        The bytes are not copied and must stay valid for the life of the process.
        A name that is already registered keeps its first entry. */
    void addImage (String name, const char* data, int size);

    /** The image registered under name; if none is, the file of that name inside
        folder (an absolute path of an existing folder); otherwise a null image.
        A registered image that does not decode gives a null image. Data of
        several PNGs one after another (a strip in runs) gives them stacked. */
    Image getImage (const String& name, const String& folder);

    /** The strip registered under name (made on first use, then shared); if
        none is, a strip of the file of that name inside folder (read now, not
        shared); otherwise, or when the data holds no picture, null. */
    ZEKStripImage::Ptr getStrip (const String& name, const String& folder);

    /** Number of registered names. */
    int getNumImages() const noexcept { return entries.size(); }

    /** Removes every registration, the last first. */
    void clearEntries();

private:
    struct Entry
    {
        String name;
        const char* data = nullptr;
        int size = 0;
        ZEKStripImage::Ptr strip;   // made on first use
    };

    Entry* findEntry (const String& name) const noexcept;
    static File fileInFolder (const String& name, const String& folder);

    OwnedArray<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKImageLoader)
};
} // namespace juce
