// Keys of the framework's own state and actions: the non-parameter state a
// host stores (preset path and mark, editor view, input mode, the last live-set
// and mapping files), the scene parameters and the live action names. Each
// constant holds its own name as text. The product's parameter IDs add to the
// same namespace (engine/processor/ParamIds.h).
#pragma once

#include <juce_core/juce_core.h>

namespace paramIds
{
inline const juce::String paramScene { "paramScene" };
inline const juce::String paramSceneGroup { "paramSceneGroup" };
inline const juce::String liveScene { "liveScene" };
inline const juce::String livePrevGroup { "livePrevGroup" };
inline const juce::String liveNextGroup { "liveNextGroup" };
inline const juce::String paramIn { "paramIn" };
inline const juce::String additional_data { "additional_data" };
inline const juce::String preset_path { "preset_path" };
inline const juce::String preset_changed { "preset_changed" };
inline const juce::String preset_version { "preset_version" };
inline const juce::String ir_1_path { "ir_1_path" };
inline const juce::String ir_2_path { "ir_2_path" };
inline const juce::String ir_1_buffer { "ir_1_buffer" };
inline const juce::String ir_2_buffer { "ir_2_buffer" };
inline const juce::String gui_last_view { "gui_last_view" };
inline const juce::String input_mode { "input_mode" };
inline const juce::String last_live_set_file { "last_live_set_file" };
inline const juce::String last_midi_mappings_file { "last_midi_mappings_file" };
} // namespace paramIds
