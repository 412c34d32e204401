// One filmstrip: the frames of an animation, one above the other.
#pragma once

#include "ui/images/ZEKStripImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    A filmstrip (frame count, strip, alternate strip and frame size), held by
    value by the widgets and looks that draw it. The strips come from the
    image loader and are shared by everyone who draws them; a frame is decoded
    the first time it is drawn and stays in the strip's cache of recently drawn
    frames. Message thread.
*/
class ZEKFilmstripFrames
{
public:
    /** Loads the strip and the alternate strip by name through the image loader
        (registered images first, then files in folder). The alternate strip is
        the strip itself when it is not found. A strip that is not found, a frame
        count below 1 or a strip too small to hold one pixel row per frame is a
        failed load: the record keeps what it held. Nothing is decoded yet. */
    void setImages (const String& imageName, const String& alternateImageName,
                    int frameCount, const String& folder);

    /** Frame index (limited to the strip) of the strip or, with alternate, of the
        alternate strip, decoded now if it is not cached; a null image when the
        record holds no frames or the frame does not decode. */
    Image getFrame (int index, bool alternate) const;

    /** Asks for frames of the strip to be decoded off the message thread, the
        most urgent first: the widget's frame before it is painted, the frames
        it is likely to show next. Indexes are limited to the strip; frames
        decoded already are skipped. Returns at once. */
    void decodeAhead (std::initializer_list<int> indexes) const;

    /** Releases both strips and zeroes the counts and sizes. */
    void clear();

    int numFrames = 0;                // frames in the strip
    ZEKStripImage::Ptr image;         // the strip
    ZEKStripImage::Ptr alternateImage;// same layout, shown while a knob is hovered or dragged
    bool horizontal = false;          // false: frames stacked top to bottom
    int frameWidth = 0;               // pixels
    int frameHeight = 0;              // pixels

private:
    Rectangle<int> frameArea (int index) const noexcept;

    JUCE_LEAK_DETECTOR (ZEKFilmstripFrames)
};
} // namespace juce
