/*
 * Loads the single plug-in of the built VST3 bundle through JUCE's VST3 hosting, taking the bundle
 * path from ZIRNA_VST3_BUNDLE when set.
 */
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace HostedPlugin
{
juce::String bundlePath()
{
    if (const char* path = std::getenv ("ZIRNA_VST3_BUNDLE"))
        return juce::String::fromUTF8 (path);

    return ZIRNA_VST3_BUNDLE_PATH;
}

std::unique_ptr<juce::AudioPluginInstance> load (double rate, int block)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());

    // Zero or several plug-ins in the bundle give nullptr.
    if (found.size() != 1)
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], rate, block, error);
    // A creation error fails the test, but the instance, possibly null, is still returned.
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}
} // namespace HostedPlugin
