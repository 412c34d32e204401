#include "TestHarness.h"

#include "X11ErrorTrap.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

// Present in sanitizer builds only: prints a symbolized stack trace to stderr.
extern "C" void __sanitizer_print_stack_trace() __attribute__ ((weak));

namespace TestHarness
{
namespace
{
struct State
{
    std::mutex mutex;
    int captureDepth = 0;
    // Plain std containers: this state is never destroyed, and a JUCE class
    // with a leak detector would report itself at shutdown.
    std::vector<std::string> captured;
    std::vector<std::string> outsideTests;
    std::atomic<bool> finished { false };
};

// Never destroyed: JUCE's leak detectors report from static destructors, and
// the logger must still be there to hear them.
State& state()
{
    static auto* s = new State();
    return *s;
}

void writeToStderr (const juce::String& text)
{
    std::fprintf (stderr, "%s\n", text.toRawUTF8());
    std::fflush (stderr);
}

void handleAssertion (const juce::String& message)
{
    auto& s = state();

    {
        const std::lock_guard<std::mutex> lock (s.mutex);

        if (s.captureDepth > 0)
        {
            s.captured.push_back (message.toStdString());
            return;
        }
    }

    juce::String report;

    if (&__sanitizer_print_stack_trace != nullptr)
    {
        writeToStderr (message + ", raised here:");
        __sanitizer_print_stack_trace();
        report = message + " (stack trace on stderr)";
    }
    else
    {
        report = message + "\n" + juce::SystemStats::getStackBacktrace();
    }

    if (s.finished.load())
    {
        writeToStderr (report + "\nJUCE assertion after the tests (a leak reported at shutdown names its class above): failing the run.");
        std::_Exit (1);
    }

    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    {
        ADD_FAILURE() << report;
        return;
    }

    writeToStderr (report + "\nJUCE assertion outside every test.");
    const std::lock_guard<std::mutex> lock (s.mutex);
    s.outsideTests.push_back (message.toStdString());
}

// JUCE writes its assertions (with JUCE_LOG_ASSERTIONS) through the current
// logger; everything else goes where JUCE would have written it.
class AssertionLogger : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            handleAssertion (message);
        else
            writeToStderr (message);
    }
};

class DesktopListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd (const ::testing::TestInfo&) override
    {
        if (const auto peers = juce::ComponentPeer::getNumPeers(); peers > 0)
            ADD_FAILURE() << "The test left " << peers << " window(s) on the desktop.";
    }
};
} // namespace

void install()
{
    state();
    static auto* logger = new AssertionLogger();
    juce::Logger::setCurrentLogger (logger);
    ::testing::UnitTest::GetInstance()->listeners().Append (new DesktopListener());
    X11ErrorTrap::install();
}

int finish (int result)
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.mutex);
    s.finished.store (true);

    if (s.outsideTests.empty())
        return result;

    writeToStderr ("JUCE assertions outside every test: " + juce::String ((int) s.outsideTests.size()));
    return 1;
}

ScopedAssertionCapture::ScopedAssertionCapture()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.mutex);

    if (s.captureDepth++ == 0)
        s.captured.clear();
}

ScopedAssertionCapture::~ScopedAssertionCapture()
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.mutex);
    --s.captureDepth;
}

juce::StringArray ScopedAssertionCapture::getMessages() const
{
    auto& s = state();
    const std::lock_guard<std::mutex> lock (s.mutex);
    juce::StringArray messages;

    for (const auto& m : s.captured)
        messages.add (m);

    return messages;
}
} // namespace TestHarness
