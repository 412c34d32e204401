// The test entry gives every test process an application-data folder of its own,
// also when many processes start at once (ctest -j).
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const char* const reportKey = "ZIRNA_TEST_REPORT_FOLDER";

juce::File ownFolder()
{
    return juce::File (juce::String (std::getenv ("XDG_DATA_HOME"))).getParentDirectory();
}
} // namespace

// Run only as a child of the test below: marks the folder as taken by this process,
// waits while the other children start, then reports the folder and how many
// processes marked it.
TEST (TestEntry, DISABLED_ReportsItsFolder)
{
    if (std::getenv (reportKey) == nullptr)
        return;

    const auto folder = ownFolder();
    folder.getChildFile ("process-" + juce::String ((int) getpid())).create();
    std::this_thread::sleep_for (std::chrono::milliseconds (400));

    const auto markers = folder.findChildFiles (juce::File::findFiles, false, "process-*").size();
    std::printf ("FOLDER %s MARKERS %d\n", folder.getFullPathName().toRawUTF8(), markers);
}

TEST (TestEntry, ParallelProcessesGetFoldersOfTheirOwn)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    constexpr int count = 8;

    setenv (reportKey, "1", 1);
    std::vector<std::unique_ptr<juce::ChildProcess>> children;

    for (int i = 0; i < count; ++i)
    {
        children.push_back (std::make_unique<juce::ChildProcess>());
        ASSERT_TRUE (children.back()->start (juce::StringArray { self, "--gtest_filter=TestEntry.DISABLED_ReportsItsFolder",
                                                                 "--gtest_also_run_disabled_tests" }));
    }

    unsetenv (reportKey);
    std::set<juce::String> folders;

    for (auto& child : children)
    {
        const auto output = child->readAllProcessOutput();
        EXPECT_EQ (child->getExitCode(), 0u) << output;

        const auto line = output.fromFirstOccurrenceOf ("FOLDER ", false, false).upToFirstOccurrenceOf ("\n", false, false);
        ASSERT_TRUE (line.isNotEmpty()) << output;
        folders.insert (line.upToLastOccurrenceOf (" MARKERS ", false, false));
        EXPECT_EQ (line.fromLastOccurrenceOf (" MARKERS ", false, false).getIntValue(), 1) << "a folder shared between processes";
    }

    EXPECT_EQ ((int) folders.size(), count);
    EXPECT_EQ (folders.count (ownFolder().getFullPathName()), 0u) << "a child took this process's folder";
}
