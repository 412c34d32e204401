// Shared set-up of the fuzzers: JUCE initialised once, application-data folders
// in a private temporary folder, and one processor reused for every input.
#pragma once

#include "engine/processor/VantrelZirnaAudioProcessor.h"

#include <cstddef>
#include <cstdint>

namespace FuzzSupport
{
/** Initialises JUCE and the folders on first use; returns the shared processor. */
VantrelZirnaAudioProcessor& processor();

/** Deletes the shared processor and shuts JUCE down, for a program that ends
    normally: JUCE counts live objects per class in statics made on first use, and
    a count first made after the processor would otherwise be gone before it at
    exit and report the processor's own objects as leaked. */
void shutDown();

/** Writes the bytes to a scratch file with the given extension and returns it. */
juce::File writeScratchFile (const uint8_t* data, size_t size, const juce::String& extension);

/** Processes one short block so that whatever an input changed reaches the engine. */
void processOneBlock();
} // namespace FuzzSupport
