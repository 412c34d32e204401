// Test-wide guards of the test programs:
//  - in debug test runs (JUCE_DEBUG: the sanitizer builds) a JUCE assertion
//    (jassert) fails the test that is running when it fires, on any thread;
//    one that fires outside every test fails the run;
//  - after the tests, a leak that JUCE's leak detector reports while the
//    program shuts down ends it with status 1;
//  - a test that leaves a window on the desktop fails;
//  - an X error handler is installed before any window exists (without a
//    window manager, Xvfb answers some window requests with errors that
//    Xlib's default handler turns into an exit).
// Usage in main: InitGoogleTest, install(), start JUCE, RUN_ALL_TESTS, stop
// JUCE, return finish (result).
#pragma once

#include <juce_core/juce_core.h>

namespace TestHarness
{
/** True where JUCE's assertions are compiled in, so the guards above see them. */
constexpr bool assertionsAreLive =
#if JUCE_DEBUG || JUCE_LOG_ASSERTIONS
    true;
#else
    false;
#endif

/** Installs the assertion logger, the test listener and the X error handler. */
void install();

/** The program's exit status: result, or 1 when an assertion fired outside
    every test. From this call on, an assertion ends the program with status 1. */
int finish (int result);

/**
    While one exists, JUCE assertions (on any thread) are collected here
    instead of failing the test: for a test that means to trigger one.
*/
class ScopedAssertionCapture
{
public:
    ScopedAssertionCapture();
    ~ScopedAssertionCapture();

    /** The assertion messages collected so far ("JUCE Assertion failure in file:line"). */
    juce::StringArray getMessages() const;

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedAssertionCapture)
};
} // namespace TestHarness
