// A filmstrip picture whose rows are decoded only where they are drawn.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
/**
    A tall picture (a filmstrip: frames stacked top to bottom) held as its
    encoded bytes and decoded a run at a time. The bytes are one PNG, or
    several PNGs one after another, each a run of whole rows of the same width
    that decodes without the others (the editor's strips are embedded that
    way, a frame or a few small frames per run); other picture formats are
    decoded whole at once.

    getArea hands out rows of the strip, decoding the runs that hold them
    first if needed, on the calling thread. Decoded runs stay in a cache of
    bounded size (the runs used least recently go first), shared by everyone
    who holds the strip. decodeAhead asks for runs that are likely to be drawn
    next: one worker thread for the whole process decodes them, and nothing
    ever waits for it (a run that is not decoded yet when it is drawn is
    decoded by the drawing thread).

    Made and used on the message thread; the worker only fills the cache.
*/
class ZEKStripImage : public ReferenceCountedObject
{
public:
    using Ptr = ReferenceCountedObjectPtr<ZEKStripImage>;

    /** A strip of size bytes of picture data, which must stay valid and
        unchanged while the strip exists (they are not copied). Null when
        they hold no picture (a damaged PNG, a run of another width). */
    static Ptr fromData (const void* data, size_t size);

    /** A strip of a copy of the bytes, as fromData. */
    static Ptr fromBytes (const MemoryBlock& bytes);

    ~ZEKStripImage() override;

    /** Width and height of the whole strip, in pixels. */
    int getWidth() const noexcept;
    int getHeight() const noexcept;

    /** Number of pieces the strip is decoded in. */
    int getNumRuns() const noexcept;

    /** The part of area inside the strip, decoding what it needs. Within one
        run it shares the cached run's pixels (Image::getClippedImage); across
        runs it is a copy. Null when area lies outside the strip or a run it
        needs does not decode. */
    Image getArea (Rectangle<int> area);

    /** The whole strip as one picture (a copy when it has several runs; not
        kept in the cache). */
    Image getWholeImage();

    /** Asks the worker to decode the runs that hold these rows, unless they are
        decoded already; the latest requests go first, and only the last few
        are kept. Returns at once. */
    void decodeAhead (Range<int> rows);

    /** True when every run holding these rows is decoded and cached. */
    bool isDecoded (Range<int> rows) const;

    /** Bytes of decoded pixels in the cache. */
    size_t getCachedBytes() const;

    /** The most decoded pixel bytes the cache keeps (at least the runs that one
        getArea needs are kept). */
    void setCacheLimit (size_t bytes);
    size_t getCacheLimit() const;

    /** Cache limit of a new strip: at most this many bytes, and at least three runs. */
    static constexpr size_t defaultCacheBytes = 4 * 1024 * 1024;

private:
    struct Shared;
    struct DecodeWorker;

    explicit ZEKStripImage (std::shared_ptr<Shared>);

    std::shared_ptr<Shared> shared;
    std::unique_ptr<SharedResourcePointer<DecodeWorker>> worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKStripImage)
};
} // namespace juce
