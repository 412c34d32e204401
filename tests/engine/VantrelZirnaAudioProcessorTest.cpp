#include <gtest/gtest.h>

#include "engine/VantrelZirnaAudioProcessor.h"

#include <cmath>
#include <limits>

namespace
{
using Set = juce::AudioChannelSet;

/** A play head that reports a chosen tempo, or no tempo at all. */
struct FixedPlayHead : juce::AudioPlayHead
{
    juce::Optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};

void setLayout (juce::AudioProcessor& p, Set in, Set out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    ASSERT_TRUE (p.setBusesLayout (l));
}

void fill (juce::AudioBuffer<float>& b, int channel, float scale)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        b.setSample (channel, i, scale * std::sin (0.01f * (float) i));
}
} // namespace

TEST (VantrelZirnaAudioProcessor, TempoFromThePlayHead)
{
    VantrelZirnaAudioProcessor p;
    p.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getCurrentBpm(), 120.0) << "no play head";

    FixedPlayHead head;
    p.setPlayHead (&head);
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getCurrentBpm(), 120.0) << "play head without a tempo";

    struct Step { double reported; double expected; };
    const Step steps[] = {
        { 90.0, 90.0 },
        { std::numeric_limits<double>::quiet_NaN(), 90.0 },
        { std::numeric_limits<double>::infinity(), 90.0 },
        { 0.0, 90.0 },
        { -30.0, 90.0 },
        { 174.0, 174.0 },
    };

    for (const auto& s : steps)
    {
        head.bpm = s.reported;
        p.processBlock (buffer, midi);
        EXPECT_EQ (p.getCurrentBpm(), s.expected) << "reported " << s.reported;
    }

    p.setPlayHead (nullptr);
}

TEST (VantrelZirnaAudioProcessor, ChannelHandling)
{
    struct Case { Set in, out; };
    const Case cases[] = { { Set::mono(), Set::stereo() }, { Set::mono(), Set::mono() }, { Set::stereo(), Set::stereo() } };

    for (const auto& c : cases)
    {
        VantrelZirnaAudioProcessor p;
        setLayout (p, c.in, c.out);
        p.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        fill (buffer, 0, 0.5f);
        fill (buffer, 1, -0.25f);
        const juce::AudioBuffer<float> input (buffer);

        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        const int numIn = c.in.size();
        const int numOut = c.out.size();

        // Every output channel carries the chain's result of its work channel;
        // a mono input feeds both work channels.
        for (int ch = 0; ch < numOut; ++ch)
        {
            const int source = numIn == 1 ? 0 : ch;
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), input.getSample (source, i)) << c.in.getDescription() << " -> " << c.out.getDescription();
        }
    }
}

TEST (VantrelZirnaAudioProcessor, LongBlocksAreProcessedWhole)
{
    VantrelZirnaAudioProcessor p;
    p.prepareToPlay (44100.0, 64);

    for (int length : { 0, 1, 65, 16385, 70000 })
    {
        juce::AudioBuffer<float> buffer (2, juce::jmax (1, length));
        buffer.setSize (2, length, false, false, true);
        fill (buffer, 0, 1.0f);
        fill (buffer, 1, 1.0f);
        const juce::AudioBuffer<float> input (buffer);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);

        for (int i = 0; i < length; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }
}

TEST (VantrelZirnaAudioProcessor, CreateEditorTwiceGivesTwoEditors)
{
    VantrelZirnaAudioProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> a (p.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> b (p.createEditor());
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a.get(), b.get());
}
