// What both preset bars do with presses on the preset name: the menu of a left
// click is a window of its own that would take the second click of a
// double-click (which edits the name in place), so it waits for the system's
// double-click interval; a right press opens its menu at once.
#pragma once

#include <gtest/gtest.h>

#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "framework/PostedMessages.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"

#include <functional>
#include <string>

namespace NameClickTiming
{
/** Presses on name through press (the bar's handler) at moments of clock and checks
    which menus dialogs sees: a left click's menu (a row leftRow) once the interval
    has passed, none for a double-click, a right press's menu (a row rightRow) at
    once, and nothing after closeBar while a left press waits. */
inline void check (FakeClock& clock, ScriptedDialogs& dialogs, juce::Component& name,
                   const std::function<void (const juce::MouseEvent&)>& press, const std::function<void()>& closeBar,
                   const std::string& leftRow, const std::string& rightRow)
{
    const auto interval = (double) juce::MouseEvent::getDoubleClickTimeout();
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier), right (juce::ModifierKeys::rightButtonModifier);

    const auto pressName = [&] (juce::ModifierKeys mods, int clicks)
    {
        press (UiTest::makeMouseEvent (name, { 5.0f, 5.0f }, mods, clicks));
    };
    const auto wait = [&] (double ms)
    {
        clock.advance (ms);
        runMessageLoopFor (40);
        runPostedMessages();
    };
    const auto lastMenu = [&] { return menuText (dialogs.last().menu); };

    dialogs.requests.clear();
    pressName (left, 1);
    wait (interval - 1.0);
    EXPECT_TRUE (dialogs.requests.empty()) << "a menu before the double-click interval was over";
    wait (1.0);
    ASSERT_EQ (dialogs.requests.size(), 1u) << "no menu once the double-click interval was over";
    EXPECT_NE (lastMenu().find (leftRow), std::string::npos) << lastMenu();

    // A double-click opens no menu, however long one waits.
    pressName (left, 1);
    wait (interval / 2);
    pressName (left, 2);
    wait (3 * interval);
    EXPECT_EQ (dialogs.requests.size(), 1u);

    // A right press opens its menu at once and drops a left press still waiting.
    pressName (left, 1);
    pressName (right, 1);
    runPostedMessages();
    ASSERT_EQ (dialogs.requests.size(), 2u);
    EXPECT_NE (lastMenu().find (rightRow), std::string::npos) << lastMenu();
    wait (3 * interval);
    EXPECT_EQ (dialogs.requests.size(), 2u);

    // The bar closes while a left press waits: nothing opens.
    pressName (left, 1);
    closeBar();
    wait (3 * interval);
    EXPECT_EQ (dialogs.requests.size(), 2u);
}

/** With the window system's events in window: a double-click at name (the centre
    of label) opens the label's editor and no menu; Return after typing "Renamed"
    closes it (the bar renames); a single click, once the click series is over,
    opens a menu when the interval has passed. */
inline void checkOnDesktop (UiTest::DesktopWindow& window, juce::Label& label, juce::Point<float> name,
                            FakeClock& clock, ScriptedDialogs& dialogs)
{
    const auto interval = juce::MouseEvent::getDoubleClickTimeout();

    window.clickAt (name);
    window.clickAt (name);
    ASSERT_TRUE (label.isBeingEdited()) << "a double-click did not open the editor";
    clock.advance (3.0 * interval);
    runMessageLoopFor (40);
    runPostedMessages();
    EXPECT_TRUE (dialogs.requests.empty()) << "a double-click opened a menu";

    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Renamed", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runPostedMessages();
    EXPECT_FALSE (label.isBeingEdited());

    // Event times are real: the next press starts a new series only after the interval.
    runMessageLoopFor (interval + 50);
    window.clickAt (name);
    EXPECT_TRUE (UiTest::passDoubleClickInterval (clock, [&] { return ! dialogs.requests.empty(); }))
        << "a single click opened no menu";
}
} // namespace NameClickTiming
