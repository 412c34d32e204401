/*
 * Tests DesktopLauncher's openFile, openFolder and openWebPage, which decide whether a path or web
 * address may be handed to xdg-open. The fixture installs a ScopedRunner that records each
 * argument list and reports success instead of starting a process, so each test checks both the
 * returned bool and exactly what would have been started. Every fixture test gets a fresh
 * temporary folder that is deleted afterwards. The last test uses the real runner with a script
 * named xdg-open placed on PATH, to check how PATH is searched and that a missing or unusable
 * opener makes the call return false.
 */
#include <gtest/gtest.h>

#include "ui/dialogs/DesktopLauncher.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using ZEK::DesktopLauncher;

namespace
{
struct DesktopLauncherFixture : ::testing::Test
{
    void SetUp() override
    {
        // getNonexistentChildFile picks a name not yet taken, so a test never reuses files left
        // behind by an earlier run.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("launcher-", "", false);
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    // chmod sets the permission bits after the file is written, because POSIX chmod is not reduced
    // by the umask and each case needs its exact mode; the default 0644 has no execute bit
    // anywhere.
    juce::File makeFile (const juce::String& name, mode_t mode = 0644) const
    {
        auto f = folder.getChildFile (name);
        f.replaceWithText ("%PDF-1.4");
        chmod (f.getFullPathName().toRawUTF8(), mode);
        return f;
    }

    juce::File folder;
    std::vector<juce::StringArray> started;
    // Declared after started, so that vector is constructed before this runner and destroyed after
    // it. The lambda returning true means "the program started", which lets openFile and the
    // others report success.
    DesktopLauncher::ScopedRunner recorder { [this] (const juce::StringArray& args)
                                             {
                                                 started.push_back (args);
                                                 return true;
                                             } };
};
} // namespace

// A name full of substitutions, backticks, quotes and an ampersand must still reach the runner as
// exactly two arguments: the program name and the unchanged full path.
TEST_F (DesktopLauncherFixture, RegularFileOpensAsOneArgumentWhateverItsName)
{
    // Shell syntax in a name is just part of the name: no shell ever sees it.
    const auto manual = makeFile ("Vantrel Zirna Manual $(touch x); `id` 'a\" & b.pdf");

    EXPECT_TRUE (DesktopLauncher::openFile (manual));
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], (juce::StringArray { "xdg-open", manual.getFullPathName() }));
}

// Only a regular file without any execute bit opens; symbolic links are judged by the file they
// point to.
TEST_F (DesktopLauncherFixture, OnlyRegularNonExecutableFilesOpen)
{
    const auto target = makeFile ("manual.pdf");
    const auto script = makeFile ("manual.sh", 0755);
    // 0654 sets only the group execute bit, while the owner has none; the file must still be
    // refused, so any execute bit counts.
    const auto groupExecutable = makeFile ("g.pdf", 0654);
    const auto linkToFile = folder.getChildFile ("link.pdf");
    const auto linkToScript = folder.getChildFile ("link.sh");
    const auto pipe = folder.getChildFile ("pipe");
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), linkToFile.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (script.getFullPathName().toRawUTF8(), linkToScript.getFullPathName().toRawUTF8()), 0);
    // mkfifo makes a named pipe: it exists and is not a directory, yet it is not a regular file.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);

    const std::pair<juce::File, bool> cases[] = {
        { target, true },
        { linkToFile, true },
        { script, false },
        { groupExecutable, false },
        { linkToScript, false },
        { pipe, false },
        { folder, false },
        { folder.getChildFile ("missing.pdf"), false },
        { juce::File(), false },
    };

    for (const auto& [file, opens] : cases)
    {
        // Cleared for each case so the count below belongs to that case alone.
        started.clear();
        EXPECT_EQ (DesktopLauncher::openFile (file), opens) << file.getFullPathName();
        EXPECT_EQ (started.size(), opens ? 1u : 0u) << file.getFullPathName();
    }
}

TEST_F (DesktopLauncherFixture, OnlyExistingFoldersOpenAsFolders)
{
    EXPECT_TRUE (DesktopLauncher::openFolder (folder));
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], (juce::StringArray { "xdg-open", folder.getFullPathName() }));

    // A regular file, a missing path and a default File with an empty path are all refused, and
    // the unchanged count of 1 shows nothing was started for them.
    EXPECT_FALSE (DesktopLauncher::openFolder (makeFile ("file.txt")));
    EXPECT_FALSE (DesktopLauncher::openFolder (folder.getChildFile ("missing")));
    EXPECT_FALSE (DesktopLauncher::openFolder (juce::File()));
    EXPECT_EQ (started.size(), 1u);
}

