/*
 * Checks what a freshly made VantrelZirnaAudioProcessor reports about itself, which bus layouts it
 * accepts, how bypassed processing treats each channel, and that a parameter change marks the
 * preset as changed. It also checks that a second MIDI learn replaces the first. Each test owns a
 * new processor through a unique_ptr, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/processor/VantrelZirnaAudioProcessor.h"

namespace
{
using Set = juce::AudioChannelSet;

// The inputs are added in list order before the single output, so an empty list gives a layout
// with no input bus at all, as the "no input bus" case needs.
juce::AudioProcessor::BusesLayout layout (std::initializer_list<Set> ins, Set out)
{
    juce::AudioProcessor::BusesLayout l;
    for (const auto& in : ins)
        l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}
} // namespace

TEST (ZEKAudioProcessorBase, FreshProcessorDescribesItself)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;
    EXPECT_EQ (p.getName(), "Vantrel Zirna");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isNotEmpty());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.guiLastView.load(), -1);
    EXPECT_EQ (p.inputMode.load(), 1);
    EXPECT_FALSE (p.liveSetsEnabled);
    EXPECT_FALSE (p.midiMappingsEnabled);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (ZEKAudioProcessorBase, AcceptedLayouts)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;

    struct Case { juce::AudioProcessor::BusesLayout l; bool accepted; const char* name; };
    // Among these cases, a mono or stereo input feeding an output with at least as many channels
    // is accepted. Stereo into mono, a missing input bus and 5.1 on either side are refused.
    const Case cases[] = {
        { layout ({ Set::mono() }, Set::mono()), true, "mono/mono" },
        { layout ({ Set::stereo() }, Set::stereo()), true, "stereo/stereo" },
        { layout ({ Set::mono() }, Set::stereo()), true, "mono/stereo" },
        { layout ({ Set::stereo() }, Set::mono()), false, "stereo/mono" },
        { layout ({}, Set::stereo()), false, "no input bus" },
        { layout ({ Set::create5point1() }, Set::create5point1()), false, "5.1/5.1" },
        { layout ({ Set::mono() }, Set::create5point1()), false, "mono/5.1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (c.l), c.accepted) << c.name;
}

TEST (ZEKAudioProcessorBase, BypassedProcessing)
{
    struct Case { Set in, out; bool channel1EqualsChannel0; };
    const Case cases[] = {
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
    };

    for (const auto& c : cases)
    {
        auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
        auto& p = *owner;
        // The layout is applied without enabling buses, but the buffer always has two channels, so
        // bypass sees two channels even for a mono bus.
        p.setBusesLayoutWithoutEnabling (layout ({ c.in }, c.out));
        juce::AudioBuffer<float> buffer (2, 64);

        // Channel 0 holds i and channel 1 holds -i, so a copy of channel 0 into channel 1 shows as
        // a sign change: at sample 5 it would read 5 instead of -5.
        for (int i = 0; i < 64; ++i)
        {
            buffer.setSample (0, i, (float) i);
            buffer.setSample (1, i, (float) -i);
        }

        juce::AudioBuffer<float> before (buffer);
        juce::MidiBuffer midi;
        p.processBlockBypassed (buffer, midi);

        for (int i = 0; i < 64; ++i)
        {
            EXPECT_EQ (buffer.getSample (0, i), before.getSample (0, i));
            // Only mono in and stereo out turns channel 1 into a copy of channel 0. Stereo to mono
            // leaves the second channel as it was.
            EXPECT_EQ (buffer.getSample (1, i), c.channel1EqualsChannel0 ? before.getSample (0, i) : before.getSample (1, i));
        }
    }
}

TEST (ZEKAudioProcessorBase, ParameterChangeMarksPresetChanged)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;
    // The flag is cleared first, so the check can only pass if parameterChanged sets it. Any ID,
    // even an unknown one, marks the preset.
    p.presetManager->changed = false;
    p.parameterChanged ("anythingAtAll", 0.5f);
    EXPECT_TRUE (p.presetManager->changed.load());
}

TEST (ZEKAudioProcessorBase, MidiLearnKeepsTheLastTemplate)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;
    juce::ZEKMidiMapping first;
    first.type = 1;
    first.data1 = "paramMix";
    juce::ZEKMidiMapping second;
    second.type = 3;
    second.data1 = "/presets/x.vantrel";
    second.number = 12;

    // The second call comes without ending the first learn. It replaces the template whole,
    // including the number that the first one never set.
    p.startMidiLearn (first);
    p.startMidiLearn (second);
    EXPECT_TRUE (p.isMidiLearnActive());
    const auto learn = p.getLearnMapping();
    EXPECT_EQ (learn.type, 3);
    EXPECT_EQ (learn.data1, "/presets/x.vantrel");
    EXPECT_EQ (learn.number, 12);
}
