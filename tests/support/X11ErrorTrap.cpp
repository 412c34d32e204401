#include "X11ErrorTrap.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace X11ErrorTrap
{
namespace
{
std::atomic<int> errorCount { 0 };

int reportError (Display* display, XErrorEvent* event)
{
    // Without a window manager some property requests fail with BadAtom on
    // every window; the first few are shown, all are counted.
    if (++errorCount <= 3)
    {
        char text[256] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::fprintf (stderr, "X error ignored: %s (request %d.%d, resource 0x%lx)%s\n",
                      text, (int) event->request_code, (int) event->minor_code, event->resourceid,
                      errorCount == 3 ? "; further X errors are counted only" : "");
    }

    return 0;
}
} // namespace

void install()
{
    // JUCE opens the same libX11 at run time, so it shares this handler.
    XSetErrorHandler (reportError);
}

int getErrorCount()
{
    return errorCount.load();
}

bool provokeErrorForTest()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XMapWindow (display, (Window) 0x7fffff01);
    XSync (display, False);
    XCloseDisplay (display);
    return true;
}

bool isDisplayAvailable()
{
    static const bool available = []
    {
        const char* name = std::getenv ("DISPLAY");

        if (name == nullptr || *name == 0)
            return false;

        if (auto* display = XOpenDisplay (nullptr))
        {
            XCloseDisplay (display);
            return true;
        }

        return false;
    }();

    return available;
}
} // namespace X11ErrorTrap
