// Input the window system has delivered to the process but the message thread
// has not handled yet.
//
// In a plug-in on Linux the host's run loop calls JUCE back when JUCE's X
// connection has something to read. JUCE also reads that connection between
// those calls: when it waits for a reply (the pointer position, which it asks
// for on its timers) and when it looks for the completion of a painted image.
// Events that have arrived by then move into Xlib's own queue and nothing is
// left to read, so they wait there until the server sends JUCE something else.
// A pointer that comes to rest on a knob then shows neither its hint nor its
// bubble (in an idle editor until it moves again), and while the thread is busy
// drawing animation frames a second press of a double-click may not have
// reached any component when a single click's wait runs out.
#pragma once

namespace ZEK
{
/**
    Hands events that have arrived from the window system to JUCE's own handler,
    as the host's run loop would when it gets to them: on X11 the callback JUCE
    registered for its display connection, which reads the connection and sends
    each event to its window. Any component may receive mouse or keyboard events
    during the calls. Both do nothing without a window system. Message thread.
*/
class PendingInput
{
public:
    using Handler = void (*)();

    /** Handles every event that has arrived, read or not; returns once none is
        left. Tests install a handler of their own in its place (setHandler). */
    static void handleNow();

    /** Handles the events already waiting in Xlib's queue, if any (no system call
        when none wait). The editor calls it on every tick. */
    static void handleQueued();

    /** Replaces handleNow's handler; nullptr goes back to the window system's. */
    static void setHandler (Handler newHandler) noexcept;
};
} // namespace ZEK
