// The framework's filmstrip look: knobs drawn from a strip, the sliders' value
// bubbles, and single frames for the animated components.
#pragma once

#include "ui/images/ZEKFilmstripFrames.h"

namespace juce
{
/**
    A LookAndFeel_V3 that holds one filmstrip (loaded by name from the image
    loader's registered images) and draws its frames: a rotary slider shows the
    frame of its position (from the alternate strip while the mouse is over it
    or drags it), an animated component the frame of its value. It draws the
    sliders' value bubbles as a plain body without an arrow. One look is made
    per strip and given to every widget that draws that strip; it must outlive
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

    /** Index of the frame a rotary slider at position (0..1) shows, with
        inverted and frameOffset applied; -1 when the strip holds no frames or
        position is not finite. */
    int getKnobFrameIndex (float position) const noexcept;

    //==========================================================================
    /** The bubble body: bubbleFillColour at bubbleOpacity, outlined in
        bubbleOutlineColour, rounded by bubbleCornerSize; no arrow. Behind a
        value bubble's text the fill is opaque, so that nothing behind the
        bubble shows through its text. */
    void drawBubble (Graphics& g, BubbleComponent& bubble, const Point<float>& tip, const Rectangle<float>& body) override;

    /** With a trackImage: the track up to the thumb's centre (horizontal
        linear style). Without one: nothing. */
    void drawLinearSliderBackground (Graphics& g, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     Slider::SliderStyle style, Slider& slider) override;
    /** With a thumbImage: the thumb at the slider's position. Without one: nothing. */
    void drawLinearSliderThumb (Graphics& g, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                Slider::SliderStyle style, Slider& slider) override;
    /** 0: image thumbs need no room at the track's ends. */
    int getSliderThumbRadius (Slider& slider) override;
    /** The frame of the slider's position fitted into its area by placement;
        without frames, JUCE's V2 knob. */
    void drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, Slider& slider) override;
    /** A plain font of popupFontHeight. */
    Font getSliderPopupFont (Slider& slider) override;
    /** The typeface the desktop's default look gives font (its italic face for
        an italic font where that look has one); this look's own answer while
        it is the default itself. */
    Typeface::Ptr getTypefaceForFont (const Font& font) override;
    /** A ZEKSlider's popupPlacement; above for other sliders. */
    int getSliderPopupPlacement (Slider& slider) override;
    /** JUCE's V2 layout with this look's thumb radius. */
    Slider::SliderLayout getSliderLayout (Slider& slider) override;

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
    Point<int> getThumbSize (Slider& slider) const;
    float getThumbCentre (int x, int y, int width, int height, float sliderPos, Point<int> thumbSize,
                          Slider::SliderStyle style) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKLookAndFeel)
};
} // namespace juce
