/*
 * Tests the modulation mode processor's chorus, phaser and flanger sub-modes and the frequency
 * shifter behind the phaser. Most tests rebuild the expected output from the same building blocks
 * and compare it with the processor's output exactly. makeMode builds and prepares a processor and
 * switches it to a sub-mode, then the shared run helper feeds noise or impulses through it block
 * by block. Several tests read internal fields directly: currentMode, targetMode, modeFade and the
 * shifter's state and coefficient arrays. Others check level bounds over long runs, slicing of
 * long blocks, crossfade timing and that processing makes no heap allocations.
 */
#include <gtest/gtest.h>

#include "engine/modes/AlienModeProcessor.h"
#include "tests/engine/modes/ModeTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

using namespace modetest;

namespace
{
/** A prepared modulation mode at the given amount (0..100), already running subMode. */
std::unique_ptr<AlienModeProcessor> makeMode (int subMode, float amount, int blockSize = 512)
{
    // The order is amount, then prepare at the test's block size, then the sub-mode request. The
    // zero-length process call below applies that request, so callers get a processor already
    // running subMode.
    auto mode = std::make_unique<AlienModeProcessor>();
    mode->setModulationAmount (amount);
    mode->prepare (spec (blockSize));

    // The first change after construction switches at once; an empty block applies it.
    mode->setMode (subMode);
    // Zero samples with null channel pointers: the call only lets process pick up the pending
    // sub-mode.
    float* none[2] = { nullptr, nullptr };
    mode->process (none, none, 0, 2, 2);
    return mode;
}

// Largest absolute sample over both channels, used against the feedback test's bound.
float peak (const Stereo& s)
{
    float p = 0.0f;
    for (auto* ch : { &s.left, &s.right })
        for (float x : *ch)
            p = std::max (p, std::abs (x));
    return p;
}

// Returns false at the first NaN or infinite sample in either channel.
bool allFinite (const Stereo& s)
{
    for (auto* ch : { &s.left, &s.right })
        for (float x : *ch)
            if (! std::isfinite (x))
                return false;
    return true;
}
} // namespace

TEST (AlienModeProcessor, ChorusAtAmountZeroIsTheInputDelayedFiveMilliseconds)
{
    auto mode = makeMode (AlienModeProcessor::chorusMode, 0.0f);
    auto signal = noise (8192, 11);
    const auto input = signal;
    run (*mode, signal, 512);

    // Every voice sits at a fixed 5 ms: the three equal voices are summed, halved
    // and lowered by 3 dB.
    const int n = (int) input.size();
    // At amount 0 every voice has a constant 5 ms delay and no feedback, so one ModulatedDelayLine
    // fed these arrays gives each voice's output.
    std::vector<float> delay ((size_t) n, 0.005f), feedback ((size_t) n, 0.0f);
    const float gain = juce::Decibels::decibelsToGain (-3.0f);
    // -3 dB as a linear gain is about 0.708; pinning it here keeps the exact comparison below
    // meaningful.
    EXPECT_FLOAT_EQ (gain, 0.70794576f);

    for (auto [in, out] : { std::pair (&input.left, &signal.left), std::pair (&input.right, &signal.right) })
    {
        ModulatedDelayLine line;
        prepareModeLine (line);
        std::vector<float> voice ((size_t) n);
        line.process (in->data(), delay.data(), feedback.data(), voice.data(), n);

        std::vector<float> expected ((size_t) n);
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = (((0.0f + voice[i]) + voice[i]) + voice[i]) * 0.5f * gain;
        EXPECT_EQ (expected, *out);
    }

    // An impulse comes out 5 ms plus one sample later (220.5 + 1 samples, read linearly).
    auto impulse = makeMode (AlienModeProcessor::chorusMode, 0.0f);
    Stereo click (1024);
    click.left[0] = 1.0f;
    run (*impulse, click, 1024);
    const auto loudest = std::max_element (click.left.begin(), click.left.end(),
                                           [] (float a, float b) { return std::abs (a) < std::abs (b); });
    // 5 ms at 44.1 kHz is 220.5 samples, plus one gives 221.5. Linear reading splits the click
    // between indices 221 and 222, so either may be the loudest.
    EXPECT_TRUE (loudest - click.left.begin() == 221 || loudest - click.left.begin() == 222);
}

