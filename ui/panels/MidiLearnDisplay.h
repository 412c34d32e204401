// Drives the MIDI-learn overlay from the processor's learn state on each editor tick.
#pragma once

#include "ui/panels/ZEKMidiLearnComponent.h"

class ZEKAudioProcessorBase;

namespace ZEK
{
/**
    The editor's side of a MIDI learn. The processor arms a learn on the message
    thread and completes it on the audio thread; these operations read that state
    only through the processor's learn interface (an atomic state and a published
    copy of what was learnt), so they may run while the audio thread completes a
    learn. Message thread.

    Per editor tick: tick (processor, overlay, container), or its two steps
    updateMidiLearnDisplay and showListening.
*/
class MidiLearnDisplay
{
public:
    /** The overlay's cancel button ends the processor's learn. */
    static void attach (ZEKAudioProcessorBase& processor, juce::ZEKMidiLearnComponent& overlay);

    /** One editor tick: with no learn armed, updateMidiLearnDisplay; with one
        armed and the overlay hidden, showListening over container (the
        overlay's parent). */
    static void tick (ZEKAudioProcessorBase& processor,
                      juce::ZEKMidiLearnComponent& overlay,
                      juce::Component& container);

    /** Only while the overlay is visible: shows the learnt event ("CC", "PC" or
        "Note" with the note's name, its number). For a tick with no learn armed. */
    static void updateMidiLearnDisplay (ZEKAudioProcessorBase& processor,
                                        juce::ZEKMidiLearnComponent& overlay);

    /** Lays the overlay over the whole of container, brings it to the front and
        shows "Listening...". For a tick with a learn armed and the overlay hidden. */
    static void showListening (juce::ZEKMidiLearnComponent& overlay, juce::Component& container);

    /** "CC" for a controller, "PC" for a program change, "Note" for a note on,
        else "" (signal as in juce::ZEKMidiMapping). */
    static juce::String getTypeText (int signal);

    /** A MIDI note's name with sharps and octave, middle C (60) being "C3";
        "" outside 0..127. */
    static juce::String getNoteName (int noteNumber);
};
} // namespace ZEK