// Only http and https open, in any letter case, and only with "//" and a host. Anything else is
// refused before reaching the runner: other schemes, missing slashes, spaces, control characters,
// text starting with a dash, bare paths and the empty string.
TEST_F (DesktopLauncherFixture, OnlyHttpAndHttpsAddressesOpen)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://www.example.com/zirna", true },
        { "http://example.com", true },
        { "HTTPS://example.com/a?b=c&d=e", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.com", false },
        { "https://", false },
        { "https:example.com", false },
        { "https://exa mple.com", false },
        { "https://example.com/\n--help", false },
        { "--help", false },
        { "/usr/bin/xterm", false },
        { "", false },
    };

    for (const auto& [address, opens] : cases)
    {
        started.clear();
        EXPECT_EQ (DesktopLauncher::openWebPage (address), opens) << address;

        // An accepted address reaches the runner unchanged, so the uppercase "HTTPS" is not
        // rewritten.
        if (opens)
            EXPECT_EQ (started, (std::vector<juce::StringArray> { { "xdg-open", address } })) << address;
        else
            EXPECT_TRUE (started.empty()) << address;
    }
}

// The real runner: xdg-open is looked up on PATH (its absolute folders, in order)
// and run from where it was found; without one nothing starts and the call says
// so, for the editor to tell the user.
TEST (DesktopLauncher, StartsXdgOpenFromPathOrSaysItCannot)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("path-", "", false);
    const auto bin = folder.getChildFile ("bin"), other = folder.getChildFile ("other");
    ASSERT_TRUE (bin.createDirectory() && other.createDirectory());
    const auto opener = bin.getChildFile ("xdg-open");
    const auto received = folder.getChildFile ("received");

    // PATH is saved, and after each call it is set back at once, so the rest of the suite keeps
    // the environment it started with.
    const char* oldPath = std::getenv ("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    const auto setPath = [] (const juce::String& p) { setenv ("PATH", p.toRawUTF8(), 1); };
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    struct Case { const char* what; int mode; juce::String path; bool opens; };
    // Mode -1 means no script is written. In "bin" only, the script would be found relative to the
    // working folder set below, so refusing it shows that relative entries are skipped. The last
    // PATH starts with an empty entry, then other (which has no opener), then bin, so the opener
    // is only found in its third entry.
    const Case cases[] = {
        { "no xdg-open", -1, bin.getFullPathName(), false },
        { "an xdg-open nobody may run", 0644, bin.getFullPathName(), false },
        { "only in a relative folder", 0755, "bin", false },
        { "after an empty folder", 0755, ":" + other.getFullPathName() + ":" + bin.getFullPathName(), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Deleted for each case so a script or output left by the previous case cannot make this
        // one pass.
        opener.deleteFile();
        received.deleteFile();

        if (c.mode >= 0)
        {
            // The script writes its first argument with printf '%s', so no newline is added and
            // the exact comparison below holds. The "\n" line ending keeps the shebang line free
            // of carriage returns.
            ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + received.getFullPathName() + "'\n", false, false, "\n"));
            chmod (opener.getFullPathName().toRawUTF8(), (mode_t) c.mode);
        }

        // The working folder is the parent of bin, so a relative "bin" entry would resolve to the
        // script if it were honoured.
        folder.setAsCurrentWorkingDirectory();
        setPath (c.path);
        const auto opened = DesktopLauncher::openWebPage ("https://www.example.com/zirna");
        setPath (savedPath);
        EXPECT_EQ (opened, c.opens);

        if (c.opens)
        {
            // The started program runs on its own, so the test polls for its output: at most 200 ×
            // 10 ms, about two seconds.
            for (int i = 0; i < 200 && received.loadFileAsString().isEmpty(); ++i)
                juce::Thread::sleep (10);

            EXPECT_EQ (received.loadFileAsString(), "https://www.example.com/zirna");
        }
    }

    // The old working folder is restored before the temporary tree is deleted.
    workingFolder.setAsCurrentWorkingDirectory();
    folder.deleteRecursively();
}
