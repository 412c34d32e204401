/*
 * Runs a ZirnaProcessor chain in place on JUCE buffers and compares each sample exactly with an
 * expected result, often built by running the same stages by hand. The fixture holds one chain, a
 * 512-sample stereo buffer and a random source with a fixed seed, so every run sees the same
 * noise. A test changes settings first, then calls prepare, then runs blocks. The tests cover the
 * dry/wet mix and the gains, how magnitude scales the mode amounts, mono output, the filter
 * position, the meters, empty and oversized blocks, and the output stage fed by the last mode.
 */
#include <gtest/gtest.h>

#include "engine/processor/ZirnaProcessor.h"

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;

/** A prepared chain on the heap (the modes make it large) with a stereo block of noise. */
struct EffectChain : public ::testing::Test
{
    std::unique_ptr<ZirnaProcessor> chain = std::make_unique<ZirnaProcessor>();
    juce::AudioBuffer<float> block { 2, blockSize };
    // Seed 7 makes the noise, and with it every exact comparison, the same on every run.
    juce::Random random { 7 };

    // Passes the rate, the largest block and the channel count; the chain is prepared for blocks
    // of up to 512 samples.
    void prepare() { chain->prepare ({ rate, (juce::uint32) blockSize, 2 }); }

    // Fills uniform noise in -level..level on every channel, so the default level gives -0.5..0.5.
    void fillNoise (juce::AudioBuffer<float>& b, float level = 0.5f)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * level);
    }

    // Passes the same pointers as input and output, so the chain works in place; a count below the
    // buffer's channel count leaves the extra channels out, as the mono test checks.
    void run (juce::AudioBuffer<float>& b, int numChannels)
    {
        auto* const* channels = b.getArrayOfWritePointers();
        chain->process (channels, channels, b.getNumSamples(), numChannels, numChannels);
    }

    /** What the gain node multiplies by once its ramp has settled. */
    static float settledFactor (const ZEK::GainProcessor& gain)
    {
        // The expression reduces to the target itself, since (t - 1) * 1 + 1 = t; at -7 dB that is
        // about 0.4467. It reads the target, not the current value, so it holds only once the ramp
        // has ended.
        return (gain.getGain().getTargetValue() - 1.0f) * 1.0f + 1.0f;
    }
};

// Largest absolute sample of one channel, the value the meters are checked against; 0 for an empty
// buffer.
float channelPeak (const juce::AudioBuffer<float>& b, int channel)
{
    float peak = 0.0f;
    for (int i = 0; i < b.getNumSamples(); ++i)
        peak = juce::jmax (peak, std::abs (b.getSample (channel, i)));
    return peak;
}
} // namespace

TEST_F (EffectChain, MixZeroGivesTheDryInputTimesTheOutputGain)
{
    // The +12 dB input gain and the enabled wow/flutter mode must leave no trace: at mix 0 the
    // output is the raw input times the output gain alone, so the dry signal is taken before the
    // input gain.
    chain->inputGain.setGainDecibels (12.0f);
    chain->outputGain.setGainDecibels (-7.0f);
    chain->dryWetMix.mix.setTargetValue (0.0f);
    chain->zirnaMode.setEnabled (true);
    chain->setWowFlutterAmount (100.0f);
    prepare();

    // Three blocks in a row, so any state carried from block to block would also have to stay out
    // of the dry result.
    for (int n = 0; n < 3; ++n)
    {
        fillNoise (block);
        juce::AudioBuffer<float> input (block);
        run (block, 2);

        const float factor = settledFactor (chain->outputGain);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (c, i), input.getSample (c, i) * factor) << "channel " << c << " sample " << i;
    }
}

