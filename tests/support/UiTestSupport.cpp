/*
 * Builds test images, registers them with the image loader, reads drawn pixels back, makes mouse
 * events, finds alert windows, and drives a component placed on the desktop. Strip frames are
 * coloured by frameColour so that frameIndexOf can tell which frame was drawn. makeStripRuns and
 * registerPng turn images into encoded bytes, which registerBytes copies into storage that lives
 * as long as the process before it passes a pointer to the loader. DesktopWindow sends mouse input
 * through the component's peer with strictly increasing timestamps.
 */
#include "UiTestSupport.h"

#include "FakeClock.h"
#include "X11ErrorTrap.h"
#include "framework/PostedMessages.h"
#include "ui/images/ZEKImageLoader.h"

#include <cstdlib>
#include <deque>
#include <vector>

namespace UiTest
{
bool isDisplayAvailable()
{
    return X11ErrorTrap::isDisplayAvailable();
}

bool isDisplayRequired()
{
    const char* value = std::getenv ("ZIRNA_REQUIRE_DISPLAY");
    return value != nullptr && juce::String (value) == "1";
}

juce::Colour frameColour (int index)
{
    // Red carries the index; green 40 and blue 200 mark a frame colour. Index 7 gives opaque (7,
    // 40, 200). Only 0..255 pass the uint8 cast unchanged.
    return juce::Colour ((juce::uint8) index, (juce::uint8) 40, (juce::uint8) 200);
}

int frameIndexOf (juce::Colour colour)
{
    // A pixel that is not opaque, or whose green and blue differ from the marker, belongs to no
    // frame (a blended edge or the background). A match returns red, so (7, 40, 200) gives 7.
    if (colour.getAlpha() != 255 || colour.getGreen() != 40 || colour.getBlue() != 200)
        return -1;

    return colour.getRed();
}

juce::Image makeStrip (int frameWidth, int frameHeight, int numFrames, int extraRows)
{
    // The image starts cleared to transparent, so the extraRows padding stays transparent. For
    // example 16 by 10 with 4 frames and 2 extra rows gives 16 by 42, with frame i on rows 10i to
    // 10i+9.
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames + extraRows, true);
    juce::Graphics g (strip);

    for (int i = 0; i < numFrames; ++i)
    {
        g.setColour (frameColour (i));
        g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

juce::MemoryBlock makeStripRuns (int frameWidth, int frameHeight, int numFrames, int framesPerRun)
{
    const auto strip = makeStrip (frameWidth, frameHeight, numFrames);
    juce::MemoryBlock runs;

    // The PNGs are appended with no separator or length. With numFrames 5 and framesPerRun 2, runs
    // start at frames 0, 2 and 4 and hold 2, 2 and 1 frames.
    for (int first = 0; first < numFrames; first += framesPerRun)
    {
        const auto rows = juce::jmin (framesPerRun, numFrames - first) * frameHeight;
        juce::MemoryOutputStream png;
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (
            strip.getClippedImage ({ 0, first * frameHeight, frameWidth, rows }).createCopy(), png));
        runs.append (png.getData(), png.getDataSize());
    }

    return runs;
}

juce::Image makeImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::String uniqueName (const juce::String& stem)
{
    // Numbers start at 1 and grow with each call: stem "knob" gives knob_1_RES, then knob_2_RES.
    static int counter = 0;
    return stem + "_" + juce::String (++counter) + "_RES";
}

namespace
{
// Never freed while the process runs: registered data must stay where it is.
// Plain std containers, so JUCE's leak detector does not count them.
const std::vector<char>& keep (const void* data, size_t size)
{
    // A deque leaves earlier elements in place as new ones are added, so every reference returned
    // here, and the data it points to, stays valid.
    static auto* store = new std::deque<std::vector<char>>();
    const auto* bytes = static_cast<const char*> (data);
    store->emplace_back (bytes, bytes + size);
    return store->back();
}
} // namespace

void registerPng (const juce::String& name, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat png;
    const auto written = png.writeImageToStream (image, out);
    EXPECT_TRUE (written);
    registerBytes (name, out.getMemoryBlock());
}

void registerBytes (const juce::String& name, const juce::MemoryBlock& bytes)
{
    // The loader gets a pointer into the kept copy, not into bytes, which the caller may free on
    // return.
    const auto& kept = keep (bytes.getData(), bytes.getSize());
    juce::ZEKImageLoader::getInstance()->addImage (name, kept.data(), (int) kept.size());
}

juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

juce::Colour centreColour (const juce::Image& image)
{
    // Integer halves pick the centre pixel: a 5 by 4 image gives pixel (2, 2).
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}

bool isBlank (const juce::Image& image)
{
    if (image.isNull())
        return true;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

bool hasWhiteIn (const juce::Image& image, juce::Rectangle<int> area)
{
    // Parts of area outside the image are dropped; an area wholly outside it leaves no pixels, so
    // the result is false.
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto p = image.getPixelAt (x, y);
                p.getAlpha() > 240 && p.getRed() > 230 && p.getGreen() > 230 && p.getBlue() > 230)
                return true;

    return false;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Checking the sizes first also keeps the loops from reading b outside its bounds.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false };
}

bool passDoubleClickInterval (FakeClock& clock, const std::function<bool()>& done)
{
    // The fake clock jumps one double-click timeout at once. The wait that follows uses real time:
    // the loop runs in 5 ms slices and gives up after about 2000 ms.
    clock.advance ((double) juce::MouseEvent::getDoubleClickTimeout());
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        runMessageLoopFor (5);
    }

    return true;
}

//==============================================================================
namespace
{
// The last alert window in drawing order inside component, itself included.
juce::AlertWindow* lastAlertIn (juce::Component& component)
{
    // Children are visited from last to first and depth first, so an alert drawn last is found
    // before its parent is tested. Only a showing alert counts.
    for (int i = component.getNumChildComponents(); --i >= 0;)
        if (auto* found = lastAlertIn (*component.getChildComponent (i)))
            return found;

    auto* alert = dynamic_cast<juce::AlertWindow*> (&component);
    return alert != nullptr && alert->isShowing() ? alert : nullptr;
}
} // namespace

juce::AlertWindow* newestAlert()
{
    auto& desktop = juce::Desktop::getInstance();

    // Desktop components are scanned from the highest index down, and the first one that holds a
    // showing alert decides the result.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* found = lastAlertIn (*desktop.getComponent (i)))
            return found;

    return nullptr;
}

DesktopWindow::DesktopWindow (juce::Component& c)
    : content (c)
{
    content.addToDesktop (0);
    content.setVisible (true);
}

DesktopWindow::~DesktopWindow()
{
    content.removeFromDesktop();
}

void DesktopWindow::moveMouseTo (juce::Point<float> position)
{
    send (position, juce::ModifierKeys());
}

void DesktopWindow::clickAt (juce::Point<float> position)
{
    // A press followed by a release at the same position, each sent as its own peer event.
    send (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send (position, juce::ModifierKeys());
}

void DesktopWindow::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    auto* peer = content.getPeer();
    ASSERT_NE (peer, nullptr);
    // Each call gets a later timestamp than the one before. Two sends within the same millisecond
    // get t and t+1.
    time = juce::jmax (time + 1, juce::Time::currentTimeMillis());
    // The real pointer goes there too: JUCE reads it back for isMouseOver()
    // and the like.
    juce::Desktop::setMousePosition (content.localPointToGlobal (position).roundToInt());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}
} // namespace UiTest
