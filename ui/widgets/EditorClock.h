// The millisecond clock of the editor: its hover bubbles space themselves by it, and
// a click on the preset name waits by it for a possible second click.
#pragma once

namespace ZEK
{
/**
    JUCE's high-resolution millisecond counter, or a source installed in its
    place (tests install a clock they move by hand). Message thread.
*/
class EditorClock
{
public:
    using Source = double (*)();

    /** Milliseconds from the current source. */
    static double getMillisecondCounterHiRes();

    /** Replaces the source; nullptr goes back to JUCE's counter. */
    static void setSource (Source newSource) noexcept;
};
} // namespace ZEK