TEST_F (EffectChain, MagnitudeScalesEveryAmount)
{
    // magnitude 30 with a wow/flutter amount of 70, in either order
    chain->setMagnitude (30.0f);
    chain->setWowFlutterAmount (70.0f);
    // Depth is 1.15 × amount/100 × magnitude/100, here 1.15 × 0.7 × 0.3 = 0.2415, which a float
    // holds as 0.24149999. The same value in either call order shows that each setter works from
    // both stored values.
    EXPECT_EQ (chain->zirnaMode.depth, 0.24149999f);

    auto other = std::make_unique<ZirnaProcessor>();
    other->setWowFlutterAmount (70.0f);
    other->setMagnitude (30.0f);
    EXPECT_EQ (other->zirnaMode.depth, 0.24149999f);

    // Magnitude 0 silences every mode's depth and wet level and leaves the amounts alone.
    chain->modFxAmount = 100.0f;
    chain->setWowFlutterAmount (100.0f);
    chain->setDelayAmount (100.0f);
    chain->setReverbAmount (100.0f);
    // modFxAmount is written as a plain field, so a setMagnitude call is what carries it into the
    // alien mode; at magnitude 100 it comes back as an amount of 1.0.
    chain->setMagnitude (0.0f);
    // The amounts stay at 100 while every derived level drops to 0, so a later magnitude can
    // restore them.
    EXPECT_EQ (chain->magnitudeFactor, 0.0f);
    EXPECT_EQ (chain->zirnaMode.depth, 0.0f);
    EXPECT_EQ (chain->alienMode.amount.getTargetValue(), 0.0f);
    EXPECT_EQ (chain->starsMode.mixProcessor.mix.getTargetValue(), 0.0f);
    EXPECT_EQ (chain->moonMode.mixProcessor.mix.getTargetValue(), 0.0f);
    EXPECT_EQ (chain->delayAmount, 100.0f);
    EXPECT_EQ (chain->reverbAmount, 100.0f);

    // Full magnitude gives the full amounts back.
    chain->setMagnitude (100.0f);
    // 1.15 × 1 × 1; the other three levels return to amount/100 = 1.
    EXPECT_EQ (chain->zirnaMode.depth, 1.15f);
    EXPECT_EQ (chain->alienMode.amount.getTargetValue(), 1.0f);
    EXPECT_EQ (chain->starsMode.mixProcessor.mix.getTargetValue(), 1.0f);
    EXPECT_EQ (chain->moonMode.mixProcessor.mix.getTargetValue(), 1.0f);
}

TEST_F (EffectChain, MonoOutputLeavesTheRightFiltersIdle)
{
    prepare();
    fillNoise (block);
    // Silence with a single spike on channel 1 makes any processing of that channel show up in the
    // exact check below, and the spike would top the meters if they read it.
    block.clear (1, 0, blockSize);
    block.setSample (1, 3, 5.0f); // channel 1 is not part of a mono output
    const juce::AudioBuffer<float> input (block);

    // One channel in and out, so only channel 0 is processed.
    run (block, 1);

    // Non-zero state in the left filters proves they ran, so the zeros on the right mean the right
    // filters sat idle, not that they saw silence.
    EXPECT_NE (chain->highPassLeft.band, 0.0f);
    EXPECT_NE (chain->lowPassLeft.low, 0.0f);
    for (auto* idle : { &chain->highPassRight, &chain->lowPassRight })
    {
        EXPECT_EQ (idle->low, 0.0f);
        EXPECT_EQ (idle->high, 0.0f);
        EXPECT_EQ (idle->band, 0.0f);
    }

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (block.getSample (1, i), input.getSample (1, i));

    // The meters read channel 0 only; with the default input gain the input peak equals the raw
    // peak.
    EXPECT_EQ (chain->inputPeak, channelPeak (input, 0));
    EXPECT_EQ (chain->outputPeak, channelPeak (block, 0));
}

TEST_F (EffectChain, FilterPositionMovesBetweenBlocksAndKeepsFilterState)
{
    chain->zirnaMode.setEnabled (true);
    chain->setWowFlutterAmount (80.0f);
    // Every slot is filled with the same cutoff, so the hand-run filters below can use constant
    // 300 and 3000 Hz.
    chain->highPassCutoff.fill (300.0f);
    chain->lowPassCutoff.fill (3000.0f);
    prepare();

    // The same stages, run by hand in the order each position asks for.
    auto mode = std::make_unique<ZirnaModeProcessor>();
    // Copies the depth the chain took from the 80% amount, so the hand-run mode is set up like the
    // chain's own.
    mode->depth = chain->zirnaMode.depth;
    mode->updateDepths();
    mode->prepare ({ rate, (juce::uint32) blockSize, 2 });
    // One fresh filter pair per channel, kept across all five blocks just as the chain keeps its
    // own.
    StateVariableFilter highPass[2], lowPass[2];
    for (int c = 0; c < 2; ++c)
    {
        highPass[c].prepare (rate);
        lowPass[c].prepare (rate);
    }

    // Resonance is 0 on both stages: high pass first, then low pass on its output.
    auto filters = [&] (juce::AudioBuffer<float>& b) {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (c, i, lowPass[c].processLowPass (highPass[c].processHighPass (b.getSample (c, i), 300.0f, 0.0f), 3000.0f, 0.0f));
    };
    auto wobble = [&] (juce::AudioBuffer<float>& b) {
        auto* const* channels = b.getArrayOfWritePointers();
        mode->process (channels, channels, b.getNumSamples(), 2, 2);
    };

    // Position 1 runs the mode before the filters, and 0 runs the filters before it. Moving 1→0
    // and back between blocks while the hand-run stages keep their state means the chain must
    // carry both filter and mode state through a move rather than reset it.
    for (int filterMode : { 1, 1, 0, 0, 1 })
    {
        SCOPED_TRACE (filterMode);
        chain->filterMode = filterMode;
        fillNoise (block);
        juce::AudioBuffer<float> expected (block);

        if (filterMode == 1)
        {
            wobble (expected);
            filters (expected);
        }
        else
        {
            filters (expected);
            wobble (expected);
        }

        run (block, 2);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
    }
}

