// Fuzzes MIDI-mapping files: loading any file content is safe. The model only
// grows, so a fresh model takes each input.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::processor();
    const auto file = FuzzSupport::writeScratchFile (data, size, "zekmidi");
    juce::MidiMappingModel model;
    model.loadFromFile (file);
    return 0;
}
