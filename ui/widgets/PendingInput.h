// Input the window system has delivered to the process but the message thread
// has not handled yet. While the thread is busy (drawing animation frames, say),
// a press made some time ago may not have reached any component, and on X11 JUCE
// can leave events it has already read in the connection's queue until more
// data arrives on it.
#pragma once

namespace ZEK
{
/**
    Hands every event that has arrived from the window system to JUCE's own
    handler at once, as the run loop would when it gets to it: on X11 the
    handler of JUCE's display connection, which reads the connection and sends
    each event to its window. Any component may receive mouse or keyboard events
    during the call. Does nothing without a window system. Tests install a
    handler of their own in its place. Message thread.
*/
class PendingInput
{
public:
    using Handler = void (*)();

    /** Handles the events waiting; returns once none is left. */
    static void handleNow();

    /** Replaces the handler; nullptr goes back to the window system's. */
    static void setHandler (Handler newHandler) noexcept;
};
} // namespace ZEK
