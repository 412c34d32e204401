// Entry of the module tests: the application-data folders (where the module
// looks for presets, settings and mappings) point at a fresh temporary folder,
// so no test reads or writes the user's own files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all (root);
    return result;
}