TEST (AlienModeProcessor, FirstSubModeChangeIsImmediateAndRunsThePhaser)
{
    // The empty block in makeMode must already have finished the switch: the phaser is current and
    // no fade is running.
    auto mode = makeMode (AlienModeProcessor::phaserMode, 0.0f);
    EXPECT_EQ (mode->currentMode, AlienModeProcessor::phaserMode);
    EXPECT_FALSE (mode->modeFade.isSmoothing());

    auto signal = noise (4096, 12);
    const auto input = signal;
    run (*mode, signal, 512);

    // Phaser mix 100 %: the shifter's output (input plus shifted) lowered by 10 dB.
    const int n = (int) input.size();
    // Amount 0 leaves the phaser shifting by a fixed 1.5 Hz, with zero modulation on every sample.
    std::vector<float> frequency ((size_t) n, 1.5f), amount ((size_t) n, 0.0f);
    const float gain = juce::Decibels::decibelsToGain (-10.0f);
    for (auto [in, out] : { std::pair (&input.left, &signal.left), std::pair (&input.right, &signal.right) })
    {
        FrequencyShifter shifter;
        shifter.prepare (rate);
        std::vector<float> expected (*in);
        // The reference shifter is fed in the same 512-sample chunks as run. Per-block work, such
        // as the state flush checked further down, then happens at the same points, and the exact
        // comparison holds.
        for (int start = 0; start < n; start += 512)
            shifter.process (expected.data() + start, frequency.data(), amount.data(), nullptr, 512);
        for (auto& x : expected)
            x *= gain;
        EXPECT_EQ (expected, *out);
    }
}

TEST (AlienModeProcessor, PhaserShiftsASineByItsFrequencyToOneSide)
{
    // 1 kHz in; the shifted part of the output (output minus input) sits at
    // 1 kHz + f for positive f and at 1 kHz - |f| for negative f.
    for (float shift : { 100.0f, -100.0f, 20.0f })
    {
        FrequencyShifter shifter;
        shifter.prepare (rate);
        const int n = 44100;
        std::vector<float> frequency ((size_t) n, shift), amount ((size_t) n, 0.0f), x ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate);
        auto y = x;
        shifter.process (y.data(), frequency.data(), amount.data(), nullptr, n);
        for (size_t i = 0; i < y.size(); ++i)
            y[i] -= x[i];

        const float* tail = y.data() + n / 2;   // past the all-pass chains' settling
        // Goertzel amplitudes at the wanted sideband, its mirror image and the original tone. For
        // a shift of -100 Hz, wanted is 900 Hz and the image is 1100 Hz. The input has unit
        // amplitude, so wanted should be near 1.
        const double wanted = toneAmplitude (tail, (size_t) n / 2, 1000.0 + shift);
        const double image = toneAmplitude (tail, (size_t) n / 2, 1000.0 - shift);
        const double carrier = toneAmplitude (tail, (size_t) n / 2, 1000.0);
        EXPECT_NEAR (wanted, 1.0, 0.05) << "shift " << shift;
        EXPECT_LT (image, 0.02) << "shift " << shift;
        EXPECT_LT (carrier, 0.02) << "shift " << shift;
    }
}

TEST (AlienModeProcessor, SubModeChangeCrossfadesHalfASecond)
{
    // Flanger to chorus at 44.1 kHz: 22,050 steps of the fade, each 441-sample
    // block taking 442 of them, so 49 blocks are crossfaded and the 50th is chorus alone.
    constexpr int blockSize = 441;
    auto mode = makeMode (AlienModeProcessor::flangerMode, 60.0f, blockSize);
    auto flangerAlone = makeMode (AlienModeProcessor::flangerMode, 60.0f, blockSize);
    auto chorusAlone = makeMode (AlienModeProcessor::chorusMode, 60.0f, blockSize);
    mode->setMode (AlienModeProcessor::chorusMode);

    auto signal = noise ((size_t) blockSize * 60, 13);
    auto oldOut = signal, newOut = signal;
    run (*mode, signal, blockSize);
    run (*flangerAlone, oldOut, blockSize);
    run (*chorusAlone, newOut, blockSize);

    // The reference fade uses the same linear smoother over 22,050 steps, which is 0.5 s at 44.1
    // kHz, to predict each block's start and end gains.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fade (0.0f);
    fade.reset (22050);
    fade.setTargetValue (1.0f);

    for (int block = 0; block < 60; ++block)
    {
        const size_t first = (size_t) block * blockSize;
        if (block >= 49)
        {
            EXPECT_TRUE (std::equal (newOut.left.begin() + (long) first, newOut.left.begin() + (long) first + blockSize,
                                     signal.left.begin() + (long) first)) << "block " << block;
            continue;
        }

        // One reading for the block start plus blockSize more readings, which gives the 442 steps
        // per block stated above.
        const float start = fade.getNextValue();
        float end = start;
        for (int i = 0; i < blockSize; ++i)
            end = fade.getNextValue();
        ASSERT_TRUE (fade.isSmoothing());

        // The old sub-mode's gain goes from 1 - start to 1 - end, the new one's from start to end.
        float oldGain = 1.0f - start, newGain = start;
        // The expected gains move by equal steps across the block between the two smoother
        // readings rather than following the smoother sample by sample. The test mirrors this with
        // per-sample increments.
        const float oldStep = ((1.0f - end) - (1.0f - start)) / (float) blockSize;
        const float newStep = (end - start) / (float) blockSize;
        for (int i = 0; i < blockSize; ++i)
        {
            for (auto [o, nw, out] : { std::tuple (&oldOut.left, &newOut.left, &signal.left),
                                       std::tuple (&oldOut.right, &newOut.right, &signal.right) })
            {
                const size_t k = first + (size_t) i;
                // Adding the steps one at a time rounds slightly differently from the processor,
                // hence the 1e-6 tolerance.
                ASSERT_NEAR ((*out)[k], (*o)[k] * oldGain + (*nw)[k] * newGain, 1.0e-6f) << "sample " << k;
            }
            oldGain += oldStep;
            newGain += newStep;
        }
    }
    EXPECT_EQ (mode->currentMode, AlienModeProcessor::chorusMode);
    EXPECT_FALSE (mode->modeFade.isSmoothing());
}

