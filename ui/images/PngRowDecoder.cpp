#include "ui/images/PngRowDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if JUCE_LINUX
 #include <sys/mman.h>
#endif

namespace ZEK
{
namespace
{
struct Source
{
    const juce::uint8* data;
    size_t size;
    size_t position;
};

void readBytes (png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*> (png_get_io_ptr (png));

    if (length > source->size - source->position)
        png_error (png, "truncated");

    std::memcpy (out, source->data + source->position, length);
    source->position += length;
}

void onError (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void onWarning (png_structp, png_const_charp)
{
}

// On this platform JUCE keeps an ARGB pixel's bytes as B, G, R, A and an RGB
// pixel's as B, G, R: libpng can write rows straight into the image.
#if ! JUCE_MAC && ! JUCE_ANDROID && ! JUCE_BIG_ENDIAN
constexpr bool rowsInImageLayout = true;
#else
constexpr bool rowsInImageLayout = false;
#endif

struct Header
{
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    bool hasAlpha = false;   // the picture has an alpha channel or a transparency chunk
    bool indexed = false;    // rows stay palette indices, turned into pixels by a table
};

// libpng leaves these two functions by longjmp on an error: they hold nothing
// that needs destroying.
bool readHeader (png_structp png, png_infop info, Header& h)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_read_info (png, info);
    png_get_IHDR (png, info, &h.width, &h.height, &h.bitDepth, &h.colourType, &h.interlace, nullptr, nullptr);

    png_bytep transparency = nullptr;
    int numTransparent = 0;
    png_color_16p transparentColour = nullptr;
    png_get_tRNS (png, info, &transparency, &numTransparent, &transparentColour);

    h.hasAlpha = (h.colourType & PNG_COLOR_MASK_ALPHA) != 0 || numTransparent != 0;
    h.indexed = h.colourType == PNG_COLOR_TYPE_PALETTE && h.bitDepth == 8 && h.hasAlpha;

    if (! h.indexed)
    {
        // The transforms of JUCE's reader: 8-bit RGBA rows.
        if (h.bitDepth == 16)
            png_set_strip_16 (png);

        if (h.colourType == PNG_COLOR_TYPE_PALETTE || h.bitDepth < 8)
            png_set_expand (png);

        if (h.colourType == PNG_COLOR_TYPE_GRAY || h.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);

        if (png_get_valid (png, info, PNG_INFO_tRNS))
            png_set_expand (png);

        if (rowsInImageLayout)
        {
            // BGRA rows for pictures with alpha, BGR rows for the others.
            png_set_bgr (png);

            if (h.hasAlpha)
                png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
        }
        else
        {
            png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
        }
    }

    png_read_update_info (png, info);
    return true;
}

bool readRows (png_structp png, const Header& h, const juce::PixelARGB* palette, juce::uint8* row,
               juce::uint8* pixels, size_t lineStride, size_t pixelStride)
{
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    for (png_uint_32 y = 0; y < h.height; ++y)
    {
        auto* dest = pixels + (size_t) y * lineStride;

        if (rowsInImageLayout && palette == nullptr)
        {
            // Straight into the image; pixels with alpha are premultiplied there.
            png_read_row (png, dest, nullptr);

            if (h.hasAlpha)
                for (png_uint_32 x = 0; x < h.width; ++x, dest += pixelStride)
                    reinterpret_cast<juce::PixelARGB*> (dest)->premultiply();

            continue;
        }

        png_read_row (png, row, nullptr);
        const auto* src = row;

        if (palette != nullptr)
        {
            for (png_uint_32 x = 0; x < h.width; ++x, dest += pixelStride)
                *reinterpret_cast<juce::PixelARGB*> (dest) = palette[*src++];
        }
        else if (h.hasAlpha)
        {
            for (png_uint_32 x = 0; x < h.width; ++x, dest += pixelStride, src += 4)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (src[3], src[0], src[1], src[2]);
                pixel->premultiply();
            }
        }
        else
        {
            for (png_uint_32 x = 0; x < h.width; ++x, dest += pixelStride, src += 4)
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0, src[0], src[1], src[2]);
        }
    }

    png_read_end (png, nullptr);
    return true;
}

