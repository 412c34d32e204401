/*
 * Runs whole processor instances through processBlock to check the conditions a host creates.
 * These cover play head tempo, input and output channel layouts, the power switch, blocks longer
 * than the prepared size, editor creation, non-finite input samples and sample rates the processor
 * refuses. Several tests build a second instance and compare the two outputs sample by sample, so
 * they rely on equal settings and equal input giving equal output. Helpers in the anonymous
 * namespace supply a play head with a settable tempo, a layout setter and a repeatable sine fill.
 * AllocationCounter and ZeroedSamples let the rate test check that a refused prepare leaves memory
 * untouched.
 */
#include <gtest/gtest.h>

#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "engine/blocks/ZeroedSamples.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;

/** A play head that reports a chosen tempo, or no tempo at all. */
struct FixedPlayHead : juce::AudioPlayHead
{
    // An empty Optional reports a position that has no tempo in it.
    juce::Optional<double> bpm;

    // Only the tempo is set in the returned position, so the processor can take nothing else from
    // this play head.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};

// Sets exactly one input bus and one output bus; the assertion fails the test if the processor
// rejects the pair.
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
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;
    p.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    p.processBlock (buffer, midi);
    // With no play head at all, the processor reports a tempo of 120.
    EXPECT_EQ (p.getCurrentBpm(), 120.0) << "no play head";

    FixedPlayHead head;
    p.setPlayHead (&head);
    p.processBlock (buffer, midi);
    // A play head that gives no tempo leaves 120 in place.
    EXPECT_EQ (p.getCurrentBpm(), 120.0) << "play head without a tempo";

    struct Step { double reported; double expected; };
    // Steps run in order. The NaN, infinite, zero and negative rows each expect 90, the last
    // usable tempo, and 174 then replaces it.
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

        // What the chain and its modes work with, not only what the processor reports.
        auto& chain = p.zirnaProcessor;
        // The chain and each of its four modes must hold the same tempo the processor reports.
        for (const juce::ZEKProcessorBase* node : { static_cast<juce::ZEKProcessorBase*> (&chain),
                                                    static_cast<juce::ZEKProcessorBase*> (&chain.zirnaMode),
                                                    static_cast<juce::ZEKProcessorBase*> (&chain.alienMode),
                                                    static_cast<juce::ZEKProcessorBase*> (&chain.starsMode),
                                                    static_cast<juce::ZEKProcessorBase*> (&chain.moonMode) })
            EXPECT_EQ (node->getBpm(), s.expected) << "reported " << s.reported;
    }

    // head is destroyed before owner, so the play head is cleared first and the processor never
    // keeps a pointer to it.
    p.setPlayHead (nullptr);
}

// Compares each supported layout with a stereo reference instance whose chain is driven by hand.
TEST (VantrelZirnaAudioProcessor, ChannelHandling)
{
    // With every mode on, so that the channels differ. The reference runs the chain of a
    // like instance directly on a two-channel work copy of what each layout feeds it.
    auto makeProcessor = [] (Set in, Set out)
    {
        auto p = std::make_unique<VantrelZirnaAudioProcessor>();
        setLayout (*p, in, out);
        // Normalised 0.5 on a 0–100 range is 50%, enough to make every effect audible.
        for (const char* id : { "paramWowFlutterModulationDepth", "paramModFXModulationAmount", "paramDelayMix", "paramReverbMix" })
            p->parameters.getParameter (id)->setValueNotifyingHost (0.5f);
        // Full modulation stereo width makes the two output channels differ, which the check at
        // the end of the loop needs.
        p->parameters.getParameter ("paramWowFlutterModStereo")->setValueNotifyingHost (1.0f);
        p->prepareToPlay (48000.0, 512);
        return p;
    };

    struct Case { Set in, out; };
    const Case cases[] = { { Set::mono(), Set::stereo() }, { Set::mono(), Set::mono() }, { Set::stereo(), Set::stereo() } };

    for (const auto& c : cases)
    {
        const auto name = c.in.getDescription() + " -> " + c.out.getDescription();
        auto p = makeProcessor (c.in, c.out);
        auto reference = makeProcessor (Set::stereo(), Set::stereo());
        juce::MidiBuffer midi;

        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            fill (buffer, 0, 0.5f);
            fill (buffer, 1, -0.25f); // ignored with a mono input
            // The untouched input is kept to compare any output channel the processor must leave
            // alone.
            const juce::AudioBuffer<float> input (buffer);

            // A mono input feeds both work channels.
            juce::AudioBuffer<float> work (2, 512);
            work.copyFrom (0, 0, input, 0, 0, 512);
            // A mono input copies channel 0 into both work channels; a stereo input uses its own
            // channel 1.
            work.copyFrom (1, 0, input, c.in.size() == 2 ? 1 : 0, 0, 512);
            const int numOut = c.out.size(); // a mono output runs the chain on one channel
            // The same pointers serve as input and output, so the reference result is written into
            // work.
            reference->zirnaProcessor.process (work.getArrayOfWritePointers(), work.getArrayOfWritePointers(), 512, numOut, numOut);

            p->processBlock (buffer, midi);

            // Every output channel carries its work channel's result; a mono output never
            // writes the second channel of the buffer.
            for (int ch = 0; ch < 2; ++ch)
            {
                // Channels below the output count must match the reference; the rest must still
                // hold the input.
                const auto& expected = ch < c.out.size() ? work : input;

                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << name << ", channel " << ch << ", sample " << i;
            }

            // Only on the last block of a stereo output, once the effects have built up: more than
            // 256 of the 512 sample pairs must differ.
            if (c.out.size() == 2 && block == 3)
            {
                int differing = 0;
                for (int i = 0; i < 512; ++i)
                    differing += work.getSample (0, i) != work.getSample (1, i) ? 1 : 0;
                EXPECT_GT (differing, 256) << name << ": the channels must differ";
            }
        }
    }
}