TEST (AlienModeProcessor, RequestsDuringAFadeWaitAndTheLastOneWins)
{
    auto mode = makeMode (AlienModeProcessor::flangerMode, 50.0f);
    Stereo block (512);

    mode->setMode (AlienModeProcessor::phaserMode);
    run (*mode, block, 512);
    ASSERT_TRUE (mode->modeFade.isSmoothing());

    mode->setMode (AlienModeProcessor::chorusMode);
    run (*mode, block, 512);
    mode->setMode (AlienModeProcessor::flangerMode);
    run (*mode, block, 512);
    // Requests made during a fade leave targetMode unchanged; it still holds the phaser.
    EXPECT_EQ (mode->targetMode, AlienModeProcessor::phaserMode);

    // Run to the end of the first fade: the last request (back to the flanger) starts a new one.
    int blocks = 3;
    while (mode->currentMode != AlienModeProcessor::phaserMode)
    {
        run (*mode, block, 512);
        ++blocks;
    }
    // Three blocks have already run and the loop adds forty more. 22,050 / 513 is about 42.98, so
    // the fade ends during the 43rd block.
    EXPECT_EQ (blocks, 43);   // 22,050 steps at 513 per block
    EXPECT_EQ (mode->targetMode, AlienModeProcessor::flangerMode);
    EXPECT_TRUE (mode->modeFade.isSmoothing());
    // The latest request, the flanger, starts a fresh fade from 0. The chorus request made between
    // the two was overwritten.
    EXPECT_EQ (mode->modeFade.getCurrentValue(), 0.0f);
}

TEST (AlienModeProcessor, AskingForTheRunningSubModeStartsNoCrossfade)
{
    auto mode = makeMode (AlienModeProcessor::flangerMode, 50.0f);
    Stereo block (512);
    mode->setMode (AlienModeProcessor::flangerMode);
    run (*mode, block, 512);
    // Asking for the sub-mode that is already running leaves modeFade idle.
    EXPECT_FALSE (mode->modeFade.isSmoothing());
    EXPECT_EQ (mode->targetMode, AlienModeProcessor::flangerMode);
}

TEST (AlienModeProcessor, FlangerMixesHalfDryHalfFlanged)
{
    auto mode = makeMode (AlienModeProcessor::flangerMode, 0.0f);
    mode->setPhaserMix (0.0f);   // belongs to the phaser: leaves the flanger at 0.5
    auto signal = noise (2048, 14);
    const auto input = signal;
    run (*mode, signal, 512);

    // Amount 0: a fixed 0.1 ms line (4.41 + 1 samples) blended 50/50 with the input.
    const int n = (int) input.size();
    // 0.1 ms is 4.41 samples at 44.1 kHz; amount 0 holds that delay fixed, with no feedback.
    std::vector<float> delay ((size_t) n, 0.0001f), feedback ((size_t) n, 0.0f), wet ((size_t) n);
    ModulatedDelayLine line;
    prepareModeLine (line);
    line.process (input.left.data(), delay.data(), feedback.data(), wet.data(), n);
    for (size_t i = 0; i < wet.size(); ++i)
        ASSERT_EQ (signal.left[i], (1.0f - 0.5f) * input.left[i] + 0.5f * wet[i]) << i;
}

