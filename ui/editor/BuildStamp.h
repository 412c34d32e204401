// The build stamp shown with the version: when this build was compiled.
#pragma once

#include <juce_core/juce_core.h>

/**
    The compile date and time as a short text: the minutes since the epoch of
    that moment in the machine's local time zone, in lower-case hexadecimal
    without leading zeros ("Nov 21 2023" "18:10:45" in UTC gives "1b07b82").
*/
class BuildStamp
{
public:
    /** The stamp of this build, from the compiler's date ("Mmm dd yyyy") and
        time ("hh:mm:ss"). */
    static juce::String ofThisBuild();

    /** The stamp of a date ("Nov 21 2023", three-letter English month) and a
        time ("18:10:45"), read in the local time zone. Empty when either does
        not read as a date or time. */
    static juce::String fromCompileTime (const char* date, const char* time);
};
