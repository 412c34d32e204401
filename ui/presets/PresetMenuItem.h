// One preset entry of a preset bar's menu.
#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
/** A preset in a preset bar's list: its menu item ID (1-based, its position in the
    list plus one) and the preset file it loads. */
struct PresetMenuItem
{
    int itemId;
    juce::File presetFile;
};
} // namespace juce
