// One filmstrip: an image holding every frame of an animation, one above the other.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    A filmstrip (frame count, strip, alternate strip and frame size), held by
    value by the widgets and looks that draw it. Frames are sub-images that
    share the strip's pixels.
*/
class ZEKFilmstripFrames
{
public:
    /** Loads the strip and the alternate strip by name through the image loader
        (registered images first, then files in folder). The alternate strip is
        the strip itself when it is not found. A strip that is not found, a frame
        count below 1 or a strip too small to hold one pixel row per frame is a
        failed load: the record keeps what it held. */
    void setImages (const String& imageName, const String& alternateImageName,
                    int frameCount, const String& folder);

    /** Frame index (limited to the strip) of the strip or, with alternate, of the
        alternate strip; a null image when the record holds no frames. */
    Image getFrame (int index, bool alternate) const;

    /** Releases both strips and zeroes the counts and sizes. */
    void clear();

    int numFrames = 0;            // frames in the strip
    Image image;                  // the strip
    Image alternateImage;         // same layout, shown while a knob is hovered or dragged
    bool horizontal = false;      // false: frames stacked top to bottom
    int frameWidth = 0;           // pixels
    int frameHeight = 0;          // pixels

private:
    JUCE_LEAK_DETECTOR (ZEKFilmstripFrames)
};
} // namespace juce
