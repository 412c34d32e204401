// The millisecond clock that the editor's hover bubbles use to space themselves.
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
