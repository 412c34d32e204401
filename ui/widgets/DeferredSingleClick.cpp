#include "ui/widgets/DeferredSingleClick.h"

#include "ui/widgets/EditorClock.h"
#include "ui/widgets/PendingInput.h"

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
    ++presses;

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

bool DeferredSingleClick::leftTheScreen() const
{
    return component == nullptr || (showingAtPress && ! component->isShowing());
}

void DeferredSingleClick::timerCallback()
{
    // A control that has left the screen since the press opens nothing.
    if (leftTheScreen())
    {
        cancel();
        return;
    }

    if (EditorClock::getMillisecondCounterHiRes() - pressedAtMs < (double) juce::MouseEvent::getDoubleClickTimeout())
        return;

    // Whether a second press came within the interval is told by the presses' own
    // times (JUCE counts the clicks by them), not by when this thread gets to them: a
    // busy thread may not have handled a press made within the interval yet, so the
    // input that has arrived is handled first. A second press among it drops the
    // wait; a new first press starts its own.
    const juce::WeakReference<DeferredSingleClick> self (this);
    const auto pressesBefore = presses;
    PendingInput::handleNow();

    if (self == nullptr || presses != pressesBefore || ! isTimerRunning())
        return;

    cancel();

    if (! leftTheScreen() && action)
        action();
}
} // namespace ZEK
