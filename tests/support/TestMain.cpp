// Test entry: runs every test with JUCE initialised on the main thread (the
// message thread) and with the application-data folders pointed at a fresh
// temporary folder, so no test reads or writes the user's own files, and with
// the temporary folder itself moved inside that one, so names that tests pick
// there ("settings-2", ...) never meet another test process's. The test
// harness (assertions, leaks, windows, X errors) is installed before JUCE starts.
#include "support/TestHarness.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    TestHarness::install();

    // Created atomically: test processes started together never share a folder.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("zirna-test-XXXXXX").getFullPathName().toStdString();

    if (mkdtemp (pattern.data()) == nullptr)
        return 1;

    const juce::File root (juce::String (pattern.c_str()));
    const auto data = root.getChildFile ("data");
    const auto config = root.getChildFile ("config");
    const auto temporary = root.getChildFile ("tmp");
    data.createDirectory();
    config.createDirectory();
    temporary.createDirectory();
    setenv ("TMPDIR", temporary.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    root.deleteRecursively();
    return TestHarness::finish (result);
}
