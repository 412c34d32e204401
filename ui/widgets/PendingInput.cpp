// JUCE's X11 window system (its display connection and its table of Xlib
// functions) is declared only with the X headers.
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
} // namespace

void PendingInput::handleNow()
{
    if (auto* h = handler.load())
    {
        h();
        return;
    }

   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    // The callback JUCE registered for its connection: it reads whatever has
    // arrived and handles every queued event, then returns.
    if (display != nullptr)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
   #endif
}

void PendingInput::setHandler (Handler newHandler) noexcept
{
    handler.store (newHandler);
}
} // namespace ZEK
