// The row decoder gives JUCE's own PNG reader's image, pixel for pixel: for
// every embedded picture and for the PNG kinds the artwork does not use.
#include <gtest/gtest.h>

#include "resources/ArtworkCatalogue.h"
#include "ui/images/PngRowDecoder.h"

#include <BinaryData.h>
#include <png.h>

#include <csetjmp>
#include <vector>

namespace
{
::testing::AssertionResult sameImage (const juce::Image& expected, const juce::Image& actual)
{
    // A null image matches only another null image. The failure tests below rely on this
    // comparison.
    if (expected.isNull() != actual.isNull())
        return ::testing::AssertionFailure() << "one image is null";

    if (expected.isNull())
        return ::testing::AssertionSuccess();

    // Format and bounds are checked first, because the rows below are read using the expected
    // image's width and pixel stride.
    if (expected.getFormat() != actual.getFormat() || expected.getBounds() != actual.getBounds())
        return ::testing::AssertionFailure() << "format or size differs";

    const juce::Image::BitmapData a (expected, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (actual, juce::Image::BitmapData::readOnly);

    // Only width x pixelStride bytes of each line are compared, so any padding after the last
    // pixel of a line is ignored.
    for (int y = 0; y < expected.getHeight(); ++y)
        if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (expected.getWidth() * a.pixelStride)) != 0)
            return ::testing::AssertionFailure() << "pixels differ in row " << y;

    // -1 stands for an absent property. The images must agree on whether the property is set and
    // on its value.
    if (expected.getProperties()->getWithDefault ("originalImageHadAlpha", -1)
        != actual.getProperties()->getWithDefault ("originalImageHadAlpha", -1))
        return ::testing::AssertionFailure() << "originalImageHadAlpha differs";

    return ::testing::AssertionSuccess();
}

juce::Image juceDecode (const juce::MemoryBlock& png)
{
    // This is the reference decode, which goes through JUCE's own format detection for the bytes.
    return juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());
}

juce::Image rowDecode (const juce::MemoryBlock& png)
{
    return ZEK::PngRowDecoder::decode (png.getData(), png.getSize());
}

// libpng write callback. It appends each block to the MemoryBlock given as the io pointer in
// png_set_write_fn.
void appendBytes (png_structp png, png_bytep data, png_size_t length)
{
    static_cast<juce::MemoryBlock*> (png_get_io_ptr (png))->append (data, length);
}

// The output goes only to memory, so flushing has nothing to do.
void flushNothing (png_structp) {}

/** A small PNG of a kind of its own, with pixel values that differ across the picture. */
juce::MemoryBlock makePng (int colourType, int bitDepth, bool interlaced, bool withTransparency, int width = 13, int height = 7)
{
    juce::MemoryBlock out;
    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);

    // libpng reports write errors by jumping back here. The structs are freed and an empty block
    // is returned, so the caller's validity check fails.
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, &info);
        ADD_FAILURE() << "could not write the test picture";
        return {};
    }

    png_set_write_fn (png, &out, appendBytes, flushNothing);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType,
                  interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);

    // A 16-entry palette covers every 4-bit index. 8-bit palette rows are masked to 0..15 below,
    // so every index has an entry.
    png_color palette[16];
    png_byte alphas[16];

    for (int i = 0; i < 16; ++i)
    {
        palette[i] = { (png_byte) (i * 16), (png_byte) (255 - i * 9), (png_byte) (i * 5) };
        // i x 17 runs from 0 to 255, so the alphas span the whole range.
        alphas[i] = (png_byte) (i * 17);
    }

    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE (png, info, palette, 16);

    png_color_16 transparentColour {};
    transparentColour.red = transparentColour.green = transparentColour.blue = transparentColour.gray = 3;

    // For a palette image, tRNS gives alphas to the first 10 entries. For grey and RGB, the count
    // is 0 and the value 3 marks the transparent colour.
    if (withTransparency)
        png_set_tRNS (png, info, alphas, colourType == PNG_COLOR_TYPE_PALETTE ? 10 : 0, &transparentColour);

    png_write_info (png, info);

    // Row bytes depend on width, depth and channels. For example, 13 pixels of 16-bit RGBA take
    // 104 bytes, and 13 pixels of 4-bit grey take 52 bits, rounded up to 7 bytes.
    const auto rowBytes = png_get_rowbytes (png, info);
    std::vector<std::vector<png_byte>> rows ((size_t) height, std::vector<png_byte> (rowBytes));
    std::vector<png_bytep> rowPointers;

    for (int y = 0; y < height; ++y)
    {
        auto& row = rows[(size_t) y];

        for (size_t i = 0; i < row.size(); ++i)
            row[i] = (png_byte) ((y * 37 + (int) i * 11) & 0xff);

        if (colourType == PNG_COLOR_TYPE_PALETTE && bitDepth == 8)
            for (auto& b : row)
                b &= 0x0f;   // the sixteen palette entries

        rowPointers.push_back (row.data());
    }

    // png_write_image writes every row, and makes the Adam7 passes itself when interlacing was
    // chosen.
    png_write_image (png, rowPointers.data());
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return out;
}
} // namespace

