// One MIDI mapping: which incoming event (signal, number) drives which target
// (type, data1), optionally with a fixed value. A plain record copied by value.
#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
struct ZEKMidiMapping
{
    // Targets (type)
    static constexpr int typeParameter = 1;
    static constexpr int typeLiveAction = 2;
    static constexpr int typePreset = 3;
    // Sources (signal)
    static constexpr int signalController = 1;
    static constexpr int signalProgramChange = 2;
    static constexpr int signalNoteOn = 3;

    int type = 0;            // target: 1 parameter, 2 live action, 3 preset
    int signal = 0;          // source: 1 controller, 2 program change, 3 note on
    juce::String data1;      // parameter ID, live action name or preset path
    int custom_value = -1;   // value applied instead of the incoming one; -1 takes the incoming one
    int number = -1;         // controller, program or note number (0..127)
    int value = -1;          // velocity seen by a note-on learn; never stored
};
} // namespace juce
