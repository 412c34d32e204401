/*
 * Draws the framework's sliders and bubbles from images. Rotary knobs pick one frame of the
 * filmstrip in frames, and linear sliders draw a track image up to the thumb and a thumb image at
 * its centre. Value bubbles get a flat fill with an opaque patch behind their text. A frame index
 * comes from truncating a position scaled by the last index, then shifting it by frameOffset and
 * clamping. Rotary drawing also asks frames to decode the frames a turning or hovered knob will
 * need next, and typefaces come from the desktop's default look.
 */
#include "ui/widgets/ZEKLookAndFeel.h"

#include "ui/widgets/ValueBubble.h"
#include "ui/widgets/ZEKSlider.h"

#include <cmath>

namespace juce
{
namespace
{
// Frame positions are limited first, so that the truncation is defined for any value.
int64 truncatedFramePosition (int lastIndex, float proportion) noexcept
{
    // Example: 64 frames at 0.5 give 63 × 0.5 = 31.5, truncated to 31; the ±1e9 limit keeps the
    // float-to-integer cast in range.
    return (int64) jlimit (-1.0e9f, 1.0e9f, (float) lastIndex * proportion);
}

// A grey copy of frame (frames share their pixels with the cached strip).
Image desaturated (const Image& frame)
{
    auto copy = frame.createCopy();
    copy.desaturate();
    return copy;
}
} // namespace

ZEKLookAndFeel::ZEKLookAndFeel (const String& imageName, int frameCount)
{
    frames.setImages (imageName, imageName, frameCount, {});
    // ValueBubble::paintContent reads this colour through its owner, so bubble text is white.
    setColour (TooltipWindow::textColourId, Colour (0xffffffff));
}

ZEKLookAndFeel::~ZEKLookAndFeel() = default;

int ZEKLookAndFeel::getFilmstripFrameIndex (float value) const noexcept
{
    // -1 means nothing to draw, and drawFilmstripFrame returns on it.
    if (frames.numFrames < 1 || ! std::isfinite (value))
        return -1;

    const auto lastIndex = frames.numFrames - 1;
    const auto f = truncatedFramePosition (lastIndex, value);
    // A frameOffset below 1 is ignored here, and a larger one is capped at the last frame.
    // Example: 10 frames, offset 3, value 0.5: 9 × 0.5 = 4.5 truncates to 4, plus 3 gives frame 7.
    const auto index = frameOffset < 1 ? f : jmin ((int64) frameOffset + f, (int64) lastIndex);

    // A value below 0 gives a negative position, clamped to frame 0.
    return (int) jlimit ((int64) 0, (int64) lastIndex, index);
}

void ZEKLookAndFeel::drawFilmstripFrame (Graphics& g, float value, int width, int height, float opacity, bool desaturate)
{
    const auto index = getFilmstripFrameIndex (value);

    if (index < 0 || ! std::isfinite (opacity))
        return;

    auto frame = frames.getFrame (index, false);

    if (frame.isNull())
        return;

    if (opacity != 1.0f)
        g.setOpacity (opacity);

    if (desaturate)
        frame = desaturated (frame);

    // The frame is stretched to width × height without keeping its proportions.
    g.drawImage (frame, Rectangle<int> (width, height).toFloat(), RectanglePlacement::stretchToFit);
}

int ZEKLookAndFeel::getKnobFrameIndex (float position) const noexcept
{
    if (frames.numFrames < 1 || ! std::isfinite (position))
        return -1;

    const auto lastIndex = frames.numFrames - 1;
    const auto f = truncatedFramePosition (lastIndex, inverted ? 1.0f - position : position);
    // Unlike getFilmstripFrameIndex, any non-zero offset applies here, negative ones too. Example:
    // 10 frames, inverted, position 0.25: 1 − 0.25 = 0.75, and 9 × 0.75 = 6.75 truncates to frame
    // 6.
    const auto index = frameOffset != 0 ? (int64) frameOffset + f : f;

    return (int) jlimit ((int64) 0, (int64) lastIndex, index);
}

//==============================================================================
void ZEKLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    if (frames.numFrames < 1)
    {
        // Without a filmstrip the knob is drawn in the V2 way.
        LookAndFeel_V2::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    const auto index = getKnobFrameIndex (sliderPos);

    if (index < 0)
        return;

    auto frame = frames.getFrame (index, slider.isMouseOverOrDragging());

    // Frames decoded ahead: those of the next two positions of a turning knob
    // if it keeps turning as it turned since it was last drawn (the position
    // is kept with the knob: a look draws many knobs), both neighbours of a
    // knob at rest under the mouse, where a drag is likely to go.
    if (slider.isShowing())
    {
        static const Identifier drawnPosition ("zekDrawnPosition");
        auto& properties = slider.getProperties();
        // A knob drawn for the first time gets its own position as the previous one, so its move
        // is 0.
        const auto previous = (float) (double) properties.getWithDefault (drawnPosition, (double) sliderPos);
        const auto move = sliderPos - previous;

        // Example: drawn at 0.40 and now at 0.42, the move is 0.02, so the frames for 0.44 and
        // 0.46 are decoded.
        if (move != 0.0f)
            frames.decodeAhead ({ getKnobFrameIndex (sliderPos + move), getKnobFrameIndex (sliderPos + 2.0f * move) });
        else if (slider.isMouseOverOrDragging())
            frames.decodeAhead ({ index + 1, index - 1 });

        // Stored on every draw, so the next move is measured from this one.
        properties.set (drawnPosition, (double) sliderPos);
    }

    // Checked after the decode-ahead, so a frame that isn't ready yet still gets its neighbours
    // requested.
    if (frame.isNull())
        return;

    // Only a ZEKSlider with drawDesaturated is greyed.
    if (auto* zekSlider = dynamic_cast<ZEKSlider*> (&slider); zekSlider != nullptr && zekSlider->drawDesaturated)
        frame = desaturated (frame);

    g.drawImage (frame, Rectangle<int> (x, y, width, height).toFloat(), placement);
}

void ZEKLookAndFeel::drawBubble (Graphics& g, BubbleComponent& bubble, const Point<float>&, const Rectangle<float>& body)
{
    g.setColour (bubbleFillColour);
    g.setOpacity (bubbleOpacity);

    // Inset 0.1 on each side, with a size below 0 raised to 0.
    const Rectangle<float> inner (body.getX() + 0.1f, body.getY() + 0.1f,
                                  jmax (0.0f, body.getWidth() - 0.2f), jmax (0.0f, body.getHeight() - 0.2f));

    if (bubbleCornerSize > 0)
        g.fillRoundedRectangle (inner, (float) bubbleCornerSize);
    else
        g.fillRect (inner);

    if (auto* valueBubble = dynamic_cast<ZEK::ValueBubble*> (&bubble))
    {
        // A little larger than the text's area, so that its rounded corners lie outside it.
        g.setColour (bubbleFillColour.withAlpha (1.0f));
        // Example: a 40×16 text area gives a 44×18 patch with 3-pixel corners.
        g.fillRoundedRectangle (valueBubble->getTextArea().toFloat().expanded (2.0f, 1.0f), 3.0f);
    }

    // Setting the colour brings the opacity back to the colour's own alpha.
    g.setColour (bubbleOutlineColour);

    // The negated test makes a NaN thickness draw no outline too.
    if (! (bubbleLineThickness > 0.0f))
        return;

    if (bubbleCornerSize > 0)
        g.drawRoundedRectangle (body, (float) bubbleCornerSize, bubbleLineThickness);
    else
        g.drawRect (body, bubbleLineThickness);
}

Font ZEKLookAndFeel::getSliderPopupFont (Slider&)
{
    // The same plain font of popupFontHeight for every slider.
    return Font (popupFontHeight, Font::plain);
}

Typeface::Ptr ZEKLookAndFeel::getTypefaceForFont (const Font& font)
{
    // Text is looked up through the default look whatever component draws it;
    // asked directly, a strip's look answers the same.
    auto& desktopLook = LookAndFeel::getDefaultLookAndFeel();

    // Forwarding only when this look isn't the default keeps it from calling itself without end.
    if (&desktopLook != this)
        return desktopLook.getTypefaceForFont (font);

    return LookAndFeel_V3::getTypefaceForFont (font);
}

int ZEKLookAndFeel::getSliderPopupPlacement (Slider& slider)
{
    if (auto* zekSlider = dynamic_cast<ZEKSlider*> (&slider))
        return zekSlider->popupPlacement;

    // Sliders of other types get their bubble above.
    return BubbleComponent::above;
}

int ZEKLookAndFeel::getSliderThumbRadius (Slider&)
{
    return 0;
}

Slider::SliderLayout ZEKLookAndFeel::getSliderLayout (Slider& slider)
{
    // V2's rules; they inset the slider area by getSliderThumbRadius, 0 here.
    return LookAndFeel_V2::getSliderLayout (slider);
}

//==============================================================================
Point<int> ZEKLookAndFeel::getThumbSize (Slider& slider) const
{
    // A size is used only when both thumbWidth and thumbHeight are set; -1 in either gives the
    // thumb image's size.
    if (auto* zekSlider = dynamic_cast<ZEKSlider*> (&slider))
        if (zekSlider->thumbWidth != -1 && zekSlider->thumbHeight != -1)
            return { zekSlider->thumbWidth, zekSlider->thumbHeight };

    return { thumbImage.getWidth(), thumbImage.getHeight() };
}

float ZEKLookAndFeel::getThumbCentre (int x, int y, int width, int height, float sliderPos, Point<int> thumbSize,
                                      Slider::SliderStyle style) const
{
    if (style == Slider::LinearVertical)
    {
        // From the bottom (the minimum) to the top.
        const auto halfHeight = thumbSize.y / 2;
        // Example: y 0, height 100, a 20-pixel thumb and trackMargin 5 give a bottom of 85 and a
        // top of 15; sliderPos 50 gives t 0.5 and a centre of 50.
        const auto bottom = (float) (y + height - halfHeight - trackMargin);
        const auto top = (float) (y + halfHeight + trackMargin);
        const auto t = height > 0 ? ((float) (y + height) - sliderPos) / (float) height : 0.0f;
        return bottom + t * (top - bottom);
    }

    // From the left end (the minimum) to the right end.
    const auto halfWidth = thumbSize.x / 2;
    const auto left = (float) (x + halfWidth + trackMargin);
    const auto right = (float) (x + width - halfWidth - trackMargin);
    // sliderPos, a pixel position across the area, is mapped into the narrower span inset by half
    // the thumb and trackMargin.
    const auto t = width > 0 ? (sliderPos - (float) x) / (float) width : 0.0f;
    return left + t * (right - left);
}

void ZEKLookAndFeel::drawLinearSliderBackground (Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float, float,
                                                 Slider::SliderStyle style, Slider& slider)
{
    const auto sliderWidth = slider.getWidth();
    const auto sliderHeight = slider.getHeight();

    if (trackImage.isNull() || sliderWidth < 1 || sliderHeight < 1 || ! std::isfinite (sliderPos))
        return;

    // Rescaled to the whole slider, not to the x, y, width and height area.
    const auto track = trackImage.rescaled (sliderWidth, sliderHeight);

    if (style != Slider::LinearHorizontal)
    {
        // Sliders that aren't horizontal show the full track.
        g.drawImageAt (track, 0, 0);
        return;
    }

    // The track shows up to the thumb's centre.
    const auto centre = getThumbCentre (x, y, width, height, sliderPos, getThumbSize (slider), style);
    // Example: a centre of 73.6 in a 120-pixel slider shows the first 73 columns of the track.
    const auto shown = jlimit (0, sliderWidth, (int) jlimit (0.0f, (float) sliderWidth, centre));

    if (shown > 0)
        g.drawImage (track, 0, 0, shown, sliderHeight, 0, 0, shown, sliderHeight);
}

void ZEKLookAndFeel::drawLinearSliderThumb (Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float, float,
                                            Slider::SliderStyle style, Slider& slider)
{
    if (thumbImage.isNull() || ! std::isfinite (sliderPos))
        return;

    if (style != Slider::LinearHorizontal && style != Slider::LinearVertical)
        return;

    const auto size = getThumbSize (slider);
    const auto centre = getThumbCentre (x, y, width, height, sliderPos, size, style);
    // Limited before the cast so that any centre converts to a defined integer.
    const auto along = (int) jlimit (-1.0e6f, 1.0e6f, centre);

    if (style == Slider::LinearHorizontal)
        g.drawImage (thumbImage, along - size.x / 2, y + thumbOffset, size.x, size.y,
                     0, 0, thumbImage.getWidth(), thumbImage.getHeight());
    else
        g.drawImage (thumbImage, x + (width - size.x) / 2 + thumbOffset, along - size.y / 2, size.x, size.y,
                     0, 0, thumbImage.getWidth(), thumbImage.getHeight());
}

//==============================================================================
int ZEKLookAndFeel::getFilmstripFrameWidth (Component& component)
{
    // 0 when the component's look isn't a ZEKLookAndFeel.
    if (auto* look = dynamic_cast<ZEKLookAndFeel*> (&component.getLookAndFeel()))
        return look->frames.frameWidth;

    return 0;
}

int ZEKLookAndFeel::getFilmstripFrameHeight (Component& component)
{
    if (auto* look = dynamic_cast<ZEKLookAndFeel*> (&component.getLookAndFeel()))
        return look->frames.frameHeight;

    return 0;
}
} // namespace juce
