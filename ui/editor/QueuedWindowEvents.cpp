// This source reads JUCE's X window system (whose headers JUCE includes when
// asked to, below) and calls its event loop's callback for a file descriptor
// (an internal of JUCE's, used the way JUCE's own VST3 wrapper uses it). It is
// compiled without the precompiled JUCE headers, which are read without X's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/editor/QueuedWindowEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace ZEK
{
void QueuedWindowEvents::dispatch()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    int waiting = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        waiting = x11.xEventsQueued (display, QueuedAlready);   // the queue only: no system call
    }

    // What the host's run loop calls when the connection has something to read:
    // it reads and dispatches every event, those in the queue first.
    if (waiting > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x11.xConnectionNumber (display));
#endif
}
} // namespace ZEK
