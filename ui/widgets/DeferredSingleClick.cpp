#include "ui/widgets/DeferredSingleClick.h"

#include "ui/widgets/EditorClock.h"

#include <utility>

namespace ZEK
{
namespace
{
// How often a waiting press looks at the clock: the action runs at most this
// long after the interval has passed.
constexpr int pollMilliseconds = 10;
} // namespace

DeferredSingleClick::DeferredSingleClick (juce::Component& c, std::function<void()> a)
    : component (&c), action (std::move (a))
{
}

DeferredSingleClick::~DeferredSingleClick()
{
    cancel();
}

void DeferredSingleClick::pressed (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() > 1)
    {
        cancel();
        return;
    }

    pressedAtMs = EditorClock::getMillisecondCounterHiRes();
    showingAtPress = component != nullptr && component->isShowing();
    startTimer (pollMilliseconds);
}

void DeferredSingleClick::cancel()
{
    stopTimer();
}

void DeferredSingleClick::timerCallback()
{
    // A control that has left the screen since the press opens nothing.
    if (component == nullptr || (showingAtPress && ! component->isShowing()))
    {
        cancel();
        return;
    }

    if (EditorClock::getMillisecondCounterHiRes() - pressedAtMs < (double) juce::MouseEvent::getDoubleClickTimeout())
        return;

    cancel();

    if (action)
        action();
}
} // namespace ZEK
