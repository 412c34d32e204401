#include "ui/images/ZEKStripImage.h"

#include "ui/images/PngRowDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace juce
{
namespace
{
constexpr uint8 pngSignature[8] = { 137, 80, 78, 71, 13, 10, 26, 10 };

uint32 readBigEndian32 (const uint8* p) noexcept
{
    return ((uint32) p[0] << 24) | ((uint32) p[1] << 16) | ((uint32) p[2] << 8) | (uint32) p[3];
}

bool startsWithPngSignature (const uint8* data, size_t size) noexcept
{
    return size >= sizeof (pngSignature) && std::memcmp (data, pngSignature, sizeof (pngSignature)) == 0;
}

struct EncodedRun
{
    size_t offset = 0, size = 0;
    int width = 0, height = 0;
};

// The PNGs that follow one another from the start of data, found by walking
// their chunks (a header chunk first, up to the end chunk). False when a PNG
// is damaged: a chunk runs past the end of the data, the header is missing or
// gives an empty or oversized picture. Bytes after the last PNG that do not
// start another one are ignored, as a PNG reader ignores them.
bool findEncodedRuns (const uint8* data, size_t size, std::vector<EncodedRun>& runs)
{
    constexpr uint32 maxLength = (uint32) std::numeric_limits<int>::max();
    size_t start = 0;

    while (startsWithPngSignature (data + start, size - start))
    {
        EncodedRun run;
        run.offset = start;
        auto position = start + sizeof (pngSignature);
        bool header = true, ended = false;

        while (! ended)
        {
            if (size - position < 12)
                return false;

            const auto length = readBigEndian32 (data + position);

            if (length > maxLength || size - position - 12 < length)
                return false;

            const auto* type = data + position + 4;

            if (header)
            {
                if (std::memcmp (type, "IHDR", 4) != 0 || length != 13)
                    return false;

                const auto width = readBigEndian32 (data + position + 8);
                const auto height = readBigEndian32 (data + position + 12);

                if (width == 0 || height == 0 || width > maxLength || height > maxLength)
                    return false;

                run.width = (int) width;
                run.height = (int) height;
                header = false;
            }

            ended = std::memcmp (type, "IEND", 4) == 0;
            position += 12 + (size_t) length;
        }

        run.size = position - start;
        runs.push_back (run);
        start = position;
    }

    return ! runs.empty();
}

size_t pixelBytesOf (const Image& image) noexcept
{
    const auto perPixel = image.getFormat() == Image::ARGB ? 4 : image.getFormat() == Image::RGB ? 3 : 1;
    return (size_t) image.getWidth() * (size_t) image.getHeight() * (size_t) perPixel;
}
} // namespace

//==============================================================================
struct ZEKStripImage::Shared
{
    struct Run
    {
        size_t offset = 0, size = 0;   // the run's PNG inside the data
        int y = 0, height = 0;         // its rows in the strip
        Image image;                   // decoded, while cached
        uint64 lastUse = 0;
        bool decoding = false;         // the worker is decoding it
        bool failed = false;           // it does not decode: never tried again
        bool permanent = false;        // decoded with the strip, never dropped
    };

    MemoryBlock ownBytes;
    const uint8* data = nullptr;
    size_t size = 0;
    int width = 0, height = 0;
    std::vector<Run> runs;             // top to bottom; fixed once the strip is made

    // Everything below is guarded by lock, as is each run's image, lastUse and flags.
    CriticalSection lock;
    size_t cachedBytes = 0, cacheLimit = 0;
    uint64 useClock = 0;
    static constexpr int maxWanted = 8;
    int wanted[maxWanted] {};          // runs asked for ahead, the latest first
    int numWanted = 0;
    bool workerRunning = false;

    /** The first and one past the last run that hold rows (within the strip). */
    Range<int> runsHolding (Range<int> rows) const noexcept
    {
        const auto after = [this] (int y)
        {
            return (int) (std::upper_bound (runs.begin(), runs.end(), y,
                                            [] (int row, const Run& run) { return row < run.y; })
                          - runs.begin());
        };

        return { jmax (0, after (rows.getStart()) - 1), after (rows.getEnd() - 1) };
    }

    /** Decodes a run; no lock needed, the data and the runs' places never change. */
    Image decode (int index) const
    {
        const auto& run = runs[(size_t) index];
        return ZEK::PngRowDecoder::decode (data + run.offset, run.size);
    }

    /** The decoded run, decoding it here when it is not cached. With store, a
        new decoding goes into the cache (keeping the runs of keep). */
    Image obtain (int index, Range<int> keep, bool store)
    {
        {
            const ScopedLock sl (lock);
            auto& run = runs[(size_t) index];

            if (run.image.isValid())
            {
                run.lastUse = ++useClock;
                return run.image;
            }

            if (run.failed)
                return {};
        }

        // Not waited for, even when the worker is decoding the same run now.
        auto image = decode (index);

        const ScopedLock sl (lock);
        auto& run = runs[(size_t) index];

        if (image.isNull())
        {
            run.failed = true;
            return {};
        }

        if (run.image.isValid())
        {
            run.lastUse = ++useClock;
            return run.image;
        }

        if (store)
            keepDecoded (index, image, keep);

        return image;
    }

    /** Caches a decoded run (under the lock), then trims the cache. */
    void keepDecoded (int index, const Image& image, Range<int> keep)
    {
        auto& run = runs[(size_t) index];
        run.image = image;
        run.lastUse = ++useClock;
        cachedBytes += pixelBytesOf (image);
        trim (keep.contains (index) ? keep : Range<int> (index, index + 1));
    }

    /** Drops the least recently used runs (under the lock) until the cache
        fits its limit, keeping permanent runs and those of keep. */
    void trim (Range<int> keep)
    {
        while (cachedBytes > cacheLimit)
        {
            Run* oldest = nullptr;

            for (int i = 0; i < (int) runs.size(); ++i)
            {
                auto& run = runs[(size_t) i];

                if (run.image.isValid() && ! run.permanent && ! keep.contains (i)
                    && (oldest == nullptr || run.lastUse < oldest->lastUse))
                    oldest = &run;
            }

            if (oldest == nullptr)
                return;

            cachedBytes -= pixelBytesOf (oldest->image);
            oldest->image = {};
        }
    }

    /** Puts a run first in the list of runs asked for ahead (under the lock). */
    void askFor (int index)
    {
        auto* end = wanted + numWanted;
        auto* found = std::find (wanted, end, index);

        if (found == end)
        {
            numWanted = jmin (numWanted + 1, maxWanted);
            found = wanted + numWanted - 1;
        }

        std::move_backward (wanted, found, found + 1);
        wanted[0] = index;
    }

    /** Takes the latest run asked for that still needs decoding (under the lock); -1 when none. */
    int takeWanted()
    {
        while (numWanted > 0)
        {
            const auto index = wanted[0];
            std::move (wanted + 1, wanted + numWanted, wanted);
            --numWanted;

            const auto& run = runs[(size_t) index];

            if (run.image.isNull() && ! run.failed && ! run.decoding)
                return index;
        }

        return -1;
    }

    /** The worker's job: decodes the runs asked for until none is left. It
        holds the strip's state only while it works on it. */
    static void decodeWanted (const std::weak_ptr<Shared>& weak)
    {
        for (;;)
        {
            const auto shared = weak.lock();

            if (shared == nullptr)
                return;

            int index = -1;
            {
                const ScopedLock sl (shared->lock);
                index = shared->takeWanted();

                if (index < 0)
                {
                    shared->workerRunning = false;
                    return;
                }

                shared->runs[(size_t) index].decoding = true;
            }

            const auto image = shared->decode (index);

            const ScopedLock sl (shared->lock);
            auto& run = shared->runs[(size_t) index];
            run.decoding = false;

            if (image.isNull())
                run.failed = true;
            else if (run.image.isNull())
                shared->keepDecoded (index, image, {});
        }
    }
};

/** The one worker thread of the process that decodes runs ahead; it lives
    while a strip that has asked for it exists. */
struct ZEKStripImage::DecodeWorker
{
    ThreadPool pool { 1 };
};

//==============================================================================
ZEKStripImage::ZEKStripImage (std::shared_ptr<Shared> s) : shared (std::move (s)) {}

ZEKStripImage::~ZEKStripImage() = default;

ZEKStripImage::Ptr ZEKStripImage::fromData (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    auto s = std::make_shared<Shared>();
    s->data = static_cast<const uint8*> (data);
    s->size = size;

    if (startsWithPngSignature (s->data, size))
    {
        std::vector<EncodedRun> found;

        if (! findEncodedRuns (s->data, size, found))
            return {};

        int64 height = 0;
        size_t largestRun = 0;

        for (const auto& run : found)
        {
            if (run.width != found.front().width)
                return {};

            Shared::Run r;
            r.offset = run.offset;
            r.size = run.size;
            r.y = (int) height;
            r.height = run.height;
            s->runs.push_back (r);

            height += run.height;
            largestRun = jmax (largestRun, (size_t) run.width * (size_t) run.height * 4);

            if (height > std::numeric_limits<int>::max())
                return {};
        }

        s->width = found.front().width;
        s->height = (int) height;
        s->cacheLimit = jmax (defaultCacheBytes, 3 * largestRun);
    }
    else
    {
        // Another format: decoded whole, now.
        auto image = ImageFileFormat::loadFrom (data, size);

        if (image.isNull())
            return {};

        Shared::Run r;
        r.size = size;
        r.height = image.getHeight();
        r.image = image;
        r.permanent = true;
        s->runs.push_back (r);
        s->width = image.getWidth();
        s->height = image.getHeight();
        s->cachedBytes = pixelBytesOf (image);
        s->cacheLimit = defaultCacheBytes;
    }

    return new ZEKStripImage (std::move (s));
}

ZEKStripImage::Ptr ZEKStripImage::fromBytes (const MemoryBlock& bytes)
{
    // The copy moves with the state, so the data pointer stays valid.
    auto copy = std::make_unique<MemoryBlock> (bytes);
    auto strip = fromData (copy->getData(), copy->getSize());

    if (strip != nullptr)
        strip->shared->ownBytes.swapWith (*copy);

    return strip;
}

int ZEKStripImage::getWidth() const noexcept { return shared->width; }
int ZEKStripImage::getHeight() const noexcept { return shared->height; }
int ZEKStripImage::getNumRuns() const noexcept { return (int) shared->runs.size(); }

Image ZEKStripImage::getArea (Rectangle<int> area)
{
    auto& s = *shared;
    area = area.getIntersection ({ s.width, s.height });

    if (area.isEmpty())
        return {};

    const auto needed = s.runsHolding ({ area.getY(), area.getBottom() });

    if (needed.getLength() == 1)
    {
        const auto index = needed.getStart();
        auto run = s.obtain (index, needed, true);

        if (run.isNull())
            return {};

        const auto local = area.translated (0, -s.runs[(size_t) index].y);
        return local == run.getBounds() ? run : run.getClippedImage (local);
    }

    // Rows of several runs: copied into one picture.
    std::vector<Image> parts;

    for (auto index = needed.getStart(); index < needed.getEnd(); ++index)
    {
        parts.push_back (s.obtain (index, needed, area.getHeight() < s.height));

        if (parts.back().isNull())
            return {};
    }

    const auto sameFormat = std::all_of (parts.begin(), parts.end(), [&] (const Image& part)
                                         { return part.getFormat() == parts.front().getFormat(); });
    Image result (sameFormat ? parts.front().getFormat() : Image::ARGB, area.getWidth(), area.getHeight(), true);

    for (size_t i = 0; i < parts.size(); ++i)
    {
        const auto& run = s.runs[(size_t) needed.getStart() + i];
        const auto rows = Range<int> (run.y, run.y + run.height).getIntersectionWith ({ area.getY(), area.getBottom() });
        const Rectangle<int> source (area.getX(), rows.getStart() - run.y, area.getWidth(), rows.getLength());
        const auto destY = rows.getStart() - area.getY();

        if (sameFormat)
        {
            const Image::BitmapData from (parts[i], source.getX(), source.getY(), source.getWidth(), source.getHeight(),
                                          Image::BitmapData::readOnly);
            Image::BitmapData to (result, 0, destY, source.getWidth(), source.getHeight(), Image::BitmapData::writeOnly);
            const auto rowBytes = (size_t) (source.getWidth() * from.pixelStride);

            for (int y = 0; y < source.getHeight(); ++y)
                std::memcpy (to.getLinePointer (y), from.getLinePointer (y), rowBytes);
        }
        else
        {
            Graphics g (result);
            g.drawImage (parts[i], 0, destY, source.getWidth(), source.getHeight(),
                         source.getX(), source.getY(), source.getWidth(), source.getHeight());
        }
    }

    return result;
}

Image ZEKStripImage::getWholeImage()
{
    return getArea ({ getWidth(), getHeight() });
}

void ZEKStripImage::decodeAhead (Range<int> rows)
{
    auto& s = *shared;
    rows = rows.getIntersectionWith ({ 0, s.height });

    if (rows.isEmpty())
        return;

    const auto needed = s.runsHolding (rows);
    bool startWorker = false;

    {
        const ScopedLock sl (s.lock);

        // The last run asked for first, so that the top of the rows comes out first.
        for (auto index = needed.getEnd(); --index >= needed.getStart();)
        {
            const auto& run = s.runs[(size_t) index];

            if (run.image.isNull() && ! run.failed && ! run.decoding)
                s.askFor (index);
        }

        if (s.numWanted > 0 && ! s.workerRunning)
            startWorker = s.workerRunning = true;
    }

    if (startWorker)
    {
        if (worker == nullptr)
            worker = std::make_unique<SharedResourcePointer<DecodeWorker>>();

        (*worker)->pool.addJob ([weak = std::weak_ptr<Shared> (shared)] { Shared::decodeWanted (weak); });
    }
}

bool ZEKStripImage::isDecoded (Range<int> rows) const
{
    auto& s = *shared;
    rows = rows.getIntersectionWith ({ 0, s.height });

    if (rows.isEmpty())
        return false;

    const auto needed = s.runsHolding (rows);
    const ScopedLock sl (s.lock);

    for (auto index = needed.getStart(); index < needed.getEnd(); ++index)
        if (s.runs[(size_t) index].image.isNull())
            return false;

    return true;
}

size_t ZEKStripImage::getCachedBytes() const
{
    const ScopedLock sl (shared->lock);
    return shared->cachedBytes;
}

void ZEKStripImage::setCacheLimit (size_t bytes)
{
    const ScopedLock sl (shared->lock);
    shared->cacheLimit = bytes;
    shared->trim ({});
}

size_t ZEKStripImage::getCacheLimit() const
{
    const ScopedLock sl (shared->lock);
    return shared->cacheLimit;
}
} // namespace juce