TEST (PngRowDecoder, EveryEmbeddedPictureDecodesAsJuceDecodesIt)
{
    // A strip is a PNG per run of frames, one after the other: each run decodes
    // alike, read from where the one before it ended.
    const auto check = [] (const ArtworkEntry& entry)
    {
        SCOPED_TRACE (entry.resourceName);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (entry.resourceName, size);
        ASSERT_NE (data, nullptr);

        juce::MemoryInputStream in (data, (size_t) size, false);
        int height = 0;

        // decodeImage leaves the stream just past the end of one PNG. The span from start to the
        // new position is exactly one embedded PNG, and the next loop reads the following one.
        while (! in.isExhausted())
        {
            const auto start = (size_t) in.getPosition();
            const auto expected = juce::PNGImageFormat().decodeImage (in);
            ASSERT_TRUE (expected.isValid());
            EXPECT_TRUE (sameImage (expected, ZEK::PngRowDecoder::decode (data + start, (size_t) in.getPosition() - start)));
            height += expected.getHeight();
        }

        // The run heights must add up to the catalogue's height, which shows that no run was
        // skipped.
        EXPECT_EQ (height, entry.imageHeight());
    };

    for (const auto& entry : ArtworkCatalogue::strips)
        check (entry);

    for (const auto& entry : ArtworkCatalogue::images)
        check (entry);
}

TEST (PngRowDecoder, OtherKindsOfPngDecodeAsJuceDecodesThem)
{
    struct Case { int colourType; int bitDepth; bool interlaced; bool transparency; };
    // The cases cover 16-bit and 4-bit depths, tRNS for RGB, grey and palette images, and two
    // interlaced pictures.
    const Case cases[] = {
        { PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false },  { PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false },
        { PNG_COLOR_TYPE_RGB, 8, false, false },        { PNG_COLOR_TYPE_RGB, 8, false, true },
        { PNG_COLOR_TYPE_RGB, 16, false, false },       { PNG_COLOR_TYPE_GRAY, 8, false, false },
        { PNG_COLOR_TYPE_GRAY, 4, false, false },       { PNG_COLOR_TYPE_GRAY, 8, false, true },
        { PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false }, { PNG_COLOR_TYPE_PALETTE, 8, false, false },
        { PNG_COLOR_TYPE_PALETTE, 8, false, true },     { PNG_COLOR_TYPE_PALETTE, 4, false, true },
        { PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false },   { PNG_COLOR_TYPE_PALETTE, 8, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.colourType) + " " + juce::String (c.bitDepth) + (c.interlaced ? " interlaced" : "")
                      + (c.transparency ? " tRNS" : ""));
        const auto png = makePng (c.colourType, c.bitDepth, c.interlaced, c.transparency);
        const auto expected = juceDecode (png);
        ASSERT_TRUE (expected.isValid());
        EXPECT_TRUE (sameImage (expected, rowDecode (png)));
    }
}

TEST (PngRowDecoder, DamagedOrForeignBytesGiveANullImage)
{
    for (const auto colourType : { PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB_ALPHA })
    {
        // A 64 x 64 picture spreads the pixel data over enough bytes to leave room for the cut
        // points below.
        const auto png = makePng (colourType, 8, false, colourType == PNG_COLOR_TYPE_PALETTE, 64, 64);
        ASSERT_TRUE (rowDecode (png).isValid());

        // Cut short, in the header or in the pixel data.
        for (const size_t length : { (size_t) 8, (size_t) 30, png.getSize() / 2, png.getSize() - 13 })
        {
            SCOPED_TRACE ((int) length);
            EXPECT_TRUE (rowDecode (juce::MemoryBlock (png.getData(), length)).isNull());
        }

        // A flipped byte in the pixel data (the chunk's checksum no longer fits).
        auto damaged = png;
        static_cast<juce::uint8*> (damaged.getData())[damaged.getSize() - 30] ^= 0x5a;
        EXPECT_TRUE (rowDecode (damaged).isNull());
    }

    // Not a PNG at all.
    const juce::MemoryBlock text ("not a picture", 13);
    EXPECT_TRUE (rowDecode (text).isNull());
    // A null pointer with size 0 must also give a null image.
    EXPECT_TRUE (ZEK::PngRowDecoder::decode (nullptr, 0).isNull());
}
