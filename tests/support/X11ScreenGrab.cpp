/*
 * Reads a rectangle of the root window's pixels through one X connection that is opened on first
 * use, and returns them row by row with only the low 24 bits of each pixel kept. An unreachable
 * display, a width or height of zero or less, or an area that reaches off the screen gives an
 * empty vector.
 */
#include "X11ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace X11ScreenGrab
{
namespace
{
// One connection of our own for the life of the process.
Display* display()
{
    static Display* d = XOpenDisplay (nullptr);
    return d;
}
} // namespace

std::vector<std::uint32_t> grab (int x, int y, int width, int height)
{
    auto* d = display();

    if (d == nullptr || width <= 0 || height <= 0)
        return {};

    const auto root = DefaultRootWindow (d);
    XWindowAttributes screen {};
    XGetWindowAttributes (d, root, &screen);

    if (x < 0 || y < 0 || x + width > screen.width || y + height > screen.height)
        return {};

    // Waits until the server has handled every request sent on this connection before the image is
    // read.
    XSync (d, False);
    auto* image = XGetImage (d, root, x, y, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve ((size_t) width * (size_t) height);

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back ((std::uint32_t) XGetPixel (image, column, row) & 0xffffffu);

    XDestroyImage (image);
    return pixels;
}
} // namespace X11ScreenGrab
