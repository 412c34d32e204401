// Tells a single click from the first press of a double-click, for a control
// whose single click opens a window of its own (a popup menu) and whose double
// click does something in place: the window waits until a second press can no
// longer come, so it never takes the second click of a double-click.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ZEK
{
/**
    Watches the presses on one component. The first press of a series arms it;
    when the system's double-click interval (juce::MouseEvent::getDoubleClickTimeout())
    has passed without a further press, the action runs, once. A further press of
    the same series (a double-click: its click count, which JUCE takes from the
    presses' own event times), cancel(), destruction, and a component that was on
    the screen at the press and has left it since (hidden, its window closed or
    minimised) drop a waiting action. Before the action runs, the input that has
    arrived meanwhile is handled (ZEK::PendingInput), so a second press that a
    busy message thread has not got to yet still makes a double-click. Time comes
    from ZEK::EditorClock, so tests can move it by hand. Message thread.

        ZEK::DeferredSingleClick nameClick { nameLabel, [this] { showMenu(); } };
        ...
        void mouseDown (const juce::MouseEvent& e) override { nameClick.pressed (e); }
*/
class DeferredSingleClick : private juce::Timer
{
public:
    /** Watches presses on component for action. */
    DeferredSingleClick (juce::Component& component, std::function<void()> action);
    ~DeferredSingleClick() override;

    /** A press on the component: the first press of a series (click count 1) starts
        the wait, a later one (a double-click) drops it. */
    void pressed (const juce::MouseEvent& e);

    /** Drops a waiting action. */
    void cancel();

    /** True while a press waits for the double-click interval to pass. */
    bool isWaiting() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;
    bool leftTheScreen() const;

    juce::Component::SafePointer<juce::Component> component;
    std::function<void()> action;
    double pressedAtMs = 0.0;    // on the editor clock
    int presses = 0;
    bool showingAtPress = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeferredSingleClick)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredSingleClick)
};
} // namespace ZEK
