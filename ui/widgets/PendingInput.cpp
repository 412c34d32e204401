// This source reads JUCE's X window system (its display connection and its table
// of Xlib functions, declared only with the X headers, which JUCE includes when
// asked to below) and calls its event loop's callback for a file descriptor (an
// internal of JUCE's, used the way JUCE's own VST3 wrapper uses it). It is
// compiled without the precompiled JUCE headers, which are read without X's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/widgets/PendingInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

#include <atomic>

namespace ZEK
{
namespace
{
std::atomic<PendingInput::Handler> handler { nullptr };

#if JUCE_LINUX || JUCE_BSD
::Display* jucesDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

/** What the host's run loop calls when the connection has something to read: it
    reads and dispatches every event, those already in the queue first. */
void handleConnection (::Display* display)
{
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
}
#endif
} // namespace

void PendingInput::handleNow()
{
    if (auto* h = handler.load())
    {
        h();
        return;
    }

   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = jucesDisplay())
        handleConnection (display);
   #endif
}

void PendingInput::handleQueued()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = jucesDisplay();

    if (display == nullptr)
        return;

    int waiting = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        waiting = juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
    }

    if (waiting > 0)
        handleConnection (display);
   #endif
}

void PendingInput::setHandler (Handler newHandler) noexcept
{
    handler.store (newHandler);
}
} // namespace ZEK
