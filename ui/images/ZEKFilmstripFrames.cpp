/*
 * Keeps one filmstrip's layout and strips, and maps a frame index to its rectangle of rows.
 * setImages fetches the strips from the image loader and commits every field only after all its
 * checks pass. getFrame and decodeAhead both go through frameArea, which clamps the index, and
 * hand those rows to the shared strip, which decodes and caches them.
 */
#include "ui/images/ZEKFilmstripFrames.h"

#include "ui/images/ZEKImageLoader.h"

#include <iterator>

namespace juce
{
void ZEKFilmstripFrames::setImages (const String& imageName, const String& alternateImageName,
                                    int frameCount, const String& folder)
{
    auto* loader = ZEKImageLoader::getInstance();

    if (loader == nullptr || frameCount < 1)
        return;

    auto strip = loader->getStrip (imageName, folder);
    auto alternate = alternateImageName == imageName ? strip : loader->getStrip (alternateImageName, folder);

    if (strip == nullptr)
        return;

    const auto newFrameWidth = strip->getWidth();
    // Integer division: a 64x655 strip with 10 frames gives frames of 65 rows, and the last 5 rows
    // are never shown.
    const auto newFrameHeight = strip->getHeight() / frameCount;

    if (newFrameWidth < 1 || newFrameHeight < 1)
        return;

    if (alternate == nullptr)
        alternate = strip;

    image = strip;
    alternateImage = alternate;
    numFrames = frameCount;
    horizontal = false;
    frameWidth = newFrameWidth;
    frameHeight = newFrameHeight;
}

Rectangle<int> ZEKFilmstripFrames::frameArea (int index) const noexcept
{
    // Only valid when numFrames is at least 1, which both callers check first.
    index = jlimit (0, numFrames - 1, index);

    return horizontal ? Rectangle<int> (index * frameWidth, 0, frameWidth, frameHeight)
                      : Rectangle<int> (0, index * frameHeight, frameWidth, frameHeight);
}

Image ZEKFilmstripFrames::getFrame (int index, bool alternate) const
{
    const auto& source = alternate ? alternateImage : image;

    if (numFrames < 1 || source == nullptr)
        return {};

    return source->getArea (frameArea (index));
}

void ZEKFilmstripFrames::decodeAhead (std::initializer_list<int> indexes) const
{
    if (numFrames < 1 || image == nullptr)
        return;

    // The strip decodes the rows asked for last first.
    for (auto index = std::rbegin (indexes); index != std::rend (indexes); ++index)
    {
        const auto area = frameArea (*index);
        // A horizontal frame spans every row of the strip, so all of its rows are asked for.
        image->decodeAhead (horizontal ? Range<int> (0, image->getHeight())
                                       : Range<int> (area.getY(), area.getBottom()));
    }
}

void ZEKFilmstripFrames::clear()
{
    image = nullptr;
    alternateImage = nullptr;
    numFrames = 0;
    frameWidth = 0;
    frameHeight = 0;
    horizontal = false;
}
} // namespace juce
