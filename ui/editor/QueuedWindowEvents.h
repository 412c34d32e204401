// Window-system events that wait in the window system's client queue with
// nothing left on the connection to wake the host's run loop for them.
#pragma once

namespace ZEK
{
/**
    In a plug-in on Linux the host's run loop calls JUCE back when JUCE's X
    connection has something to read. JUCE also reads that connection between
    those calls: when it waits for a reply (the pointer position, which it asks
    for on its timers) and when it looks for the completion of a painted image.
    The events that have arrived by then move into Xlib's queue and nothing is
    left to read, so they wait there until the server sends JUCE something else:
    a pointer that comes to rest on a knob shows neither its hint nor its bubble,
    for a while or, in an idle editor, until it moves again.

    dispatch() hands such waiting events to JUCE as the host's run loop would.
    The editor calls it on every tick. Message thread.
*/
class QueuedWindowEvents
{
public:
    /** Dispatches the events waiting in the queue of JUCE's X connection, if
        any (no system call when none wait); does nothing without X. */
    static void dispatch();
};
} // namespace ZEK
