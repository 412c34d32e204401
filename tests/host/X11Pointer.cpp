/*
 * Drives the X server's pointer and keyboard with XTEST fake events and lists the viewable windows
 * under the root. Every call except clickSeries uses one process-wide connection that display()
 * opens on first use and never closes; clickSeries opens and closes a connection of its own. Each
 * action ends with XSync, so the server has processed its events before the call returns. When no
 * display can be opened, every action does nothing and topLevelWindows returns an empty list.
 */
#include "X11Pointer.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace X11Pointer
{
namespace
{
// One connection of our own for the life of the process.
Display* display()
{
    // Initialised once on first call; if the open fails the null is kept and never retried.
    static Display* d = XOpenDisplay (nullptr);
    return d;
}

void tap (Display* d, KeySym symbol)
{
    // Press then release, with no XSync here: the caller syncs once after a whole sequence.
    const auto code = XKeysymToKeycode (d, symbol);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
}
} // namespace

bool isAvailable()
{
    int event = 0, error = 0, major = 0, minor = 0;
    // display() is tested first so the short-circuit keeps a null connection away from
    // XTestQueryExtension; the codes and version it reports are discarded.
    return display() != nullptr && XTestQueryExtension (display(), &event, &error, &major, &minor);
}

void moveTo (int x, int y)
{
    if (auto* d = display())
    {
        // Absolute motion on the default screen; CurrentTime lets the server stamp the event.
        XTestFakeMotionEvent (d, DefaultScreen (d), x, y, CurrentTime);
        XSync (d, False);
    }
}

void setButton (bool down)
{
    if (auto* d = display())
    {
        // Button 1 is the left button.
        XTestFakeButtonEvent (d, 1, down ? True : False, CurrentTime);
        XSync (d, False);
    }
}

void roll (int steps)
{
    if (auto* d = display())
    {
        // X reports each notch of the wheel as a press and release of button 4 (up) or 5 (down).
        const unsigned int button = steps > 0 ? 4 : 5;

        // Runs |steps| times; steps of 0 sends no event but still syncs.
        for (int i = 0; i < (steps > 0 ? steps : -steps); ++i)
        {
            XTestFakeButtonEvent (d, button, True, CurrentTime);
            XTestFakeButtonEvent (d, button, False, CurrentTime);
        }

        XSync (d, False);
    }
}

void clickSeries (int clicks, int downMs, int upMs)
{
    // Not display(): a separate connection lets a thread of its own click while the shared one is
    // used elsewhere.
    auto* d = XOpenDisplay (nullptr);

    if (d == nullptr)
        return;

    for (int i = 0; i < clicks; ++i)
    {
        // The up gap falls only between presses: 3 clicks with downMs 50 and upMs 100 take about
        // 3*50 + 2*100 = 350 ms.
        if (i > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (upMs));

        XTestFakeButtonEvent (d, 1, True, CurrentTime);
        // Syncing after each press and release makes the sleeps measure how long the server sees
        // the button held or up, not time spent in the output buffer.
        XSync (d, False);
        std::this_thread::sleep_for (std::chrono::milliseconds (downMs));
        XTestFakeButtonEvent (d, 1, False, CurrentTime);
        XSync (d, False);
    }

    XCloseDisplay (d);
}

void type (const char* text, bool pressReturn)
{
    auto* d = display();

    if (d == nullptr)
        return;

    // Latin-1 characters are their own key symbols.
    for (const char* c = text; *c != 0; ++c)
        tap (d, (KeySym) (unsigned char) *c);

    if (pressReturn)
        tap (d, XK_Return);

    XSync (d, False);
}

void pressKey (const char* keyName, bool withShift)
{
    auto* d = display();
    // An unknown name gives NoSymbol, and then nothing is sent.
    const auto symbol = XStringToKeysym (keyName);

    if (d == nullptr || symbol == NoSymbol)
        return;

    const auto shift = XKeysymToKeycode (d, XK_Shift_L);
    const auto code = XKeysymToKeycode (d, symbol);

    // Shift goes down before the key and up after it, so the key event arrives with Shift held.
    if (withShift)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);

    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);

    if (withShift)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);

    XSync (d, False);
}

void setKey (const char* keyName, bool down)
{
    auto* d = display();
    const auto symbol = XStringToKeysym (keyName);

    if (d == nullptr || symbol == NoSymbol)
        return;

    // No release follows: the key stays down until setKey is called with down false.
    XTestFakeKeyEvent (d, XKeysymToKeycode (d, symbol), down ? True : False, CurrentTime);
    XSync (d, False);
}

std::vector<ScreenWindow> topLevelWindows()
{
    std::vector<ScreenWindow> result;
    auto* d = display();

    if (d == nullptr)
        return result;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // A return of 0 means failure, and then children was not filled.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return result;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        // IsViewable keeps only mapped windows whose ancestors are mapped; x and y are relative to
        // the parent, here the root, so they are screen coordinates.
        if (XGetWindowAttributes (d, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            result.push_back ({ children[i], attributes.x, attributes.y, attributes.width, attributes.height });
    }

    // The list is allocated by Xlib and must be released with XFree.
    if (children != nullptr)
        XFree (children);

    return result;
}
} // namespace X11Pointer
