#include "ui/dialogs/DesktopLauncher.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace ZEK
{
namespace
{
// Keeps the started programs until they end, so each one is reaped rather than
// left behind as a zombie; checks once a second while any is running.
class StartedPrograms : private juce::Timer, public juce::DeletedAtShutdown
{
public:
    ~StartedPrograms() override
    {
        stopTimer();
        clearSingletonInstance();
    }

    void add (std::unique_ptr<juce::ChildProcess> process)
    {
        running.add (process.release());
        startTimer (1000);
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (StartedPrograms)

private:
    void timerCallback() override
    {
        for (int i = running.size(); --i >= 0;)
            if (! running.getUnchecked (i)->isRunning())
                running.remove (i);

        if (running.isEmpty())
            stopTimer();
    }

    juce::OwnedArray<juce::ChildProcess> running;
};

JUCE_IMPLEMENT_SINGLETON (StartedPrograms)
} // namespace

//==============================================================================
bool DesktopLauncher::isOpenableFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    struct stat info {};

    // stat follows links: what counts is the file that would be opened.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return S_ISREG (info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

bool DesktopLauncher::isOpenableWebAddress (const juce::String& address)
{
    const juce::URL url (address);
    const auto scheme = url.getScheme().toLowerCase();

    // No white space or control characters: the address goes to the browser as it stands.
    for (auto c : address)
        if (c <= ' ' || c == 0x7f)
            return false;

    return (scheme == "http" || scheme == "https") && address.startsWithIgnoreCase (scheme + "://")
           && url.getDomain().isNotEmpty();
}

bool DesktopLauncher::openFile (const juce::File& file)
{
    return isOpenableFile (file) && run (file.getFullPathName());
}

bool DesktopLauncher::openFolder (const juce::File& folder)
{
    return folder.getFullPathName().isNotEmpty() && folder.isDirectory() && run (folder.getFullPathName());
}

bool DesktopLauncher::openWebPage (const juce::String& address)
{
    return isOpenableWebAddress (address) && run (address);
}

bool DesktopLauncher::run (const juce::String& target)
{
    // One argument, never a shell command line.
    return runner() (juce::StringArray { "xdg-open", target });
}

juce::File DesktopLauncher::findProgram (const juce::String& name)
{
    const auto* path = std::getenv ("PATH");

    if (name.isEmpty() || name.containsChar ('/') || path == nullptr)
        return {};

    for (const auto& folder : juce::StringArray::fromTokens (juce::String::fromUTF8 (path), ":", {}))
    {
        // An empty entry or a relative one would depend on the host's working folder.
        if (! folder.startsWithChar ('/'))
            continue;

        const auto candidate = juce::File (folder).getChildFile (name);
        struct stat info {};

        if (::stat (candidate.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
            && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

bool DesktopLauncher::startProcess (const juce::StringArray& arguments)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // JUCE reports a program that cannot be run as started (the forked process
    // only fails to run it): it is looked up first, and run from where it was found.
    const auto program = findProgram (arguments[0]);

    if (program == juce::File())
        return false;

    auto resolved = arguments;
    resolved.set (0, program.getFullPathName());
    auto process = std::make_unique<juce::ChildProcess>();

    // Output goes nowhere: nobody reads it, and a full pipe would stall the program.
    if (! process->start (resolved, 0))
        return false;

    StartedPrograms::getInstance()->add (std::move (process));
    return true;
}

DesktopLauncher::Runner& DesktopLauncher::runner()
{
    static Runner current = startProcess;
    return current;
}

DesktopLauncher::ScopedRunner::ScopedRunner (Runner replacement) : previous (std::move (runner()))
{
    runner() = std::move (replacement);
}

DesktopLauncher::ScopedRunner::~ScopedRunner()
{
    runner() = std::move (previous);
}
} // namespace ZEK
