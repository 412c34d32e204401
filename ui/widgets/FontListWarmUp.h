// Has JUCE read the system's font list before the first editor opens.
#pragma once

namespace ZEK
{
/**
    JUCE reads the list of the system's fonts, opening every font file, the
    first time a typeface is made in a process; on a desktop with a hundred
    fonts that costs more than everything else the editor does when it first
    opens. readSoon() posts that reading to the message thread, where it runs
    once the code that made the plug-in has returned, so that an editor opened
    later finds the list read (the message thread, because JUCE's font list is
    not made to be built on another thread).
*/
struct FontListWarmUp
{
    /** Posts the reading, the first time it is called in the process; any thread. */
    static void readSoon();
};
} // namespace ZEK