TEST_F (EffectChain, MetersReadChannelZeroAfterEachGain)
{
    chain->inputGain.setGainDecibels (6.0f);
    chain->outputGain.setGainDecibels (-20.0f);
    chain->filterMode = 0; // the input meter still reads before the filters
    prepare();

    // Noise at 0.25 times the 6 dB factor (about 2) stays near 0.5 at most on channel 0, while the
    // 0.9 sample below would read about 1.8, so a meter reading channel 1 would show it.
    fillNoise (block, 0.25f);
    block.setSample (1, 10, 0.9f); // louder on channel 1: the meters never read it
    const juce::AudioBuffer<float> input (block);
    run (block, 2);

    // The expected input peak is channel 0 after the input gain and before the filters, even with
    // filterMode 0.
    const float inputFactor = settledFactor (chain->inputGain);
    float expectedInput = 0.0f;
    for (int i = 0; i < blockSize; ++i)
        expectedInput = juce::jmax (expectedInput, std::abs (input.getSample (0, i) * inputFactor));

    EXPECT_EQ (chain->inputPeak, expectedInput);
    EXPECT_EQ (chain->outputPeak, channelPeak (block, 0));
    // -20 dB is a factor of 0.1; the 0.2 bound leaves room for what the filters add to the peak.
    EXPECT_LT (chain->outputPeak, expectedInput * 0.2f);
}

TEST_F (EffectChain, EmptyBlockLeavesTheBlockAndZeroesTheMeters)
{
    prepare();
    fillNoise (block);
    run (block, 2);
    // The meters are non-zero first, so zeros after the empty call show a reset and not a
    // leftover.
    ASSERT_GT (chain->inputPeak, 0.0f);

    float left = 1.0f, right = 2.0f;
    float* channels[] = { &left, &right };
    // With zero samples, both one-sample arrays must come back as they were.
    chain->process (channels, channels, 0, 2, 2);

    EXPECT_EQ (left, 1.0f);
    EXPECT_EQ (right, 2.0f);
    EXPECT_EQ (chain->inputPeak, 0.0f);
    EXPECT_EQ (chain->outputPeak, 0.0f);
}

TEST_F (EffectChain, ModesOffGivesTheInputThroughTheFilters)
{
    prepare();
    fillNoise (block);
    juce::AudioBuffer<float> expected (block);

    // The modes start disabled, and the default settings must reduce the chain exactly to a 16 Hz
    // high pass feeding a 20 kHz low pass, with no gain or mix change visible.
    StateVariableFilter highPass[2], lowPass[2];
    for (int c = 0; c < 2; ++c)
    {
        highPass[c].prepare (rate);
        lowPass[c].prepare (rate);
        for (int i = 0; i < blockSize; ++i)
            expected.setSample (c, i, lowPass[c].processLowPass (highPass[c].processHighPass (expected.getSample (c, i), 16.0f, 0.0f), 20000.0f, 0.0f));
    }

    run (block, 2);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i));
}

TEST_F (EffectChain, BlocksLongerThanPreparedAreProcessedInSlices)
{
    prepare();
    auto sliced = std::make_unique<ZirnaProcessor>();
    // This chain's largest block is 64 samples, so the same 3000 samples pass in smaller slices;
    // identical output shows that slice boundaries leave no trace.
    sliced->prepare ({ rate, 64u, 2 });

    juce::AudioBuffer<float> longBlock (2, 3000);
    fillNoise (longBlock);
    juce::AudioBuffer<float> copy (longBlock);

    run (longBlock, 2);
    auto* const* channels = copy.getArrayOfWritePointers();
    sliced->process (channels, channels, copy.getNumSamples(), 2, 2);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ (copy.getSample (c, i), longBlock.getSample (c, i));

    // The slices end in different places, 3000 = 5 × 512 + 440 = 46 × 64 + 56, yet the input
    // meters must agree.
    EXPECT_EQ (sliced->inputPeak, chain->inputPeak);
}

