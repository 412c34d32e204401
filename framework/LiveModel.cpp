#include "LiveModel.h"

namespace juce
{
LiveModel::LiveModel (const juce::String& defaultPreset, const juce::String& product, const juce::String& company)
    : defaultScenePreset (defaultPreset), productName (product), companyName (company)
{
}
} // namespace juce
