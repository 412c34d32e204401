// What the X server shows on the screen, read back pixel by pixel: a window's
// picture as a person would see it, whatever the program thinks it painted.
// Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
#pragma once

#include <cstdint>
#include <vector>

namespace X11ScreenGrab
{
/** The screen's pixels (0xRRGGBB, row by row) in the given area; empty when the
    display cannot be reached or the area is not on the screen. */
std::vector<std::uint32_t> grab (int x, int y, int width, int height);
} // namespace X11ScreenGrab