TEST (AlienModeProcessor, MaximumFeedbackStaysBoundedOverAMinuteOfNoise)
{
    // Each case pushes one sub-mode's feedback to its extreme; the flanger is tried with both
    // positive and negative feedback.
    struct Case { int subMode; float chorusFeedback, flangerFeedback; };
    for (auto c : { Case { AlienModeProcessor::chorusMode, 0.85f, 0.0f },
                    Case { AlienModeProcessor::phaserMode, 0.0f, 0.0f },
                    Case { AlienModeProcessor::flangerMode, 0.0f, 0.9f },
                    Case { AlienModeProcessor::flangerMode, 0.0f, -0.9f } })
    {
        auto mode = makeMode (c.subMode, 100.0f, 4096);
        // fill writes the feedback value straight into the processor's member, without going
        // through a parameter setter.
        mode->chorusFeedback.fill (c.chorusFeedback);
        mode->flangerFeedback.fill (c.flangerFeedback);
        mode->phaserFrequency.fill (-7.0f);
        mode->setChorusStereo (100.0f);
        mode->setPhaserStereo (100.0f);
        mode->setFlangerStereo (100.0f);

        auto signal = noise (4096, 15, 1.0f);
        const auto input = signal;
        float loudest = 0.0f;
        bool finite = true;
        // 646 blocks of 4096 samples is 2,646,016 samples, which is about 60 s.
        for (int block = 0; block < 646; ++block)   // 60 s at 44.1 kHz
        {
            // A fresh copy of the same noise goes in each block, so the input never grows and only
            // the mode's own feedback can raise the level.
            signal = input;
            run (*mode, signal, 4096);
            finite = finite && allFinite (signal);
            loudest = std::max (loudest, peak (signal));
        }
        EXPECT_TRUE (finite) << "sub-mode " << c.subMode;
        EXPECT_LT (loudest, 8.0f) << "sub-mode " << c.subMode;
    }
}

TEST (AlienModeProcessor, PhaserPhaseAtTheEndOfTheTableReadsInside)
{
    // Run under the address sanitizer: a phase just below 0 wraps to exactly 2 pi,
    // which must read the table's guard entry.
    FrequencyShifter shifter;
    shifter.prepare (rate);
    shifter.phase = -1.0e-9f;
    // Checks that in float, phase + 2π rounds to exactly 2π, which is the edge the table lookup
    // has to handle.
    ASSERT_EQ (shifter.phase + shifter.twoPi, shifter.twoPi);

    std::vector<float> frequency (4096, -20.0f), amount (4096, 1.0f), offsets (4096, 0.0f);
    auto x = noise (4096, 16).left;
    shifter.process (x.data(), frequency.data(), amount.data(), nullptr, 4096);
    EXPECT_TRUE (std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); }));

    // The whole mode with negative frequencies and stereo offsets for ten seconds.
    auto mode = makeMode (AlienModeProcessor::phaserMode, 100.0f);
    mode->phaserFrequency.fill (-20.0f);
    mode->setPhaserStereo (100.0f);
    auto signal = noise (441000, 17);
    run (*mode, signal, 512);
    EXPECT_TRUE (allFinite (signal));
}

TEST (AlienModeProcessor, PhaserFlushesTinyAndNonFiniteStatesAfterEachBlock)
{
    FrequencyShifter shifter;
    shifter.prepare (rate);
    std::vector<float> frequency (64, 5.0f), amount (64, 1.0f);

    // A single non-finite sample does not silence the phaser for good.
    std::vector<float> x (64, 0.25f);
    // One NaN sample corrupts the all-pass states during the block; the flush at the end of the
    // block must set them back to zero.
    x[10] = std::numeric_limits<float>::quiet_NaN();
    shifter.process (x.data(), frequency.data(), amount.data(), nullptr, 64);
    for (float s : shifter.statesA)
        EXPECT_EQ (s, 0.0f);
    std::fill (x.begin(), x.end(), 0.25f);
    shifter.process (x.data(), frequency.data(), amount.data(), nullptr, 64);
    EXPECT_TRUE (std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); }));

    // States at or below 1e-15 are cleared after a block; larger ones are kept.
    shifter.statesA[0] = 1.0e-16f;
    shifter.statesB[5] = -1.0e-15f;
    shifter.statesA[1] = 2.0e-15f;
    // Zero samples means only the end-of-block flush runs, so the 1e-15 threshold is tested on its
    // own. 1e-16 and -1e-15 are cleared, while 2e-15 is kept.
    shifter.process (x.data(), frequency.data(), amount.data(), nullptr, 0);
    EXPECT_EQ (shifter.statesA[0], 0.0f);
    EXPECT_EQ (shifter.statesB[5], 0.0f);
    EXPECT_EQ (shifter.statesA[1], 2.0e-15f);
}

