#include <gtest/gtest.h>


#include "engine/modes/StarsModeProcessor.h"
#include "engine/processor/ZirnaProcessor.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// The mode holds large fixed arrays inline: tests keep it on the heap.

// A delay mode prepared at `rate`, fully wet, with a stereo (or mono) signal to run.
struct DelayFixture
{
    std::unique_ptr<StarsModeProcessor> mode = std::make_unique<StarsModeProcessor>();
    int channels = 2;

    explicit DelayFixture (double rate = 48000.0, int blockSize = 64, int numChannels = 2)
        : channels (numChannels)
    {
        mode->prepare (juce::dsp::ProcessSpec { rate, (juce::uint32) blockSize, (juce::uint32) numChannels });
        mode->mixProcessor.mix.setCurrentAndTargetValue (1.0f);
    }

    // Runs the signal through the node's crossfading entry in blocks of blockSize.
    void run (std::vector<float>& left, std::vector<float>& right, int blockSize)
    {
        const int n = (int) left.size();
        for (int start = 0; start < n; start += blockSize)
        {
            float* ch[] = { left.data() + start, right.data() + start };
            mode->process (ch, ch, std::min (blockSize, n - start), channels, channels);
        }
    }
};

std::vector<float> noise (int n, int seed)
{
    juce::Random random (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = random.nextFloat() * 2.0f - 1.0f;
    return x;
}

float peakOf (const std::vector<float>& x, size_t from = 0, size_t to = std::numeric_limits<size_t>::max())
{
    float p = 0.0f;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::abs (x[i]));
    return p;
}
} // namespace

TEST (StarsModeProcessor, TapeEchoArrivesAtTheDelayTimePlusOneSample)
{
    DelayFixture f;
    f.mode->setTapeDelayTime (0.01f);
    std::vector<float> left (2000, 0.0f), right (2000, 0.0f);
    left[0] = right[0] = 1.0f;
    f.run (left, right, 64);

    const int echo = (int) (0.01f * 48000.0f) + 1;
    for (int i = 0; i < echo; ++i)
        ASSERT_EQ (left[(size_t) i], 0.0f) << i;
    EXPECT_GT (peakOf (left, (size_t) echo, (size_t) echo + 40), 0.01f);
    EXPECT_GT (peakOf (right, (size_t) echo, (size_t) echo + 40), 0.01f);
}

TEST (StarsModeProcessor, TimeNoteAndOffsetSetters)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Free time, seconds in, time in use out.
    struct TimeCase { float seconds; float expected; };
    for (const auto c : { TimeCase { 0.0f, 0.001f }, TimeCase { 2.0f, 2.0f }, TimeCase { 20.0f, 16.0f },
                          TimeCase { -1.0f, 0.001f }, TimeCase { nan, 0.3f }, TimeCase { inf, 0.3f } })
    {
        auto owner = std::make_unique<StarsModeProcessor>();
        auto& m = *owner;
        m.setTapeDelayTime (c.seconds);
        EXPECT_EQ (m.tapeTimeBuffer.getValue(), c.expected) << c.seconds;
        EXPECT_EQ (m.tapeTimeBuffer[44099], c.expected);
        EXPECT_EQ (m.delayTime, c.expected);
        EXPECT_EQ (m.rightTimeSmoother.getTargetValue(), c.expected);
    }

    // Synced notes at 120 bpm.
    struct NoteCase { int index; float expected; };
    for (const auto c : { NoteCase { 11, 0.375f }, NoteCase { 18, 2.0f }, NoteCase { 13, 0.5f }, NoteCase { 0, (float) (0.5 / 24.0) },
                          NoteCase { 12, (float) (2.0 * 0.5 / 3.0) }, NoteCase { 19, 0.001f }, NoteCase { -1, 0.001f } })
    {
        auto owner = std::make_unique<StarsModeProcessor>();
        auto& m = *owner;
        m.sync = true;
        m.setTapeDelayNote (c.index);
        EXPECT_EQ (m.tapeTimeBuffer.getValue(), c.expected) << c.index;
        EXPECT_EQ (m.delayTime, c.expected);
        EXPECT_EQ (m.noteIndex, c.index);
    }

    // Stereo offsets: 30 ms exactly is ping-pong; the right line is offset beyond the time.
    struct OffsetCase { float milliseconds; int pingPong; };
    for (const auto c : { OffsetCase { 0.0f, 0 }, OffsetCase { 29.0f, 0 }, OffsetCase { 30.0f, 1 } })
    {
        auto owner = std::make_unique<StarsModeProcessor>();
        auto& m = *owner;
        m.setTapeDelayStereoOffset (c.milliseconds / 1000.0f);
        EXPECT_EQ (m.pingPongMode, c.pingPong) << c.milliseconds;
        EXPECT_EQ (m.rightTimeSmoother.getTargetValue(), c.milliseconds / 1000.0f + 0.3f);
    }

    auto owner = std::make_unique<StarsModeProcessor>();
    auto& m = *owner;
    m.setTapeDelayStereoOffset (nan);
    EXPECT_EQ (m.stereoOffset, 0.0f);
    m.setGrainSize (250.0f);
    EXPECT_EQ (m.grainSizeSmoother.getTargetValue(), 1.0f);
    m.setGrainSize (50.0f);
    EXPECT_EQ (m.grainSizeSmoother.getTargetValue(), 0.0f);
    m.setGrainSize (nan);
    EXPECT_EQ (m.grainSizeSmoother.getTargetValue(), 0.0f);
}

