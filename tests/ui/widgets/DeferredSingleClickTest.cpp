// A click that waits for the double-click interval: it acts once that interval
// (the system's, whatever it is set to) has passed without another press, never
// for a double or triple click, and not once its control has left the screen.
// A second press decides, however late a busy message thread gets to it.
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"
#include "ui/widgets/DeferredSingleClick.h"
#include "ui/widgets/PendingInput.h"

#include <functional>
#include <string>
#include <utility>

namespace
{
/** Sets the system's double-click interval for a test and puts the old one back. */
struct ScopedDoubleClickTimeout
{
    explicit ScopedDoubleClickTimeout (int ms) { juce::MouseEvent::setDoubleClickTimeout (ms); }
    ~ScopedDoubleClickTimeout() { juce::MouseEvent::setDoubleClickTimeout (previous); }
    const int previous = juce::MouseEvent::getDoubleClickTimeout();
};

/** Presses on a control at moments of a hand-moved clock, counting the actions. */
struct Presses
{
    explicit Presses (juce::Component& c) : control (c) {}

    /** Moves the clock to ms after the start and lets the waiting press look at it. */
    void at (double ms)
    {
        clock.advance (start + ms - clock.getMs());
        runMessageLoopFor (40);
    }

    /** A left press with the click count a real pointer gives it, at ms. */
    void press (double ms, int clicks)
    {
        at (ms);
        deferred.pressed (pressEvent (clicks));
    }

    juce::MouseEvent pressEvent (int clicks)
    {
        return UiTest::makeMouseEvent (control, { 5.0f, 5.0f },
                                       juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), clicks);
    }

    FakeClock clock;
    const double start = clock.getMs();
    juce::Component& control;
    int actions = 0;
    ZEK::DeferredSingleClick deferred { control, [this] { ++actions; } };
};
} // namespace

TEST (DeferredSingleClick, ActsOnceTheSystemIntervalHasPassedAndNeverForADoubleClick)
{
    juce::Component control;

    for (const int interval : { 400, 250 })
    {
        SCOPED_TRACE ("interval " + juce::String (interval));
        const ScopedDoubleClickTimeout timeout (interval);
        const auto t = (double) interval;

        {
            // A single click: nothing until the interval is over, then once.
            Presses p (control);
            p.press (0, 1);
            p.at (t - 1);
            EXPECT_EQ (p.actions, 0);
            EXPECT_TRUE (p.deferred.isWaiting());
            p.at (t);
            EXPECT_EQ (p.actions, 1);
            p.at (3 * t);
            EXPECT_EQ (p.actions, 1);
            EXPECT_FALSE (p.deferred.isWaiting());
        }
        {
            // Double and triple clicks: nothing, however long one waits afterwards.
            Presses p (control);
            p.press (0, 1);
            p.press (t / 2, 2);
            p.press (t * 3 / 4, 3);
            p.at (4 * t);
            EXPECT_EQ (p.actions, 0);
            EXPECT_FALSE (p.deferred.isWaiting());
        }
        {
            // Two single clicks apart act twice; a new first press starts the wait again.
            Presses p (control);
            p.press (0, 1);
            p.press (t / 2, 1);
            p.at (t);
            EXPECT_EQ (p.actions, 0);
            p.at (t / 2 + t);
            EXPECT_EQ (p.actions, 1);
            p.press (3 * t, 1);
            p.at (4 * t);
            EXPECT_EQ (p.actions, 2);
        }
        {
            // Cancelled before the interval is over: nothing.
            Presses p (control);
            p.press (0, 1);
            p.deferred.cancel();
            p.at (2 * t);
            EXPECT_EQ (p.actions, 0);
        }
    }
}

/** Stands in for the window system's input: the press the busy message thread has
    not handled yet, handed over when the click asks for the input waiting. */
struct LateInput
{
    LateInput() { ZEK::PendingInput::setHandler (&handle); }
    ~LateInput()
    {
        ZEK::PendingInput::setHandler (nullptr);
        waiting() = nullptr;
    }

    static std::function<void()>& waiting()
    {
        static std::function<void()> press;
        return press;
    }

    static void handle()
    {
        if (auto press = std::exchange (waiting(), nullptr))
            press();
    }
};

TEST (DeferredSingleClick, ASecondPressTheBusyThreadHasNotHandledYetStillMakesADoubleClick)
{
    juce::Component control;
    const auto t = (double) juce::MouseEvent::getDoubleClickTimeout();
    LateInput late;

    {
        // The second press came within the interval, but the thread is busy until long
        // after it: the press is handled first, and its click count makes a double-click.
        Presses p (control);
        p.press (0, 1);
        LateInput::waiting() = [&] { p.deferred.pressed (p.pressEvent (2)); };
        p.at (t + 250);
        EXPECT_EQ (p.actions, 0);
        EXPECT_FALSE (p.deferred.isWaiting());
        p.at (4 * t);
        EXPECT_EQ (p.actions, 0);
    }
    {
        // What waited was the first press of a new series: its own wait starts.
        Presses p (control);
        p.press (0, 1);
        LateInput::waiting() = [&] { p.deferred.pressed (p.pressEvent (1)); };
        p.at (t + 250);
        EXPECT_EQ (p.actions, 0);
        EXPECT_TRUE (p.deferred.isWaiting());
        p.at (2 * t + 250);
        EXPECT_EQ (p.actions, 1);
    }
    {
        // Nothing waiting: the click acts once the interval is over.
        Presses p (control);
        p.press (0, 1);
        p.at (t);
        EXPECT_EQ (p.actions, 1);
    }
}

TEST (DeferredSingleClickOnDesktop, AControlThatLeftTheScreenOpensNothing)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto t = (double) juce::MouseEvent::getDoubleClickTimeout();
    juce::Component window, control;
    window.setSize (200, 100);
    control.setBounds (10, 10, 100, 30);
    window.addAndMakeVisible (control);
    Presses p (control);

    const auto show = [&]
    {
        window.addToDesktop (0);
        window.setVisible (true);
        control.setVisible (true);
    };

    // On the screen throughout: it acts.
    show();
    p.press (0, 1);
    p.at (t);
    EXPECT_EQ (p.actions, 1);

    // The control hidden, its parent hidden, its window closed, after the press.
    const std::function<void()> leave[] = { [&] { control.setVisible (false); },
                                            [&] { window.setVisible (false); },
                                            [&] { window.removeFromDesktop(); } };

    for (size_t i = 0; i < std::size (leave); ++i)
    {
        SCOPED_TRACE ("case " + std::to_string (i));
        show();
        const auto at = 10 * t * (double) (i + 1);
        p.press (at, 1);
        leave[i]();
        p.at (at + 2 * t);
        EXPECT_EQ (p.actions, 1);
        EXPECT_FALSE (p.deferred.isWaiting());
    }

    window.removeFromDesktop();
}
