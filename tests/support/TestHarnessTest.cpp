/*
 * Checks the harness from inside a test program: assertions on the main thread and on another
 * thread both reach a ScopedAssertionCapture, a leak reported at shutdown ends a child process
 * with status 1, and a provoked X error is counted instead of ending the program.
 */
#include <gtest/gtest.h>

#include "support/TestHarness.h"
#include "support/UiTestSupport.h"
#include "support/X11ErrorTrap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <thread>

TEST (TestHarness, JuceAssertionsOnAnyThreadReachTheHarness)
{
    if (! TestHarness::assertionsAreLive)
        GTEST_SKIP() << "JUCE's assertions are compiled out of this build.";

    TestHarness::ScopedAssertionCapture capture;
    jassertfalse;
    std::thread other ([] { jassertfalse; });
    other.join();

    const auto messages = capture.getMessages();
    // One message per jassertfalse, the second raised on the other thread.
    ASSERT_EQ (messages.size(), 2);
    EXPECT_TRUE (messages[0].startsWith ("JUCE Assertion failure in TestHarnessTest.cpp:"));
}

namespace
{
struct DeliberateLeak
{
    JUCE_LEAK_DETECTOR (DeliberateLeak)
};
} // namespace

TEST (TestHarness, ALeakReportedAtShutdownFailsTheRun)
{
    if (! TestHarness::assertionsAreLive)
        GTEST_SKIP() << "JUCE's leak detector is compiled out of this build.";

    // The threadsafe style starts the child by running the program again from main, so the harness
    // is installed there; after finish (0), std::exit runs static destructors, the leak detector
    // asserts, and the finished flag turns that into status 1.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            new DeliberateLeak();
            std::exit (TestHarness::finish (0));
        },
        ::testing::ExitedWithCode (1), "Leaked objects detected: 1 instance\\(s\\) of class DeliberateLeak");
}

TEST (TestHarnessOnDesktop, AnXErrorDoesNotEndTheProgram)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto before = X11ErrorTrap::getErrorCount();
    ASSERT_TRUE (X11ErrorTrap::provokeErrorForTest());
    EXPECT_EQ (X11ErrorTrap::getErrorCount(), before + 1);
}
