// Entry of the module tests: the application-data folders (where the module
// looks for presets, settings and mappings) point at a fresh temporary folder,
// so no test reads or writes the user's own files. Where the module's JUCE
// leak detector is live (the sanitizer builds), it reports what was never freed
// as the program exits, after every test; such a report fails the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
FILE* exitOutput = nullptr;
int programStderr = -1;

/** Runs after the module's own exit-time destructors (registered before the module
    is loaded): passes on what they wrote, and fails the run if they found leaks. */
void checkWhatTheModuleReportedAtExit()
{
    if (exitOutput == nullptr)
        return;

    std::fflush (stderr);
    dup2 (programStderr, STDERR_FILENO);

    std::string text;
    std::rewind (exitOutput);

    for (int c = std::fgetc (exitOutput); c != EOF; c = std::fgetc (exitOutput))
        text += (char) c;

    std::fputs (text.c_str(), stderr);

    if (text.find ("Leaked objects detected") != std::string::npos)
    {
        std::fputs ("The module leaked the objects named above: failing the run.\n", stderr);
        std::fflush (stderr);
        std::_Exit (1);
    }
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const char* temporary = std::getenv ("TMPDIR");
    std::string pattern = std::string (temporary != nullptr ? temporary : "/tmp") + "/zirna-module-test-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
        return 1;

    const std::filesystem::path root (pattern);
    std::filesystem::create_directories (root / "data");
    std::filesystem::create_directories (root / "config");
    setenv ("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

    std::atexit (checkWhatTheModuleReportedAtExit);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all (root);

    // What the module writes while the program exits is kept until it is done.
    std::fflush (stderr);
    exitOutput = std::tmpfile();
    programStderr = dup (STDERR_FILENO);

    if (exitOutput != nullptr && programStderr >= 0)
        dup2 (fileno (exitOutput), STDERR_FILENO);
    else
        exitOutput = nullptr;

    return result;
}
