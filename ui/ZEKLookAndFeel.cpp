/*
 * Loads one filmstrip from the registered images and maps a normalised value to a frame index,
 * then draws that frame stretched into the given size. The static size getters read the strip of
 * whichever look a component resolves to.
 */
#include "ZEKLookAndFeel.h"

#include <cmath>

namespace juce
{
ZEKLookAndFeel::ZEKLookAndFeel (const String& imageName, int frameCount)
{
    // An empty folder restricts the lookup to registered images, and the strip doubles as its own
    // alternate.
    frames.setImages (imageName, imageName, frameCount, {});
    setColour (TooltipWindow::textColourId, Colour (0xffffffff));
}

ZEKLookAndFeel::~ZEKLookAndFeel() = default;

int ZEKLookAndFeel::getFilmstripFrameIndex (float value) const noexcept
{
    if (frames.numFrames < 1 || ! std::isfinite (value))
        return -1;

    const auto lastIndex = frames.numFrames - 1;
    // Limited first so that the truncation below is defined for any value.
    const auto f = (int64) jlimit (-1.0e9f, 1.0e9f, (float) lastIndex * value);
    // The product is truncated and then offset. For example, with 10 frames and value 0.5,
    // 9*0.5=4.5 gives 4, and a frameOffset of 2 gives 6. An offset below 1 is ignored.
    const auto index = frameOffset < 1 ? f : jmin ((int64) frameOffset + f, (int64) lastIndex);

    // Out-of-range values are clamped: with 10 frames, value 1.2 gives 10, which becomes 9.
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
    {
        // A copy: the frame shares its pixels with the cached strip.
        frame = frame.createCopy();
        frame.desaturate();
    }

    g.drawImage (frame, Rectangle<int> (width, height).toFloat(), RectanglePlacement::stretchToFit);
}

int ZEKLookAndFeel::getFilmstripFrameWidth (Component& component)
{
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
