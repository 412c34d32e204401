// The test programs' X error handler, and whether an X display can be reached.
// Kept apart from JUCE's headers: Xlib's macros clash with JUCE's names.
#pragma once

namespace X11ErrorTrap
{
/** Replaces Xlib's default error handler (which ends the process) with one
    that reports the error on stderr and counts it. Call before any window exists. */
void install();

/** X errors seen so far. */
int getErrorCount();

/** Sends the display a request that it refuses (maps a window that does not
    exist) and waits for the answer; true when the display could be reached. */
bool provokeErrorForTest();

/** True when DISPLAY names an X server that accepts a connection (checked once). */
bool isDisplayAvailable();
} // namespace X11ErrorTrap
