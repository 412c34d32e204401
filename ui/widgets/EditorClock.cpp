/*
 * Reads milliseconds from an installed function when one is set, otherwise from JUCE's
 * high-resolution counter; the function pointer is stored atomically.
 */
#include "ui/widgets/EditorClock.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace ZEK
{
namespace
{
std::atomic<EditorClock::Source> source { nullptr };
}

double EditorClock::getMillisecondCounterHiRes()
{
    if (auto* s = source.load())
        return s();

    return juce::Time::getMillisecondCounterHiRes();
}

void EditorClock::setSource (Source newSource) noexcept
{
    source.store (newSource);
}
} // namespace ZEK
