// The framework's filmstrip look: draws single frames of a strip for the
// animated components and holds the settings of the knob look.
#pragma once

#include "ZEKFilmstripFrames.h"

namespace juce
{
/**
    A LookAndFeel_V3 that holds one filmstrip (loaded by name from the image
    loader's registered images) and draws its frames. One look is made per
    strip and given to every widget that draws that strip; it must outlive
    those widgets. Message thread.
*/
class ZEKLookAndFeel : public LookAndFeel_V3
{
public:
    /** Loads the registered strip imageName with frameCount frames; value
        bubbles draw their text in white. */
    ZEKLookAndFeel (const String& imageName, int frameCount);
    ~ZEKLookAndFeel() override;

    /** Draws the frame of value (0 the first frame, 1 the last, limited to the
        strip) stretched into (0, 0, width, height). An opacity other than 1 is
        set on the context and stays set. Nothing is drawn when the strip holds
        no frames or value or opacity is not finite. */
    void drawFilmstripFrame (Graphics& g, float value, int width, int height, float opacity, bool desaturate);

    /** Index of the frame drawFilmstripFrame draws for value, or -1 when it draws none. */
    int getFilmstripFrameIndex (float value) const noexcept;

    /** Frame width of the strip of component's look (its own, else its nearest
        ancestor's, else the default look) when that is a ZEKLookAndFeel, else 0. */
    static int getFilmstripFrameWidth (Component& component);
    /** Frame height, as getFilmstripFrameWidth. */
    static int getFilmstripFrameHeight (Component& component);

    Colour bubbleOutlineColour { 0xffffff00 };   // outline of the value bubble
    Colour bubbleFillColour { 0xff000000 };      // body of the value bubble
    float bubbleOpacity = 0.5f;                  // opacity of the body fill
    float bubbleLineThickness = 1.0f;            // outline thickness
    int bubbleCornerSize = 0;                    // corner radius; 0 or less: square corners
    float popupFontHeight = 15.0f;               // font height of the slider value bubble
    ZEKFilmstripFrames frames;                   // the knob or display strip
    Image thumbImage;                            // thumb of image-drawn linear sliders
    bool inverted = false;                       // the knob strip runs from its last frame to its first
    int frameOffset = 0;                         // frames added to the computed index
    Image trackImage;                            // track of image-drawn linear sliders
    int trackMargin = 0;                         // space kept free at both ends of a linear track
    int thumbOffset = 0;                         // shift of a linear thumb across the track
    RectanglePlacement placement { RectanglePlacement::stretchToFit };   // how a knob frame is fitted

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKLookAndFeel)
};
} // namespace juce
