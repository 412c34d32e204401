#include "ui/images/ZEKFilmstrip.h"

#include <cmath>

namespace juce
{
ZEKFilmstrip::ZEKFilmstrip (const String& imageName, int frameCount)
{
    frames.setImages (imageName, imageName, frameCount, {});
    setValue (0.0f);
}

ZEKFilmstrip::~ZEKFilmstrip() = default;

void ZEKFilmstrip::setValue (float x)
{
    if (! std::isfinite (x))
        return;

    // The raw input is compared, not the stored value: an inverted strip
    // stores 1 - x, which a later x would otherwise be compared against.
    if (x == lastInput && inverted == lastInputInverted)
        return;

    lastInput = x;
    lastInputInverted = inverted;
    const auto previousValue = value;
    value = inverted ? (float) (1.0 - (double) x) : x;

    if (frames.numFrames < 1)
        return;

    const auto lastIndex = (float) (frames.numFrames - 1);
    const auto indexOf = [lastIndex] (float v) { return (int) jlimit (0.0f, lastIndex, lastIndex * v); };
    const auto index = indexOf (value);

    if (index != currentFrame)
    {
        // The frame is decoded when it is painted. While the widget is on
        // screen it is decoded ahead meanwhile, and so are the frames of the
        // next two values if the value keeps moving as it moved last.
        if (isShowing())
        {
            const auto move = currentFrame < 0 ? 0.0f : value - previousValue;
            frames.decodeAhead ({ index, indexOf (value + move), indexOf (value + 2.0f * move) });
        }

        currentFrame = index;
        currentFrameImage = {};
        dirty = true;
    }
}

void ZEKFilmstrip::paint (Graphics& g)
{
    if (currentFrameImage.isNull() && currentFrame >= 0)
        currentFrameImage = frames.getFrame (currentFrame, false);

    if (currentFrameImage.isNull())
        return;

    auto frame = currentFrameImage;

    if (! coloured)
    {
        // A copy: the frame shares its pixels with the strip's cache.
        frame = currentFrameImage.createCopy();
        frame.desaturate();
    }

    g.drawImage (frame, getLocalBounds().toFloat(), RectanglePlacement::stretchToFit);
}

void ZEKFilmstrip::timerCallback()
{
    if (animating)
    {
        auto x = value + 0.03f;

        if (x > 1.0f)
            x = 0.0f;

        setValue (x);
        repaint();
    }
    else if (dirty)
    {
        repaint();
        dirty = false;
    }
}
} // namespace juce
