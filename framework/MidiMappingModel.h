// MIDI mappings held by a processor.
// (The list, files and notifications are added with the MIDI-mapping work.)
#pragma once

#include "ZEKMidiMapping.h"

namespace juce
{
class MidiMappingModel
{
public:
    explicit MidiMappingModel (const juce::String& productName = "Vantrel Zirna",
                               const juce::String& companyName = "Vantrel");

    juce::String productName;
    juce::String companyName;
};
} // namespace juce