TEST_F (EffectChain, LastModeFeedingTheOutputStageMatchesTheOutputStagesOwnPass)
{
    // The same chain twice, one with its output stage always run as a pass of its own; the
    // steps switch the modes, sub-modes and output settings the way the fed form depends on.
    auto reference = std::make_unique<ZirnaProcessor>();
    // Only the reference sets fuseOutputStage; the chain under test keeps its default.
    reference->fuseOutputStage = false;
    ZirnaProcessor* const chains[] = { chain.get(), reference.get() };

    for (auto* c : chains)
    {
        c->highPassCutoff.fill (120.0f);
        c->lowPassCutoff.fill (9000.0f);
        // Setting both current and target starts the mix at 0.7 with no ramp.
        c->dryWetMix.mix.setCurrentAndTargetValue (0.7f);
        c->outputGain.setGainDecibels (-3.0f);
        c->setWowFlutterAmount (60.0f);
        c->alienMode.setModulationAmount (0.8f);
        c->setDelayAmount (50.0f);
        c->setReverbAmount (50.0f);
        c->alienMode.setMode (AlienModeProcessor::flangerMode);
        c->starsMode.setTapeDelayTime (0.004f);   // shorter than most blocks: lines read what the block wrote
        // At 48 kHz the 0.004 s tape delay is 192 samples, shorter than the 333-, 512- and
        // 2000-sample blocks.
        c->prepare ({ 48000.0, (juce::uint32) blockSize, 2 });

        // The test starts with only the alien mode on, switched without fades, so the first step
        // begins from a settled state.
        for (juce::ZEKProcessorBase* mode : { (juce::ZEKProcessorBase*) &c->zirnaMode, (juce::ZEKProcessorBase*) &c->starsMode,
                                              (juce::ZEKProcessorBase*) &c->moonMode })
            mode->setEnabledWithoutFade (false);

        c->alienMode.setEnabledWithoutFade (true);
    }

    struct Step { const char* what; std::function<void (ZirnaProcessor&)> change; };
    const Step steps[] = {
        { "flanger alone", [] (ZirnaProcessor&) {} },
        { "wow/flutter before it", [] (ZirnaProcessor& c) { c.zirnaMode.setEnabled (true); } },
        { "tape delay fading in after it", [] (ZirnaProcessor& c) { c.starsMode.setEnabled (true); } },
        { "flanger fading out before the tape delay", [] (ZirnaProcessor& c) { c.alienMode.setEnabled (false); } },
        { "output gain moving", [] (ZirnaProcessor& c) { c.outputGain.setGainDecibels (2.0f); } },
        { "mix moving", [] (ZirnaProcessor& c) { c.dryWetMix.mix.setTargetValue (0.4f); } },
        { "tape delay fading out, flanger fading in", [] (ZirnaProcessor& c) { c.starsMode.setEnabled (false); c.alienMode.setEnabled (true); } },
        { "flanger crossfading to chorus", [] (ZirnaProcessor& c) { c.alienMode.setMode (AlienModeProcessor::chorusMode); } },
        { "back to the flanger", [] (ZirnaProcessor& c) { c.alienMode.setMode (AlienModeProcessor::flangerMode); } },
        { "reverb after the flanger", [] (ZirnaProcessor& c) { c.moonMode.setEnabled (true); } },
        { "filters before the modes", [] (ZirnaProcessor& c) { c.moonMode.setEnabled (false); c.filterMode = 0; } },
    };

    // Lengths cycle from 1 to 2000 samples, so 11 steps × 30 runs give each length 55 times; 2000
    // is above the prepared 512 and gets sliced.
    const int lengths[] = { 1, 7, 64, 333, 512, 2000 };
    int blocksRun = 0;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        for (auto* c : chains)
            step.change (*c);

        for (int run = 0; run < 30; ++run)
        {
            const int n = lengths[blocksRun++ % 6];
            juce::AudioBuffer<float> fed (2, n);
            fillNoise (fed);
            juce::AudioBuffer<float> own (fed);

            for (auto [c, b] : { std::pair { chain.get(), &fed }, std::pair { reference.get(), &own } })
                c->process (b->getArrayOfWritePointers(), b->getArrayOfWritePointers(), n, 2, 2);

            // memcmp compares bit patterns, so even a different sign of zero fails, not just a
            // rounding difference.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (std::memcmp (fed.getReadPointer (c, i), own.getReadPointer (c, i), sizeof (float)), 0)
                        << "channel " << c << ", sample " << i << " of a block of " << n;

            // The output meters must match as well.
            ASSERT_EQ (chain->outputPeak, reference->outputPeak);
        }
    }
}
