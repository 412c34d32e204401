// The X pointer and keyboard driven as a user drives them, through the XTEST
// extension: the server moves its real pointer, presses its real buttons and
// keys, and delivers the events to whatever window lies under the pointer or
// has the keyboard focus (a plug-in's embedded editor, a popup menu). Also
// lists the windows on the screen. Kept apart from JUCE's headers: Xlib's
// macros clash with JUCE's names.
#pragma once

#include <vector>

namespace X11Pointer
{
/** A window that is shown on the screen, in screen pixels. */
struct ScreenWindow
{
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

/** True when the display offers the XTEST extension (connects once). */
bool isAvailable();

/** Moves the pointer to (x, y) on the screen. */
void moveTo (int x, int y);
/** Presses or releases the left button where the pointer is. */
void setButton (bool down);

/** Rolls the wheel where the pointer is: steps notches up (away from the user),
    or down when steps is negative. */
void roll (int steps);

/** Presses and releases the key of each character of text in turn (lower-case
    letters, digits and spaces), then Return when pressReturn is set. */
void type (const char* text, bool pressReturn);

/** Presses and releases one key, named as X names its key symbol ("Escape",
    "Tab", "Return"), with Shift held when withShift is set. */
void pressKey (const char* keyName, bool withShift = false);

/** Presses (down) or releases one key, named as for pressKey, so that a test can
    hold it while the program handles the press. */
void setKey (const char* keyName, bool down);

/** Clicks the left button clicks times where the pointer is: held downMs each
    time, released for upMs between two presses. On an X connection of its own,
    so a thread of its own can click while the message thread is busy. */
void clickSeries (int clicks, int downMs, int upMs);

/** The viewable windows directly below the root window, bottom to top. */
std::vector<ScreenWindow> topLevelWindows();
} // namespace X11Pointer
