/*
 * Encodes images as PNG files, one batch of rows at a time, so a tall strip of frames can be built
 * from several images. The constructor fixes the pixel layout: three bytes per pixel when opaque,
 * one alpha byte when a tint is given, otherwise four straight-colour bytes. Each addRows call
 * reads rows, picks a filter per row against the row before it, and feeds the result into an
 * in-memory deflate stream. The previous row is kept between calls, so batches must arrive top to
 * bottom. finish needs exactly height rows; it flushes the stream and writes signature, header,
 * optional palette chunks, data and end chunk.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
const std::array<juce::uint32, 256>& crcTable()
{
    // The reflected CRC-32 table that PNG chunk checksums use, built once on first call.
    static const auto table = []
    {
        std::array<juce::uint32, 256> t {};
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            juce::uint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void writeBigEndian (juce::OutputStream& out, juce::uint32 value)
{
    const juce::uint8 bytes[] = { (juce::uint8) (value >> 24), (juce::uint8) (value >> 16),
                                  (juce::uint8) (value >> 8), (juce::uint8) value };
    out.write (bytes, 4);
}

void writeChunk (juce::OutputStream& out, const char* type, const void* data, size_t size)
{
    const auto& table = crcTable();
    juce::uint32 crc = 0xffffffffu;
    // Running CRC over the chunk type and then its data, the bytes the PNG format checksums; the
    // length field is left out.
    const auto add = [&] (const juce::uint8* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            crc = table[(crc ^ p[i]) & 0xffu] ^ (crc >> 8);
    };

    writeBigEndian (out, (juce::uint32) size);
    out.write (type, 4);
    add (reinterpret_cast<const juce::uint8*> (type), 4);
    if (size > 0)
    {
        out.write (data, size);
        add (static_cast<const juce::uint8*> (data), size);
    }
    writeBigEndian (out, crc ^ 0xffffffffu);
}

// a is the byte to the left, b above, c above-left; ties prefer a, then b. Example a=10, b=20,
// c=15: p=15, pa=5, pb=5, pc=0, so c=15 wins.
juce::uint8 paeth (int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
    if (pa <= pb && pa <= pc)
        return (juce::uint8) a;
    return (juce::uint8) (pb <= pc ? b : c);
}

// Filters a row with one of the five PNG filters; returns the sum of the
// residues taken as signed bytes.
long filterRow (size_t type, const juce::uint8* row, const juce::uint8* above, size_t n, size_t bpp, juce::uint8* out)
{
    switch (type)
    {
        case 0:
            std::memcpy (out, row, n);
            break;
        case 1:
            for (size_t i = 0; i < n; ++i)
                out[i] = (juce::uint8) (row[i] - (i >= bpp ? row[i - bpp] : 0));
            break;
        case 2:
            for (size_t i = 0; i < n; ++i)
                out[i] = (juce::uint8) (row[i] - above[i]);
            break;
        case 3:
            for (size_t i = 0; i < n; ++i)
                out[i] = (juce::uint8) (row[i] - (((i >= bpp ? row[i - bpp] : 0) + above[i]) >> 1));
            break;
        // For the first pixel's bytes, left and above-left count as zero, and paeth (0, b, 0)
        // would return b, so above[i] is used directly.
        default:
            for (size_t i = 0; i < n; ++i)
                out[i] = (juce::uint8) (row[i] - (i >= bpp ? paeth (row[i - bpp], above[i], above[i - bpp]) : above[i]));
            break;
    }

    // Bytes are scored by size as signed values, so 255 counts as 1 and 128 as 128. A smaller sum
    // usually deflates better.
    long score = 0;
    for (size_t i = 0; i < n; ++i)
        score += out[i] < 128 ? out[i] : 256 - out[i];
    return score;
}

// The bytes of one row: RGB, RGBA in straight colour, or alpha alone for an indexed picture.
void readRow (const juce::Image::BitmapData& bitmap, int y, bool opaque, bool indexed, juce::uint8* row)
{
    for (int x = 0; x < bitmap.width; ++x)
    {
        const auto* pixel = bitmap.getPixelPointer (x, y);
        if (opaque)
        {
            const auto* p = reinterpret_cast<const juce::PixelRGB*> (pixel);
            *row++ = p->getRed();
            *row++ = p->getGreen();
            *row++ = p->getBlue();
            continue;
        }

        const auto* p = reinterpret_cast<const juce::PixelARGB*> (pixel);
        const int a = p->getAlpha();
        if (indexed)
        {
            *row++ = (juce::uint8) a;
            continue;
        }

        // A transparent pixel stores zero colour rather than whatever its premultiplied channels
        // held.
        if (a == 0)
        {
            row[0] = row[1] = row[2] = row[3] = 0;
        }
        else
        {
            // Undoes premultiplication with rounding, capped at 255. Example a=128, c=64: (16320 +
            // 64) / 128 = 128.
            const auto straight = [a] (int c) { return (juce::uint8) juce::jmin (255, (c * 255 + a / 2) / a); };
            row[0] = straight (p->getRed());
            row[1] = straight (p->getGreen());
            row[2] = straight (p->getBlue());
            row[3] = (juce::uint8) a;
        }
        row += 4;
    }
}
} // namespace

// channels is 3, 1 or 4, so a 600-pixel opaque row is 1800 bytes. previous starts as zeros, so the
// first row is filtered against an empty row. compressed is declared before zlib and is destroyed
// after it.
PngWriter::PngWriter (int w, int h, bool isOpaque, juce::Colour tintColour, int compressionLevel)
    : width (w), height (h), opaque (isOpaque), indexed (! isOpaque && ! tintColour.isTransparent()),
      tint (tintColour), channels (isOpaque ? 3 : indexed ? 1 : 4), rowBytes ((size_t) w * channels),
      zlib (std::make_unique<juce::GZIPCompressorOutputStream> (compressed, compressionLevel)),
      previous (rowBytes, 0), current (rowBytes)
{
    // Each filtered buffer has one extra leading byte for the PNG filter type.
    for (auto& f : filtered)
        f.resize (rowBytes + 1);
}

bool PngWriter::addRows (const juce::Image& image)
{
    const auto expected = opaque ? juce::Image::RGB : juce::Image::ARGB;
    // After finish has run, zlib is null, so rows can no longer be added.
    if (zlib == nullptr || image.getFormat() != expected || image.getWidth() != width
        || rowsAdded + image.getHeight() > height)
        return false;

    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < bitmap.height; ++y)
    {
        readRow (bitmap, y, opaque, indexed, current.data());

        // The five filters; keep the one with the smallest sum of residues. A row
        // equal to the one above (most rows of a clear area) is all zeros under Up.
        size_t best = 2;
        // When the row differs from the one above, all five filters are tried, and the first one
        // with the lowest score wins ties.
        if (std::memcmp (current.data(), previous.data(), rowBytes) != 0)
        {
            long bestScore = -1;
            for (size_t type = 0; type < 5; ++type)
            {
                const long score = filterRow (type, current.data(), previous.data(), rowBytes, channels,
                                              filtered[type].data() + 1);
                if (bestScore < 0 || score < bestScore)
                {
                    bestScore = score;
                    best = type;
                }
            }
        }
        else
        {
            // An identical row is written as Up without trying the filters, since every residue is
            // zero.
            std::fill (filtered[best].begin() + 1, filtered[best].end(), (juce::uint8) 0);
        }
        filtered[best][0] = (juce::uint8) best;

        if (! zlib->write (filtered[best].data(), rowBytes + 1))
            return false;
        // The just-read row becomes the reference for the next row, including the first row of the
        // next addRows call.
        std::swap (previous, current);
    }
    rowsAdded += bitmap.height;
    return true;
}

bool PngWriter::finish (juce::OutputStream& out)
{
    if (zlib == nullptr || rowsAdded != height)
        return false;
    // Destroying the compressor writes its remaining data into compressed, which IDAT needs to be
    // complete. A second finish then returns false.
    zlib.reset(); // flushes the deflate stream

    static const juce::uint8 signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
    out.write (signature, sizeof (signature));

    juce::uint8 header[13];
    const auto put32 = [] (juce::uint8* p, juce::uint32 v)
    {
        p[0] = (juce::uint8) (v >> 24); p[1] = (juce::uint8) (v >> 16); p[2] = (juce::uint8) (v >> 8); p[3] = (juce::uint8) v;
    };
    put32 (header, (juce::uint32) width);
    put32 (header + 4, (juce::uint32) height);
    header[8] = 8;                   // bits per channel
    header[9] = opaque ? 2 : indexed ? 3 : 6; // RGB, indexed or RGBA
    // Compression method, filter method and interlace are all 0, meaning no interlacing.
    header[10] = header[11] = header[12] = 0;

    writeChunk (out, "IHDR", header, sizeof (header));
    // The palette entries are all the tint, and entry i has transparency i, so each stored byte is
    // the pixel's alpha.
    if (indexed)
    {
        juce::uint8 palette[256 * 3], alphas[256];
        for (int i = 0; i < 256; ++i)
        {
            palette[i * 3] = tint.getRed();
            palette[i * 3 + 1] = tint.getGreen();
            palette[i * 3 + 2] = tint.getBlue();
            alphas[i] = (juce::uint8) i;
        }
        writeChunk (out, "PLTE", palette, sizeof (palette));
        writeChunk (out, "tRNS", alphas, sizeof (alphas));
    }
    writeChunk (out, "IDAT", compressed.getData(), compressed.getDataSize());
    writeChunk (out, "IEND", nullptr, 0);
    return true;
}
