/*
 * Tests the enable and disable crossfade of ZEKProcessorBase through ShapingNode, whose wet output
 * depends only on each sample, so every faded sample can be predicted as (1 - g)·dry +
 * g·shape(dry). The tests cover step counts per rate and fade time, where a fade-out ends,
 * reversal in mid-fade, switching before prepare or during prepare, and agreement between the
 * channel-array and audio-block forms over sliced blocks. They also check that processing never
 * allocates and that every channel is faded. StereoBlock pairs give identical dry copies to
 * compare against, and countStepsToStop drives the gain one step at a time with empty blocks.
 */
#include <gtest/gtest.h>

#include "framework/ZEKProcessorBase.h"
#include "support/AllocationCounter.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace
{
// A node whose processing is a fixed, stateless curve, identical in both forms,
// so that the crossfade around it can be followed sample by sample.
class ShapingNode : public juce::ZEKProcessorBase
{
public:
    // The curve is stateless, so the wet value is computable from the dry one alone: x = 0.5 gives
    // 0.125 - 0.25 = -0.125.
    static float shape (float x) { return x * x * 0.5f - 0.25f; }

    // Each output channel reads inputs[c] and ignores the input count, so the tests always pass as
    // many inputs as outputs.
    void processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                       int, int numOutputChannels) override
    {
        // The tests count calls to tell when the base skips the wet path entirely.
        ++processBlockCalls;
        for (int c = 0; c < numOutputChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                outputs[c][i] = shape (inputs[c][i]);
    }

    // This form transforms the block in place, matching the array form sample for sample, which
    // the test comparing the two forms relies on.
    void processContext (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        ++processBlockCalls;
        auto& block = context.getOutputBlock();
        for (size_t c = 0; c < block.getNumChannels(); ++c)
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                block.setSample ((int) c, (int) i, shape (block.getSample ((int) c, (int) i)));
    }

    // The tests count these calls to prove the callback fires once per completed fade-out and
    // never for one that was reversed or cut short.
    void fadeOutFinished() override { ++fadeOutFinishedCalls; }

    int processBlockCalls = 0;
    int fadeOutFinishedCalls = 0;
};

struct StereoBlock
{
    // The same n and seed always give the same samples, so a block made twice serves as its own
    // untouched dry copy. Different seeds give different content.
    explicit StereoBlock (int n, float seed = 0.0f) : left ((size_t) n), right ((size_t) n)
    {
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = std::sin ((float) i * 0.37f + seed);
            right[(size_t) i] = std::cos ((float) i * 0.11f + seed);
        }
    }

    // The pointers are refreshed on each call so they point into the vectors' current storage.
    float* const* channels() { ptrs[0] = left.data(); ptrs[1] = right.data(); return ptrs; }
    int size() const { return (int) left.size(); }

    std::vector<float> left, right;
    float* ptrs[2] {};
};

// The same pointer array serves as input and output, as in-place processing of two channels.
void runInPlace (juce::ZEKProcessorBase& node, StereoBlock& block)
{
    auto* const* ch = block.channels();
    node.process (ch, ch, block.size(), 2, 2);
}

// The 100000 limit keeps a fade that never ends from looping forever. The test then fails on the
// returned count instead.
int countStepsToStop (juce::ZEKProcessorBase& node)
{
    // A faded block of 0 samples advances the gain by exactly one step.
    int steps = 0;
    while (node.isFading() && steps < 100000)
    {
        // Null channel pointers are passed because a 0-sample block reads no audio.
        node.process (nullptr, nullptr, 0, 2, 2);
        ++steps;
    }
    return steps;
}
} // namespace