TEST (AlienModeProcessor, LongBlocksAreProcessedInSlices)
{
    for (int subMode : { 0, 1, 2 })
    {
        auto whole = makeMode (subMode, 70.0f);
        auto sliced = makeMode (subMode, 70.0f);
        auto a = noise (40000, 18);
        auto b = a;
        run (*whole, a, 40000);
        // One 40,000-sample call is compared with blocks of maxSliceSamples. Identical output
        // shows that long calls are split into slices of that size.
        run (*sliced, b, AlienModeProcessor::maxSliceSamples);
        EXPECT_EQ (a.left, b.left) << "sub-mode " << subMode;
        EXPECT_EQ (a.right, b.right) << "sub-mode " << subMode;
    }
}

TEST (AlienModeProcessor, ProcessingFadesAndSubModeCrossfadesDoNotAllocate)
{
    auto mode = makeMode (AlienModeProcessor::chorusMode, 50.0f);
    auto signal = noise (512, 19);

    // Counts heap allocations while the scope lives. The blocks cover a sub-mode switch requested
    // during another fade, parameter changes, disabling and re-enabling.
    AllocationCounter::Scope scope;
    for (int block = 0; block < 200; ++block)
    {
        if (block == 2) mode->setMode (AlienModeProcessor::phaserMode);
        if (block == 4) mode->setMode (AlienModeProcessor::flangerMode);
        if (block == 6) { mode->setPhaserMix (40.0f); mode->setChorusStereo (50.0f); mode->setModulationAmount (90.0f); }
        if (block == 100) mode->setEnabled (false);
        if (block == 150) mode->setEnabled (true);
        float* ch[2] = { signal.left.data(), signal.right.data() };
        mode->process (ch, ch, 512, 2, 2);
    }
    EXPECT_EQ (scope.count(), 0u);
    // The flanger was requested while the phaser fade was running, so it must be current once the
    // 200 blocks are done.
    EXPECT_EQ (mode->currentMode, AlienModeProcessor::flangerMode);
}

TEST (AlienModeProcessor, PhaserAllPassCoefficientsRoundEachStepToSinglePrecision)
{
    // b = float (a x k) must be rounded to single precision before (b - 1) / (b + 1);
    // an optimiser that keeps b in double precision changes the last stage of chain A.
    struct Case
    {
        double rate;
        std::uint32_t a[FrequencyShifter::numStages], b[FrequencyShifter::numStages];
    };

    // Expected coefficient bit patterns for each sample rate. They are compared as exact integers,
    // so any rounding difference fails the test.
    const Case cases[] = {
        { 44100.0, { 0xbf7fcd79, 0xbf7e8131, 0xbf79f7ba, 0xbf68a157, 0xbf2d8d31, 0xbda238ef },
                   { 0xbf7f50d3, 0xbf7cf8e3, 0xbf740fb7, 0xbf53400b, 0xbee0cb4d, 0x3efd6af0 } },
        { 48000.0, { 0xbf7fd193, 0xbf7ea036, 0xbf7a73d7, 0xbf6a72f8, 0xbf333f08, 0xbdf81cfb },
                   { 0xbf7f5f0a, 0xbf7d3786, 0xbf7502b5, 0xbf569790, 0xbef1f9e5, 0x3eecb2ab } },
        { 192000.0, { 0xbf7ff464, 0xbf7fa7e0, 0xbf7e9a0d, 0xbf7a6fc8, 0xbf6a6180, 0xbf2c1aa0 },
                    { 0xbf7fd7b9, 0xbf7f4d27, 0xbf7d352c, 0xbf74fac4, 0xbf55ed0d, 0xbe432110 } },
    };

    // Copies the float's bits into an integer with memcpy instead of a pointer cast.
    auto bits = [] (float x) { std::uint32_t u; std::memcpy (&u, &x, sizeof (u)); return u; };

    for (const auto& c : cases)
    {
        FrequencyShifter shifter;
        shifter.prepare (c.rate);

        for (int k = 0; k < FrequencyShifter::numStages; ++k)
        {
            EXPECT_EQ (bits (shifter.coefficientsA[k]), c.a[k]) << c.rate << " Hz, chain A stage " << k;
            EXPECT_EQ (bits (shifter.coefficientsB[k]), c.b[k]) << c.rate << " Hz, chain B stage " << k;
        }
    }
}
