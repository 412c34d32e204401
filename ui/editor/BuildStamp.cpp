/*
 * Turns the compiler's date and time texts into the build stamp. Both are scanned into fields, the
 * month is looked up in a string of three-letter names, and mktime reads the fields as local time.
 * The seconds are then cut to whole minutes and printed in hex. Any step that fails gives an empty
 * string.
 */
#include "ui/editor/BuildStamp.h"

#include <cstdio>
#include <cstring>
#include <ctime>

juce::String BuildStamp::ofThisBuild()
{
    return fromCompileTime (__DATE__, __TIME__);
}

juce::String BuildStamp::fromCompileTime (const char* date, const char* time)
{
    if (date == nullptr || time == nullptr)
        return {};

    char month[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;

    if (std::sscanf (date, "%3s %d %d", month, &day, &year) != 3
        || std::sscanf (time, "%d:%d:%d", &hour, &minute, &second) != 3)
        return {};

    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const auto* found = std::strlen (month) == 3 ? std::strstr (months, month) : nullptr;

    // A match must start at a multiple of three, so "anF" (offset 1) is rejected, while "Mar" at
    // offset 6 gives month 6 / 3 = 2.
    if (found == nullptr || (found - months) % 3 != 0)
        return {};

    std::tm calendar {};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = (int) (found - months) / 3;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    calendar.tm_isdst = -1;   // the runtime decides whether daylight saving applies

    const auto seconds = std::mktime (&calendar);

    if (seconds == (std::time_t) -1)
        return {};

    const auto minutes = (juce::uint32) (seconds / 60);

    char text[16] = {};
    std::snprintf (text, sizeof (text), "%x", (unsigned int) minutes);
    return juce::String (text);
}
