// Opens the manual, a folder or the maker's web page with the desktop's default
// application, through xdg-open.
//
// xdg-open is started with an argument list, never through a shell, so no
// character of a path or address is ever read as a command. What is refused,
// and never handed to xdg-open:
//   - a file that does not exist, is a folder, is not a regular file (a device,
//     a pipe, a socket) or is executable by anyone: xdg-open may run such a file
//     instead of showing it;
//   - a folder that does not exist or is not a folder;
//   - a web address whose scheme is not http or https (file:, javascript:, a
//     bare path, ...) or that names no host.
// Every accepted argument starts with "/" or "http", so xdg-open can never take
// it for an option of its own. xdg-open is looked up on PATH first: where there
// is none (a desktop without it), nothing starts and the call returns false, so
// the caller can tell the user.
//
//     ZEK::DesktopLauncher::openFile (manualFile);
//     ZEK::DesktopLauncher::openWebPage ("https://example.com/");
//
// Tests replace the program runner and check what would have been started:
//
//     juce::StringArray started;
//     ZEK::DesktopLauncher::ScopedRunner runner ([&] (const juce::StringArray& args)
//                                                { started = args; return true; });
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ZEK
{
class DesktopLauncher
{
public:
    /** Starts a program: the first argument names it, the rest are its arguments.
        Returns true when it was started. */
    using Runner = std::function<bool (const juce::StringArray& arguments)>;

    /** Opens a regular, non-executable file with its default application.
        Returns false (and starts nothing) for anything else, and false when
        xdg-open cannot be started (it is not installed). */
    static bool openFile (const juce::File& file);

    /** Shows a folder in the file browser. Returns false (and starts nothing) when
        it is not an existing folder, and false when xdg-open cannot be started. */
    static bool openFolder (const juce::File& folder);

    /** Opens an http or https address in the default browser. Returns false (and
        starts nothing) for any other address, and false when xdg-open cannot be
        started. */
    static bool openWebPage (const juce::String& address);

    /** True when the file may be opened: it exists, is a regular file (after
        following links) and nobody may execute it. */
    static bool isOpenableFile (const juce::File& file);

    /** True for an absolute http or https address with a host. */
    static bool isOpenableWebAddress (const juce::String& address);

    /** Replaces the program runner for its own lifetime (tests). */
    class ScopedRunner
    {
    public:
        explicit ScopedRunner (Runner runner);
        ~ScopedRunner();

    private:
        Runner previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedRunner)
    };

private:
    /** The program of that name (no path) that PATH's absolute folders hold as a
        regular, executable file, searched in PATH's order; a default File when there
        is none. */
    static juce::File findProgram (const juce::String& name);

    static bool run (const juce::String& target);
    static bool startProcess (const juce::StringArray& arguments);
    static Runner& runner();
};
} // namespace ZEK
