// One preset of a preset bar's menu: the ID of its menu item (1-based, its
// position in the bar's list plus one) and the preset file it loads.
#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
struct PresetMenuItem
{
    int itemId;
    juce::File presetFile;
};
} // namespace juce
