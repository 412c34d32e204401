/*
 * Tests the plugin's audio processor as a whole through its parameter tree. makeProcessor builds
 * one, optionally applies settings before prepareToPlay at 44.1 kHz, and set writes a value in the
 * parameter's own units through its normalised range, notifying the host. The tests check that
 * magnitude 0 mutes every mode's contribution while the modes stay enabled, matching all modes off
 * bit for bit. They also check that the level meters report channel 0's peak across a long block
 * and read 0 on an empty one, and that power off ends as an exact pass-through.
 */
#include <gtest/gtest.h>

#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"

#include <functional>
#include <memory>

namespace
{
using namespace paramIds;

// setUp may be empty, leaving the defaults; the sample rate is always 44.1 kHz.
std::unique_ptr<VantrelZirnaAudioProcessor> makeProcessor (int blockSize = 512, std::function<void (VantrelZirnaAudioProcessor&)> setUp = {})
{
    auto p = std::make_unique<VantrelZirnaAudioProcessor>();
    if (setUp)
        setUp (*p); // before any audio: switches act at once, without a fade
    p->prepareToPlay (44100.0, blockSize);
    return p;
}

void set (VantrelZirnaAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    // convertTo0to1 maps a value in the parameter's own units, such as 100 for a mix or -20 for
    // the output, to the normalised range.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void fillNoise (juce::AudioBuffer<float>& b, juce::Random& random)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (c, i, random.nextFloat() - 0.5f);
}
} // namespace

TEST (ChainInProcessor, MagnitudeZeroSilencesTheModesWhileTheyStayOn)
{
    auto all = makeProcessor();
    set (*all, paramMagnitude, 0);
    for (const auto* amount : { &paramWowFlutterModulationDepth, &paramModFXModulationAmount, &paramDelayMix, &paramReverbMix })
        set (*all, *amount, 100);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (1);
    fillNoise (block, random);
    all->processBlock (block, midi);

    auto& chain = all->zirnaProcessor;
    // The modes stay enabled; only their depth, amount and mix targets go to zero.
    EXPECT_TRUE (chain.zirnaMode.isEnabled());
    EXPECT_TRUE (chain.alienMode.isEnabled());
    EXPECT_TRUE (chain.starsMode.isEnabled());
    EXPECT_TRUE (chain.moonMode.isEnabled());
    EXPECT_EQ (chain.zirnaMode.depth, 0.0f);
    EXPECT_EQ (chain.alienMode.amount.getTargetValue(), 0.0f);
    EXPECT_EQ (chain.starsMode.mixProcessor.mix.getTargetValue(), 0.0f);
    EXPECT_EQ (chain.moonMode.mixProcessor.mix.getTargetValue(), 0.0f);
    EXPECT_EQ (all->magnitude.load(), 0.0f);

    // Delay and reverb on at magnitude 0 sound exactly like both off.
    auto wetModes = makeProcessor (512, [] (VantrelZirnaAudioProcessor& p) {
        set (p, paramMagnitude, 0);
        set (p, paramDelayMix, 100);
        set (p, paramReverbMix, 100);
    });
    auto modesOff = makeProcessor();

    for (int n = 0; n < 6; ++n)
    {
        fillNoise (block, random);
        juce::AudioBuffer<float> other (block);
        wetModes->processBlock (block, midi);
        modesOff->processBlock (other, midi);

        // Bitwise equality over six blocks, so no wet residue shows at any point.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (block.getSample (c, i), other.getSample (c, i)) << "block " << n << " channel " << c << " sample " << i;
    }

    EXPECT_TRUE (wetModes->zirnaProcessor.starsMode.isEnabled());
    EXPECT_TRUE (wetModes->zirnaProcessor.moonMode.isEnabled());
}

TEST (ChainInProcessor, MetersHoldTheLoudestSampleOfALongBlock)
{
    auto processor = makeProcessor (256);
    set (*processor, paramOutput, -20);

    // Longer than the chain takes at once: the loudest sample sits in a later slice.
    juce::AudioBuffer<float> block (2, 40000);
    block.clear();
    block.setSample (0, 100, 0.25f);
    block.setSample (0, 30000, -0.5f);
    block.setSample (1, 20000, 0.9f); // channel 1 is never metered
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);

    // 0.5 is the later, negative spike on channel 0; the 0.25 before it and channel 1's 0.9 do not
    // count.
    EXPECT_EQ (processor->inputLevel.load(), 0.5f);

    float outputPeak = 0.0f;
    for (int i = 0; i < block.getNumSamples(); ++i)
        outputPeak = juce::jmax (outputPeak, std::abs (block.getSample (0, i)));
    EXPECT_EQ (processor->outputLevel.load(), outputPeak);
    EXPECT_GT (outputPeak, 0.0f);
    // -20 dB scales the 0.5 peak to about 0.05; the bound 0.2 leaves room for overshoot.
    EXPECT_LT (outputPeak, 0.2f); // -20 dB, with the cutoff filters' overshoot

    // An empty block reads 0 on both meters.
    juce::AudioBuffer<float> empty (2, 0);
    // A zero-sample block resets both meters to 0.
    processor->processBlock (empty, midi);
    EXPECT_EQ (processor->inputLevel.load(), 0.0f);
    EXPECT_EQ (processor->outputLevel.load(), 0.0f);
}

TEST (ChainInProcessor, PowerOffPassesTheInputThrough)
{
    auto processor = makeProcessor();
    set (*processor, paramPower, 0);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (4);

    for (int n = 0; n < 3; ++n) // the 10 ms fade-out ends within the second block
    {
        fillNoise (block, random);
        processor->processBlock (block, midi);
    }

    fillNoise (block, random);
    // A copy of the fourth block taken before processing, for the exact comparison below.
    const juce::AudioBuffer<float> input (block);
    processor->processBlock (block, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (block.getSample (c, i), input.getSample (c, i));
}
