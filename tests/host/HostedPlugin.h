// The built VST3 module loaded through JUCE's VST3 hosting, as a DAW loads it,
// for the host tests.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace HostedPlugin
{
/** The bundle this build made, or the one ZIRNA_VST3_BUNDLE names. */
juce::String bundlePath();

/** A new instance of the module's one plug-in, prepared for the rate (Hz) and block
    size (samples); nullptr when the bundle does not hold exactly one plug-in. */
std::unique_ptr<juce::AudioPluginInstance> load (double rate, int block);
} // namespace HostedPlugin
