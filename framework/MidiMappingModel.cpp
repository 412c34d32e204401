#include "MidiMappingModel.h"

namespace juce
{
MidiMappingModel::MidiMappingModel (const juce::String& product, const juce::String& company)
    : productName (product), companyName (company)
{
}
} // namespace juce