TEST (VantrelZirnaAudioProcessor, PowerOffPassesTheInputUnchanged)
{
    auto p = std::make_unique<VantrelZirnaAudioProcessor>();
    p->prepareToPlay (44100.0, 256);
    // A normalised 0 switches the bool power parameter off.
    p->parameters.getParameter ("paramPower")->setValueNotifyingHost (0.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // The 10 ms fade (441 steps) is over after two blocks.
    for (int block = 0; block < 3; ++block)
    {
        fill (buffer, 0, 0.5f);
        fill (buffer, 1, -0.25f);
        p->processBlock (buffer, midi);
    }

    // Fresh input, compared with exact equality, so the output must keep the input samples bit for
    // bit.
    juce::AudioBuffer<float> input (2, 256);
    fill (input, 0, 0.5f);
    fill (input, 1, -0.25f);
    buffer.makeCopyOf (input);
    p->processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

// Prepared for 64 samples, then fed 0, 1, 65, 16385 and 70000 samples; every output sample must be
// finite.
TEST (VantrelZirnaAudioProcessor, LongBlocksAreProcessedWhole)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;
    p.prepareToPlay (44100.0, 64);

    for (int length : { 0, 1, 65, 16385, 70000 })
    {
        // Allocated with at least one sample, then resized with avoidReallocating, so a length of
        // 0 leaves a buffer with no samples.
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

// Each call must return a distinct editor; both are deleted before owner, since they are declared
// after it.
TEST (VantrelZirnaAudioProcessor, CreateEditorTwiceGivesTwoEditors)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& p = *owner;
    std::unique_ptr<juce::AudioProcessorEditor> a (p.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> b (p.createEditor());
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_NE (a.get(), b.get());
}

TEST (VantrelZirnaAudioProcessor, NonFiniteInputSamplesEnterAsSilence)
{
    // Two instances with every effect on; one gets NaN and infinite samples
    // where the other gets zeros. Their outputs must stay identical.
    auto makeProcessor = []
    {
        auto p = std::make_unique<VantrelZirnaAudioProcessor>();
        p->prepareToPlay (44100.0, 256);
        for (const char* id : { "paramWowFlutterModulationDepth", "paramModFXModulationAmount", "paramDelayMix", "paramReverbMix" })
            p->parameters.getParameter (id)->setValueNotifyingHost (1.0f);
        return p;
    };

    auto poisoned = makeProcessor();
    auto clean = makeProcessor();
    juce::MidiBuffer midi;

    // Forty blocks, so the delay and reverb tails that follow block 2 are compared as well.
    for (int block = 0; block < 40; ++block)
    {
        juce::AudioBuffer<float> a (2, 256), b (2, 256);
        fill (a, 0, 0.5f);
        fill (a, 1, -0.5f);
        b.makeCopyOf (a);

        // Only block 2 is changed: three bad samples across both channels, with zeros at the same
        // spots in b; equal outputs show each bad sample entered as 0.
        if (block == 2)
        {
            a.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
            a.setSample (1, 11, std::numeric_limits<float>::infinity());
            a.setSample (0, 12, -std::numeric_limits<float>::infinity());
            b.setSample (0, 10, 0.0f);
            b.setSample (1, 11, 0.0f);
            b.setSample (0, 12, 0.0f);
        }

        poisoned->processBlock (a, midi);
        clean->processBlock (b, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_TRUE (std::isfinite (a.getSample (ch, i))) << "block " << block;
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "block " << block;
            }
    }
}

TEST (VantrelZirnaAudioProcessor, RatesItDoesNotRunAtGiveSilenceUntilAUsableOne)
{
    // Every effect on (delay and reverb half wet, so that the input is heard at once); the
    // left output of a run of blocks of a 100 Hz sine.
    auto makeProcessor = []
    {
        // makeProcessor calls no prepareToPlay, so each case prepares the rate it tests.
        auto p = std::make_unique<VantrelZirnaAudioProcessor>();
        for (const auto& [id, value] : { std::pair { "paramWowFlutterModulationDepth", 1.0f }, { "paramModFXModulationAmount", 1.0f },
                                         { "paramDelayMix", 0.5f }, { "paramReverbMix", 0.5f } })
            p->parameters.getParameter (id)->setValueNotifyingHost (value);
        return p;
    };
    // The sine index is block × 256 + i, so the phase runs on across blocks; the right channel is
    // inverted, and the left output of every block is returned in one vector.
    auto run = [] (VantrelZirnaAudioProcessor& p, double rate, int numBlocks)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int i = 0; i < 256; ++i)
            {
                const auto x = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * (block * 256 + i) / rate);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, -x);
            }

            p.processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
        }

        return out;
    };

    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    // Not a rate at all, or beyond what the processor runs at: nothing is prepared or
    // allocated, blocks come out silent, and a later usable rate runs exactly as if the
    // refused one had never come (twin: the same history without it).
    for (double rate : { 0.0, -48000.0, nan, inf, -inf, 999.0, 768001.0, 1.0e12 })
    {
        for (bool afterAUsableRate : { false, true })
        {
            const auto what = "rate " + std::to_string (rate) + (afterAUsableRate ? " after 48 kHz" : " first");
            auto p = makeProcessor();
            // The twin gets the same history without the refused rate.
            auto twin = makeProcessor();

            if (afterAUsableRate)
                for (auto* q : { p.get(), twin.get() })
                {
                    q->prepareToPlay (48000.0, 256);
                    run (*q, 48000.0, 2);
                }

            // The mapped byte count must be the same after the refused prepare, so that call maps
            // no new memory.
            const auto mapped = ZeroedSamples::getMappedBytes();
            {
                AllocationCounter::Scope scope;
                p->prepareToPlay (rate, 256);
                // The refused prepare must allocate nothing inside this scope.
                EXPECT_EQ (scope.count(), 0u) << what;
            }
            EXPECT_EQ (ZeroedSamples::getMappedBytes(), mapped) << what;

            // Running at 48 kHz only builds the sine; the processor still holds the refused rate,
            // so every sample must be exactly 0.
            for (float x : run (*p, 48000.0, 3))
                ASSERT_EQ (x, 0.0f) << what;
            // The input and output levels must stay at 0 as well.
            EXPECT_EQ (p->inputLevel.load(), 0.0f) << what;
            EXPECT_EQ (p->outputLevel.load(), 0.0f) << what;

            p->prepareToPlay (48000.0, 256);
            twin->prepareToPlay (48000.0, 256);
            const auto out = run (*p, 48000.0, 8);
            // Exact vector equality with the twin shows the refused rate left no trace.
            EXPECT_EQ (out, run (*twin, 48000.0, 8)) << what;
            // The peak must be above 0.01, so the match above is not just two silent outputs.
            EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.01f) << what;
        }
    }

    // The lowest and the highest rate it runs at, for a tenth of a second.
    for (double rate : { VantrelZirnaAudioProcessor::lowestSampleRate, VantrelZirnaAudioProcessor::highestSampleRate })
    {
        auto p = makeProcessor();
        p->prepareToPlay (rate, 256);
        // rate / 10 samples at 256 per block is rate / 2560 blocks; at 48000 that gives 18 + 1 =
        // 19 blocks, or 4864 samples, just over a tenth of a second.
        const auto out = run (*p, rate, (int) rate / 2560 + 1);
        EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float x) { return std::isfinite (x); })) << rate;
        EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.01f) << rate;
    }
}