// Asks for huge pages under a large pixel buffer before it is first written.
// Writing fresh memory page by page can cost more than decoding into it (on
// virtual machines several times more); with 2 MB pages it takes a few faults.
// Only the whole 2 MB pages inside the buffer are advised; it is advice only.
void adviseHugePages (void* start, size_t size)
{
   #if JUCE_LINUX && defined (MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = (std::uintptr_t) 1 << 21;
    const auto first = ((std::uintptr_t) start + hugePage - 1) & ~(hugePage - 1);
    const auto last = ((std::uintptr_t) start + size) & ~(hugePage - 1);

    if (last > first)
        madvise ((void*) first, (size_t) (last - first), MADV_HUGEPAGE);
   #else
    juce::ignoreUnused (start, size);
   #endif
}

// The premultiplied pixel of every palette index, as expanding the palette
// and premultiplying each pixel gives it.
void makePalette (png_structp png, png_infop info, juce::PixelARGB (&table)[256])
{
    png_colorp colours = nullptr;
    int numColours = 0;
    png_get_PLTE (png, info, &colours, &numColours);

    png_bytep transparency = nullptr;
    int numTransparent = 0;
    png_color_16p transparentColour = nullptr;
    png_get_tRNS (png, info, &transparency, &numTransparent, &transparentColour);

    for (int i = 0; i < 256; ++i)
    {
        const auto colour = i < numColours ? colours[i] : png_color { 0, 0, 0 };
        const auto alpha = i < numTransparent ? transparency[i] : (png_byte) 0xff;
        table[i].setARGB (alpha, colour.red, colour.green, colour.blue);
        table[i].premultiply();
    }
}

enum class Outcome
{
    decoded,
    unsupported,   // valid, but read by JUCE's reader (interlaced)
    failed
};

Outcome decodeRows (const void* data, size_t size, juce::Image& image)
{
    auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);

    if (png == nullptr)
        return Outcome::failed;

    auto* info = png_create_info_struct (png);
    Source source { static_cast<const juce::uint8*> (data), size, 0 };
    Header header;
    auto outcome = Outcome::failed;

    if (info != nullptr)
    {
        png_set_read_fn (png, &source, readBytes);

        const auto maxPixels = (png_uint_32) (std::numeric_limits<int>::max() / 4);

        if (! readHeader (png, info, header) || header.width == 0 || header.height == 0
            || header.width > maxPixels / header.height)
        {
            outcome = Outcome::failed;
        }
        else if (header.interlace != PNG_INTERLACE_NONE)
        {
            outcome = Outcome::unsupported;
        }
        else
        {
            juce::PixelARGB palette[256];

            if (header.indexed)
                makePalette (png, info, palette);

            // Rows are read into the image itself unless they are palette indices.
            const auto rowBytes = png_get_rowbytes (png, info);
            const auto perPixel = header.hasAlpha ? (size_t) 4 : (size_t) 3;
            jassert (header.indexed || ! rowsInImageLayout || rowBytes == (size_t) header.width * perPixel);
            juce::ignoreUnused (perPixel);
            std::vector<juce::uint8> row (rowBytes);
            image = juce::Image (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB,
                                 (int) header.width, (int) header.height, false);

            bool complete = false;
            {
                juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

                adviseHugePages (pixels.data, (size_t) pixels.lineStride * header.height);
                complete = readRows (png, header, header.indexed ? palette : nullptr, row.data(), pixels.data,
                                     (size_t) pixels.lineStride, (size_t) pixels.pixelStride);
            }

            if (complete)
            {
                image.getProperties()->set ("originalImageHadAlpha", image.hasAlphaChannel());
                outcome = Outcome::decoded;
            }
            else
            {
                image = {};
            }
        }
    }

    png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
    return outcome;
}
} // namespace

juce::Image PngRowDecoder::decode (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    // Damaged PNG data is not handed on: JUCE's reader does not come back
    // safely from every libpng error.
    if (size >= 8 && png_sig_cmp (static_cast<png_const_bytep> (data), 0, 8) == 0)
    {
        juce::Image image;

        if (decodeRows (data, size, image) != Outcome::unsupported)
            return image;
    }

    return juce::ImageFileFormat::loadFrom (data, size);
}
} // namespace ZEK
