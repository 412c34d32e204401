// Decodes embedded PNG pictures row by row, straight into a JUCE image.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZEK
{
/**
    A PNG decoder that gives the same image, pixel for pixel, as JUCE's own
    PNG reader (premultiplied ARGB for pictures with alpha or a transparency
    chunk, RGB otherwise, 16-bit channels reduced to 8), in a fraction of the
    time: libpng writes each row straight into the image in JUCE's byte order
    (pixels with alpha are then premultiplied in place), without a copy of the
    whole picture in between, and an indexed picture is turned into pixels
    through a table of its palette. On Linux the image's memory is asked to be
    backed by huge pages before it is first written, which makes the first
    writes to a large picture much cheaper.

    An interlaced picture, and bytes that are not a PNG at all, are handed to
    JUCE's reader instead; a damaged PNG (cut short, a broken chunk) gives a
    null image. Any thread; nothing is shared between calls.
*/
class PngRowDecoder
{
public:
    /** The picture in size bytes of PNG data; a null image when they do not decode. */
    static juce::Image decode (const void* data, size_t size);
};
} // namespace ZEK
