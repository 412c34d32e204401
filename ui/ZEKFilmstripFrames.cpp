/*
 * Loads a vertically stacked filmstrip and its alternate strip through the image loader, and
 * serves single frames as clipped sub-images of them. Before a successful setImages, or after
 * clear, getFrame returns null images.
 */
#include "ZEKFilmstripFrames.h"

#include "ZEKImageLoader.h"

namespace juce
{
void ZEKFilmstripFrames::setImages (const String& imageName, const String& alternateImageName,
                                    int frameCount, const String& folder)
{
    auto* loader = ZEKImageLoader::getInstance();

    if (loader == nullptr || frameCount < 1)
        return;

    auto strip = loader->getImage (imageName, folder);
    auto alternate = loader->getImage (alternateImageName, folder);

    if (strip.isNull())
        return;

    const auto newFrameWidth = strip.getWidth();
    // Integer division: a 64x645 strip with 10 frames gives 64-pixel frames, and the last 5 rows
    // go unused.
    const auto newFrameHeight = strip.getHeight() / frameCount;

    if (newFrameWidth < 1 || newFrameHeight < 1)
        return;

    if (alternate.isNull())
        alternate = strip;

    // Fields change only after every check has passed, so a failed load leaves the previous strip
    // intact.
    image = strip;
    alternateImage = alternate;
    numFrames = frameCount;
    horizontal = false;
    frameWidth = newFrameWidth;
    frameHeight = newFrameHeight;
}

Image ZEKFilmstripFrames::getFrame (int index, bool alternate) const
{
    const auto& source = alternate ? alternateImage : image;

    if (numFrames < 1 || source.isNull())
        return {};

    // Out-of-range indices are clamped, so index 12 of 10 frames gives frame 9.
    index = jlimit (0, numFrames - 1, index);

    const auto area = horizontal ? Rectangle<int> (index * frameWidth, 0, frameWidth, frameHeight)
                                 : Rectangle<int> (0, index * frameHeight, frameWidth, frameHeight);

    return source.getClippedImage (area);
}

void ZEKFilmstripFrames::clear()
{
    image = {};
    alternateImage = {};
    numFrames = 0;
    frameWidth = 0;
    frameHeight = 0;
    horizontal = false;
}
} // namespace juce
