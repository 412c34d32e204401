// PNG encoding of the generated pictures.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/**
    Writes an 8-bit PNG, row by row, so that a tall strip can be encoded one
    frame at a time: RGB for opaque pictures, RGBA otherwise.

    JUCE keeps pixels premultiplied, and turning faint pixels back into
    straight colour scatters their colour values, which compresses badly. A
    layer of light in one colour can therefore be written with a tint: it is
    stored as an indexed PNG whose 256 palette entries are the tint at every
    alpha, one byte per pixel holding the pixel's own alpha (JUCE reads it back
    as an ARGB image). Fully transparent pixels of a true-colour picture store
    zero colour. Each row takes the PNG filter that leaves the smallest
    residue; the rows are deflated with zlib.
*/
class PngWriter
{
public:
    /** A picture of width x height pixels; tint is ignored for opaque pictures. */
    PngWriter (int width, int height, bool opaque, juce::Colour tint = juce::Colours::transparentBlack,
               int compressionLevel = 6);

    /** Appends every row of image (RGB for an opaque picture, else ARGB, of the picture's width). */
    bool addRows (const juce::Image& image);

    /** Writes the whole PNG once all rows have been added; false when rows are missing. */
    bool finish (juce::OutputStream& out);

private:
    int width, height, rowsAdded = 0;
    bool opaque, indexed;
    juce::Colour tint;
    size_t channels, rowBytes;
    juce::MemoryOutputStream compressed;
    std::unique_ptr<juce::GZIPCompressorOutputStream> zlib;
    std::vector<juce::uint8> previous, current;
    std::vector<juce::uint8> filtered[5];
};