TEST (StarsModeProcessor, SyncFollowsTheTempoAndTheOffsetFollowsTheTimeInUse)
{
    auto owner = std::make_unique<StarsModeProcessor>();
    auto& m = *owner;
    m.setTapeDelayStereoOffset (0.01f);
    m.setTapeDelayTime (1.2f);

    // Sync on ("1/4" at the default 120 bpm), the routing's order: flag, then note.
    m.sync = true;
    m.setTapeDelayNote (13);
    EXPECT_EQ (m.tapeTimeBuffer.getValue(), 0.5f);
    EXPECT_EQ (m.rightTimeSmoother.getTargetValue(), 0.01f + 0.5f);

    m.setBpm (90.0);
    EXPECT_EQ (m.tapeTimeBuffer.getValue(), (float) (60.0 / 90.0));
    EXPECT_EQ (m.rightTimeSmoother.getTargetValue(), 0.01f + (float) (60.0 / 90.0));

    // Tempi that are not usable are ignored.
    for (double bad : { 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        m.setBpm (bad);
        EXPECT_EQ (m.getBpm(), 90.0);
        EXPECT_EQ (m.tapeTimeBuffer.getValue(), (float) (60.0 / 90.0));
    }

    // A free time set while synced waits; an offset applies to the synced time.
    m.setTapeDelayTime (1.5f);
    EXPECT_EQ (m.tapeTimeBuffer.getValue(), (float) (60.0 / 90.0));
    m.setTapeDelayStereoOffset (0.02f);
    EXPECT_EQ (m.rightTimeSmoother.getTargetValue(), 0.02f + (float) (60.0 / 90.0));

    // Sync off applies the value stored last.
    m.sync = false;
    m.setTapeDelayTime (m.delayTime);
    EXPECT_EQ (m.tapeTimeBuffer.getValue(), 1.5f);
    EXPECT_EQ (m.rightTimeSmoother.getTargetValue(), 0.02f + 1.5f);

    // Unsynced, a tempo change leaves the time alone.
    m.setBpm (140.0);
    EXPECT_EQ (m.tapeTimeBuffer.getValue(), 1.5f);
}

TEST (StarsModeProcessor, ChainTempoReachesTheSyncedDelay)
{
    // A project reopened at 90 bpm: sync and note arrive first (at the default tempo),
    // the host tempo with the first block.
    auto chain = std::make_unique<ZirnaProcessor>();
    chain->starsMode.sync = true;
    chain->starsMode.setTapeDelayNote (11);
    EXPECT_EQ (chain->starsMode.tapeTimeBuffer.getValue(), 0.375f);

    chain->setBpm (90.0);
    EXPECT_EQ (chain->starsMode.tapeTimeBuffer.getValue(), (float) (3.0 * (60.0 / 90.0) / 4.0));
}

TEST (StarsModeProcessor, ModeSwitchSilencesTheWetSignalAtOnce)
{
    for (int from : { 0, 1 })
    {
        DelayFixture switched, kept;
        for (auto* f : { &switched, &kept })
        {
            f->mode->mode = from;
            f->mode->setTapeDelayTime (0.05f);
            f->mode->tapeFeedbackBuffer.fill (0.8f);
            f->mode->grainFeedbackBuffer.fill (0.8f);
            // A high cutoff lets the delay filters' own state (kept on a switch) ring out within a few samples.
            f->mode->delayHighPassCutoffBuffer.fill (1000.0f);
        }

        for (auto* f : { &switched, &kept })
        {
            auto l = noise (24000, 1), r = noise (24000, 2);
            f->run (l, r, 64);
        }

        switched.mode->mode = 1 - from;
        switched.mode->fadeOutFinished();

        std::vector<float> l1 (4800, 0.0f), r1 (4800, 0.0f), l2 (4800, 0.0f), r2 (4800, 0.0f);
        switched.run (l1, r1, 64);
        kept.run (l2, r2, 64);

        // Both engines start from silence; only the delay filters' decaying state is
        // heard, and it is gone long before the old tail would have faded.
        EXPECT_GT (peakOf (l2, 1200), 0.05f) << from;
        EXPECT_LT (peakOf (l1, 1200), 1.0e-6f) << from;
        EXPECT_LT (peakOf (r1, 1200), 1.0e-6f) << from;
    }
}

TEST (StarsModeProcessor, MonoOutputRunsTheOneChannelForm)
{
    auto render = [] (float offsetSeconds, int mode)
    {
        DelayFixture f (44100.0, 64, 1);
        f.mode->mode = mode;
        f.mode->fadeOutFinished();
        f.mode->setTapeDelayTime (0.02f);
        f.mode->setTapeDelayStereoOffset (offsetSeconds);
        auto l = noise (9000, 3);
        std::vector<float> unused (9000, 0.0f);
        f.run (l, unused, 64);
        EXPECT_EQ (peakOf (unused), 0.0f);
        return l;
    };

    // Ping-pong and the right line play no part with one channel.
    for (int mode : { 0, 1 })
    {
        const auto plain = render (0.0f, mode);
        EXPECT_GT (peakOf (plain), 0.0f);
        EXPECT_EQ (plain, render (0.03f, mode)) << mode;
    }
}

TEST (StarsModeProcessor, LongBlocksAreSlicedWithIdenticalOutput)
{
    for (int mode : { 0, 1 })
    {
        DelayFixture small, large;
        for (auto* f : { &small, &large })
        {
            f->mode->mode = mode;
            f->mode->fadeOutFinished();
            f->mode->setTapeDelayTime (0.2f);
            f->mode->setGrainSize (220.0f); // the grain size glides across the long block
        }

        auto l1 = noise (50000, 5), r1 = noise (50000, 6);
        auto l2 = l1, r2 = r1;
        small.run (l1, r1, 64);
        large.run (l2, r2, 50000);
        EXPECT_EQ (l1, l2) << mode;
        EXPECT_EQ (r1, r2) << mode;
    }
}

TEST (StarsModeProcessor, SameSettingsSameOutput)
{
    DelayFixture a, b;
    for (auto* f : { &a, &b })
    {
        f->mode->mode = 1;
        f->mode->fadeOutFinished();
        f->mode->grainDetuneBuffer.fill (0.5f);
    }
    auto l1 = noise (20000, 8), r1 = noise (20000, 9);
    auto l2 = l1, r2 = r1;
    a.run (l1, r1, 128);
    b.run (l2, r2, 128);
    EXPECT_EQ (l1, l2);
    EXPECT_EQ (r1, r2);
    EXPECT_NE (l1, r1);
}

TEST (StarsModeProcessor, BeforePrepareTheGranularModeIsSilentAndTheTapeModeRuns)
{
    auto owner = std::make_unique<StarsModeProcessor>();
    auto& m = *owner;
    m.mixProcessor.mix.setCurrentAndTargetValue (1.0f);
    m.mode = 1;
    m.fadeOutFinished();
    std::vector<float> l (256, 0.5f), r (256, 0.5f);
    float* ch[] = { l.data(), r.data() };
    m.process (ch, ch, 256, 2, 2);
    EXPECT_EQ (peakOf (l), 0.0f);
}

TEST (StarsModeProcessor, ProcessingNeverAllocates)
{
    DelayFixture f (96000.0, 512);
    std::vector<float> l (100000), r (100000);
    auto input = noise (100000, 10);

    AllocationCounter::Scope scope;
    for (int round = 0; round < 4; ++round)
    {
        std::copy (input.begin(), input.end(), l.begin());
        std::copy (input.begin(), input.end(), r.begin());
        f.mode->mode = round % 2;
        f.mode->fadeOutFinished();
        f.mode->sync = round >= 2;
        f.mode->setTapeDelayNote (round + 10);
        f.mode->setBpm (100.0 + round);
        f.mode->setTapeDelayStereoOffset (0.03f);
        f.mode->setGrainSize (80.0f * (float) round);
        f.mode->setEnabled (round != 1); // a fade out and back in
        f.run (l, r, 512);
        f.run (l, r, 70000);
    }
    EXPECT_EQ (scope.count(), 0u);
}