TEST (ZEKProcessorBase, FadeStepCounts)
{
    struct Case { double rate; float fadeIn, fadeOut; int stepsOff, stepsOn; };
    const Case cases[] = {
        { 44100.0, 0.01f, 0.01f, 440, 440 },
        { 48000.0, 0.01f, 0.01f, 479, 479 },
        { 48000.0, 0.01f, 0.02f, 959, 479 },
        { 96000.0, 0.01f, 0.01f, 959, 959 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        ShapingNode node;
        node.setFadeSeconds (c.fadeIn, c.fadeOut);
        node.prepare (c.rate, 512);
        EXPECT_FALSE (node.isFading());
        EXPECT_EQ (node.getFadeGain().getCurrentValue(), 1.0f);

        // Switching off uses the fade-out time and switching on uses the fade-in time. In the
        // third case, 0.02 s out gives 959 steps while 0.01 s in gives 479.
        node.setEnabled (false);
        EXPECT_EQ (countStepsToStop (node), c.stepsOff);
        EXPECT_EQ (node.getFadeGain().getCurrentValue(), 0.0f);
        EXPECT_EQ (node.fadeOutFinishedCalls, 1);

        node.setEnabled (true);
        EXPECT_EQ (countStepsToStop (node), c.stepsOn);
        EXPECT_EQ (node.getFadeGain().getCurrentValue(), 1.0f);
        EXPECT_EQ (node.fadeOutFinishedCalls, 1);
        // The gain moved through two full fades without any audio reaching processBlock.
        EXPECT_EQ (node.processBlockCalls, 0); // 0-sample blocks process nothing
    }
}

TEST (ZEKProcessorBase, FadeOutEndsInSeventhBlockOf64AndFiresOnce)
{
    ShapingNode node;
    node.prepare (44100.0, 64);
    node.setEnabled (false);

    // A block of 64 advances the 440-step fade by 65 steps, one for the block and one per sample.
    // Six blocks reach 390, and the seventh reaches 455, which is at least 440, so the fade ends
    // there.
    for (int blockIndex = 1; blockIndex <= 7; ++blockIndex)
    {
        StereoBlock block (64);
        runInPlace (node, block);
        EXPECT_EQ (node.isFading(), blockIndex < 7) << blockIndex;
        EXPECT_EQ (node.fadeOutFinishedCalls, blockIndex < 7 ? 0 : 1) << blockIndex;
    }

    // Off and still: the block passes untouched and nothing more is called.
    StereoBlock block (64), original (64);
    // Once fully off, the base skips processBlock, so the count must not grow.
    const auto callsBefore = node.processBlockCalls;
    runInPlace (node, block);
    EXPECT_EQ (block.left, original.left);
    EXPECT_EQ (block.right, original.right);
    EXPECT_EQ (node.processBlockCalls, callsBefore);
    EXPECT_EQ (node.fadeOutFinishedCalls, 1);
}

TEST (ZEKProcessorBase, FadedBlockCrossfadesDryAndWetLinearly)
{
    ShapingNode node;
    node.prepare (44100.0, 64);
    node.setEnabled (false);

    // Mirror of the gain: the block takes one step, then one per sample.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain (1.0f);
    // The node's default fade times give the same 440 steps at 44100 as the 0.01 s case above.
    gain.reset (440);
    gain.setTargetValue (0.0f);
    // start is the value after the step the block takes before its first sample. end is the value
    // after 64 more steps, where the node's gain must stand afterwards.
    const auto start = gain.getNextValue();
    auto end = start;
    for (int i = 0; i < 64; ++i)
        end = gain.getNextValue();

    StereoBlock block (64), dry (64);
    runInPlace (node, block);

    // A gain of 1 is fully wet and 0 is fully dry. Sample 0 uses start exactly.
    EXPECT_EQ (block.left[0], (1.0f - start) * dry.left[0] + start * ShapingNode::shape (dry.left[0]));
    EXPECT_EQ (node.getFadeGain().getCurrentValue(), end);

    for (int i = 0; i < 64; ++i)
    {
        // Sample i uses start + (end - start)·i/64, a straight line that stops one step short of
        // end on the last sample.
        const auto g = start + (end - start) * (float) i / 64.0f;
        const auto expected = (1.0f - g) * dry.right[(size_t) i] + g * ShapingNode::shape (dry.right[(size_t) i]);
        EXPECT_NEAR (block.right[(size_t) i], expected, 1.0e-6f) << i;
    }
}

TEST (ZEKProcessorBase, ReversalInMidFadeTakesFullStepsFromWhereTheGainStands)
{
    ShapingNode node;
    node.prepare (44100.0, 64);
    node.setEnabled (false);

    StereoBlock a (64), b (64);
    runInPlace (node, a);
    runInPlace (node, b);
    const auto standing = node.getFadeGain().getCurrentValue();
    // Two blocks of 65 steps each bring the gain to 1 - 130/440 ≈ 0.7045.
    EXPECT_NEAR (standing, 1.0f - 130.0f / 440.0f, 1.0e-5f);

    // Switching back keeps the gain where it stands, so there is no jump. The return then takes
    // the full 440 steps, not the 130 already travelled.
    node.setEnabled (true);
    EXPECT_EQ (node.getFadeGain().getCurrentValue(), standing);
    EXPECT_EQ (countStepsToStop (node), 440);
    EXPECT_EQ (node.getFadeGain().getCurrentValue(), 1.0f);
    // The fade-out was reversed before reaching 0, so it never counts as finished.
    EXPECT_EQ (node.fadeOutFinishedCalls, 0);

    // Off and on again within one block: the gain turns back from where it stands
    // (still 1) over the full 440 steps, and no fade-out ends.
    node.setEnabled (false);
    node.setEnabled (true);
    EXPECT_EQ (countStepsToStop (node), 440);
    EXPECT_EQ (node.fadeOutFinishedCalls, 0);
}

TEST (ZEKProcessorBase, SwitchBeforePrepareIsImmediate)
{
    ShapingNode node;
    // Before prepare, the gain jumps straight to its target, so no fade starts and nothing is
    // processed.
    node.setEnabled (false);
    EXPECT_FALSE (node.isFading());
    EXPECT_EQ (node.getFadeGain().getCurrentValue(), 0.0f);

    StereoBlock block (32), original (32);
    runInPlace (node, block);
    EXPECT_EQ (block.left, original.left);
    EXPECT_EQ (node.processBlockCalls, 0);
    // A jump to 0 is not a finished fade-out, so the callback stays uncalled.
    EXPECT_EQ (node.fadeOutFinishedCalls, 0);

    node.setEnabled (true);
    EXPECT_FALSE (node.isFading());
    runInPlace (node, block);
    // Switched on before prepare, the node processes fully wet at once.
    EXPECT_EQ (block.left[3], ShapingNode::shape (original.left[3]));
    EXPECT_EQ (node.processBlockCalls, 1);
}

TEST (ZEKProcessorBase, PrepareInMidFadeEndsTheFadeAtItsTarget)
{
    ShapingNode node;
    node.prepare (44100.0, 64);
    node.setEnabled (false);
    StereoBlock block (64);
    runInPlace (node, block);
    // Preparing again sets the gain to its target of 0 and stops the fade, without reporting a
    // finished fade-out.
    node.prepare (48000.0, 64);
    EXPECT_FALSE (node.isFading());
    EXPECT_EQ (node.getFadeGain().getCurrentValue(), 0.0f);
    EXPECT_EQ (node.fadeOutFinishedCalls, 0);
}

TEST (ZEKProcessorBase, TempoAndFlagOnlySwitch)
{
    ShapingNode node;
    EXPECT_EQ (node.getBpm(), 120.0);
    node.setBpm (97.5);
    // A tempo of 0 is ignored and the previous 97.5 stays.
    node.setBpm (0.0);
    EXPECT_EQ (node.getBpm(), 97.5);

    node.prepare (44100.0, 64);
    // Only the flag turns off, yet the block still passes dry, so the flag alone decides whether
    // processBlock runs.
    node.setEnabledWithoutFade (false);
    EXPECT_FALSE (node.isFading());
    StereoBlock block (16), original (16);
    runInPlace (node, block);
    EXPECT_EQ (block.left, original.left);

    // The gain kept its target of 1: switching on again changes nothing to ramp.
    node.setEnabled (true);
    EXPECT_FALSE (node.isFading());
}

TEST (ZEKProcessorBase, BothProcessFormsAgreeAndLongBlocksSliceExactly)
{
    // One node driven through channel arrays with a small work size, one through
    // audio blocks, one through channel arrays prepared for the longest block.
    ShapingNode arrays, blocks, wide;
    // Prepared for 64 samples, this node must slice the 300, 1000 and 200-sample blocks. The wide
    // node takes every block whole, so equal output shows the slicing is exact.
    arrays.prepare (48000.0, 64);
    blocks.prepare (juce::dsp::ProcessSpec { 48000.0, 64, 2 });
    wide.prepare (48000.0, 4096);

    // The lengths include 0 and 1 as edge cases. The first switch comes on the empty block, so its
    // fade starts without any audio.
    const int lengths[] = { 17, 0, 300, 1, 64, 1000, 5, 200 };
    const bool switches[] = { false, true, false, false, true, false, true, false };

    for (size_t k = 0; k < std::size (lengths); ++k)
    {
        if (switches[k])
        {
            // All three nodes follow the state of the arrays node, so they switch together.
            const auto on = ! arrays.isEnabled();
            arrays.setEnabled (on);
            blocks.setEnabled (on);
            wide.setEnabled (on);
        }

        StereoBlock a (lengths[k], (float) k), b (lengths[k], (float) k), w (lengths[k], (float) k);
        runInPlace (arrays, a);
        runInPlace (wide, w);

        auto* const* ch = b.channels();
        juce::dsp::AudioBlock<float> audioBlock (ch, 2, (size_t) b.size());
        blocks.process (juce::dsp::ProcessContextReplacing<float> (audioBlock));

        EXPECT_EQ (a.left, b.left) << k;
        EXPECT_EQ (a.right, b.right) << k;
        EXPECT_EQ (a.left, w.left) << k;
        EXPECT_EQ (a.right, w.right) << k;
        // The gain must end each block at the same value in both forms, not just give the same
        // samples.
        EXPECT_EQ (arrays.getFadeGain().getCurrentValue(), blocks.getFadeGain().getCurrentValue());
    }

    EXPECT_EQ (arrays.fadeOutFinishedCalls, blocks.fadeOutFinishedCalls);
}

TEST (ZEKProcessorBase, ProcessNeverAllocates)
{
    ShapingNode node;
    node.prepare (44100.0, 256);
    StereoBlock block (1000);
    auto* const* ch = block.channels();
    // The audio block covers only the first 256 of the 1000 samples, within the prepared size.
    juce::dsp::AudioBlock<float> audioBlock (ch, 2, 256);

    // Allocations are counted only while the scope lives, so the setup above is excluded.
    AllocationCounter::Scope scope;
    node.process (ch, ch, 256, 2, 2);           // on, still
    node.setEnabled (false);
    // These 1000 samples exceed the prepared 256, so they are processed in slices, and slicing
    // must not allocate either.
    node.process (ch, ch, 1000, 2, 2);          // fading, sliced
    node.process (juce::dsp::ProcessContextReplacing<float> (audioBlock));
    node.setEnabled (true);
    node.process (juce::dsp::ProcessContextReplacing<float> (audioBlock));
    node.process (ch, ch, 0, 2, 2);
    EXPECT_EQ (scope.count(), 0u);
}

TEST (ZEKProcessorBase, EveryChannelIsCrossfadedPreparedOrNot)
{
    // Unequal fade times make a switch before prepare start a real fade (from the
    // default rate); a node prepared without a channel count, or for fewer channels
    // than a block brings, must still crossfade every channel of it.
    struct Case
    {
        const char* name;
        // The std::function is built before any counting scope, so its own storage does not count
        // as an allocation.
        std::function<void (ShapingNode&)> prepare;
    };

    const Case cases[] = {
        { "never prepared", [] (ShapingNode&) {} },
        { "prepared with rate and block", [] (ShapingNode& n) { n.prepare (44100.0, 64); } },
        { "prepared for three channels", [] (ShapingNode& n) { n.prepare (juce::dsp::ProcessSpec { 44100.0, 64, 3 }); } },
    };

    constexpr int channels = 5, length = 300;

    for (const auto& c : cases)
    {
        ShapingNode node;
        node.setFadeSeconds (0.01f, 0.02f);
        c.prepare (node);
        node.setEnabled (false);
        // ASSERT ends the case at once, since the expected values below assume a fade is running.
        ASSERT_TRUE (node.isFading()) << c.name;

        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain (1.0f);
        // A fade-out of 0.02 s at 44100 is 881 steps, because 44100 × 0.02f ≈ 881.99998. So 300
        // samples leave it in mid-fade, for all three cases.
        gain.reset (44100.0, (double) 0.02f);
        gain.setTargetValue (0.0f);
        const auto start = gain.getNextValue();
        auto end = start;
        for (int i = 0; i < length; ++i)
            end = gain.getNextValue();

        juce::AudioBuffer<float> block (channels, length), dry (channels, length);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                dry.setSample (ch, i, std::sin ((float) i * 0.05f * (float) (ch + 1)));
        block.makeCopyOf (dry);

        // Bounded by a watchdog: a crossfade that never ends must fail, not hang the suite.
        std::promise<std::size_t> done;
        auto finished = done.get_future();
        // Processing runs on a worker so the main thread can time out on it.
        std::thread worker ([&]
        {
            AllocationCounter::Scope scope;
            node.process (block.getArrayOfReadPointers(), block.getArrayOfWritePointers(), length, channels, channels);
            done.set_value (scope.count());
        });

        if (finished.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
        {
            ADD_FAILURE() << c.name << ": the crossfade does not end";
            worker.detach();
            // std::_Exit ends the process without unwinding, so the node and buffers that the
            // detached worker still uses are never destroyed under it.
            std::_Exit (1);
        }

        worker.join();
        // No allocation is allowed even with 5 channels against 3 prepared or none at all.
        EXPECT_EQ (finished.get(), 0u) << c.name;
        EXPECT_EQ (node.getFadeGain().getCurrentValue(), end) << c.name;

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
            {
                // This is the same straight line as the 64-sample test, stretched over 300
                // samples.
                const auto g = start + (end - start) * (float) i / (float) length;
                const auto x = dry.getSample (ch, i);
                ASSERT_NEAR (block.getSample (ch, i), (1.0f - g) * x + g * ShapingNode::shape (x), 1.0e-6f)
                    << c.name << ", channel " << ch << ", sample " << i;
            }
    }
}
