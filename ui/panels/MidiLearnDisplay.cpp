/*
 * Connects the processor's MIDI learn to its overlay on each editor tick. While a learn is armed,
 * the overlay is put up showing "Listening...". Once the learn is no longer armed, the still
 * visible overlay is given the learnt event to show. attach must run first so the overlay's
 * "Cancel" reaches the processor.
 */
#include "ui/panels/MidiLearnDisplay.h"

#include "framework/ZEKAudioProcessorBase.h"

namespace ZEK
{
void MidiLearnDisplay::attach (ZEKAudioProcessorBase& processor, juce::ZEKMidiLearnComponent& overlay)
{
    // The processor is captured by reference, so it must outlive the overlay's onCancel.
    overlay.onCancel = [&processor] { processor.cancelMidiLearn(); };
}

void MidiLearnDisplay::tick (ZEKAudioProcessorBase& processor,
                             juce::ZEKMidiLearnComponent& overlay,
                             juce::Component& container)
{
    if (! processor.isMidiLearnActive())
        updateMidiLearnDisplay (processor, overlay);
    else if (! overlay.isVisible())
        showListening (overlay, container);
}

void MidiLearnDisplay::updateMidiLearnDisplay (ZEKAudioProcessorBase& processor,
                                               juce::ZEKMidiLearnComponent& overlay)
{
    // A cancelled learn lands here too, but "Cancel" has already hidden the overlay, so nothing is
    // shown for it.
    if (! overlay.isVisible())
        return;

    // A copy: the template as armed here, with what the audio thread learnt.
    const auto mapping = processor.getLearnMapping();
    const auto name = mapping.signal == juce::ZEKMidiMapping::signalNoteOn ? getNoteName (mapping.number)
                                                                           : juce::String();
    overlay.showDetected (getTypeText (mapping.signal), mapping.number, name);
}

void MidiLearnDisplay::showListening (juce::ZEKMidiLearnComponent& overlay, juce::Component& container)
{
    // The overlay is a child of container: cover it from its own origin.
    overlay.setBounds (container.getLocalBounds());
    overlay.toFront (false);
    overlay.setVisible (true);
    overlay.showListening();
}

juce::String MidiLearnDisplay::getTypeText (int signal)
{
    switch (signal)
    {
        case juce::ZEKMidiMapping::signalController:    return "CC";
        case juce::ZEKMidiMapping::signalProgramChange: return "PC";
        case juce::ZEKMidiMapping::signalNoteOn:        return "Note";
        default:                                        return {};
    }
}

juce::String MidiLearnDisplay::getNoteName (int noteNumber)
{
    // Rejects the overlay's default number -1 and anything past 127; 62 gives "D3".
    if (! juce::isPositiveAndBelow (noteNumber, 128))
        return {};

    return juce::MidiMessage::getMidiNoteName (noteNumber, true, true, 3);
}
} // namespace ZEK
