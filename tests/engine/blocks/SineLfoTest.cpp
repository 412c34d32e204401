/*
 * Tests the 2048-entry sine and cosine table, with a guard entry after the last one, and the
 * SineLfo that reads it. The LFO tests cover how the phase advances and wraps once per cycle, and
 * how a negative frequency runs it backwards. They also check that a per-sample phase offset moves
 * the output without touching the stored phase.
 */
#include <gtest/gtest.h>

#include "engine/blocks/SineLfo.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

TEST (SineCosineTable, EntriesAndGuard)
{
    auto table = std::make_unique<SineCosineTable>();
    for (int i : { 0, 1, 511, 512, 1024, 1500, 2047 })
    {
        // Entry i stands for i/2048 of a full turn; computing the angle with the same float steps
        // lets the comparison be exact.
        const auto angle = (float) i * 6.2831855f * (1.0f / 2048.0f);
        EXPECT_EQ (table->sine[i], std::sin (angle)) << i;
        EXPECT_EQ (table->cosine[i], std::cos (angle)) << i;
    }
    // Entry 2048 repeats entry 0, so interpolating from 2047 has a neighbour to read.
    EXPECT_EQ (table->sine[2048], table->sine[0]);
    EXPECT_EQ (table->cosine[2048], table->cosine[0]);
    EXPECT_NEAR (table->sine[2047], -0.0031f, 0.0001f);

    // Interpolation between neighbours, and positions outside the table read as 0.
    EXPECT_EQ (table->sineAt (3.0f), table->sine[3]);
    EXPECT_EQ (table->sineAt (3.5f), table->sine[3] + (table->sine[4] - table->sine[3]) * 0.5f);
    EXPECT_EQ (table->sineAt (2047.0f), table->sine[2047]);
    // NaN, positions far past the end and negative positions all read as 0 instead of indexing
    // outside the table.
    EXPECT_EQ (table->sineAt (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (table->sineAt (1.0e9f), 0.0f);
    EXPECT_EQ (table->sineAt (-5.0f), 0.0f);
}

namespace
{
std::vector<float> runLfo (SineLfo& lfo, float frequency, int numSamples, const float* offsets = nullptr)
{
    std::vector<float> frequencies ((size_t) numSamples, frequency), out ((size_t) numSamples);
    lfo.process (frequencies.data(), offsets, out.data(), numSamples);
    return out;
}
} // namespace

TEST (SineLfo, PhaseAdvancesAndWrapsOncePerCycle)
{
    auto lfo = std::make_unique<SineLfo>();
    // One sample at 44.1 kHz: 1.5 Hz gives a cycle of 29,400 samples and a quarter cycle at 7,350.
    lfo->phaseIncrementScale = 1.0f / 44100.0f;
    const auto out = runLfo (*lfo, 1.5f, 29500);

    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[7350], 1.0f, 1.0e-3f); // a quarter cycle

    // The cycle ends near sine[2047] and restarts near sine[0], once, at 29,400.
    int wraps = 0, wrapAt = -1;
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i - 1] < 0.0f && out[i] >= 0.0f && out[i - 1] > -0.01f)
        {
            ++wraps;
            wrapAt = (int) i;
        }
    EXPECT_EQ (wraps, 1);
    EXPECT_NEAR (wrapAt, 29400, 10); // float accumulation moves it by a few samples
    // A default SineLfo already has the 44.1 kHz increment.
    EXPECT_EQ (SineLfo().phaseIncrementScale, 1.0f / 44100.0f);
    EXPECT_NEAR (out[(size_t) wrapAt - 1], lfo->table.sine[2047], 1.0e-3f);
    EXPECT_LT (out[(size_t) wrapAt], 1.0e-3f);
    EXPECT_GE (lfo->phase, 0.0f);
    EXPECT_LT (lfo->phase, 1.0f);
}

TEST (SineLfo, NegativeFrequencyRunsBackwards)
{
    struct Case { float frequency; float startPhase; };
    const Case cases[] = {
        { -1.5f, 0.0f },
        { -1.0e-6f, 0.0f },   // -tiny + 1 rounds to exactly 1: the guard entry is read
        { -440.0f, 0.25f },
    };

    for (const auto& c : cases)
    {
        SineLfo lfo;
        lfo.phaseIncrementScale = 1.0f / 44100.0f;
        lfo.phase = c.startPhase;
        const auto out = runLfo (lfo, c.frequency, 3);
        // From phase 0 a negative step wraps to just under 1; from 0.25 the phase only has to stay
        // positive.
        EXPECT_GT (lfo.phase, c.startPhase == 0.0f ? 0.99f : 0.0f) << c.frequency;
        EXPECT_LE (lfo.phase, 1.0f);
        for (auto v : out)
        {
            EXPECT_TRUE (std::isfinite (v));
            EXPECT_LE (std::abs (v), 1.0f);
        }
        if (c.startPhase == 0.0f)
        {
            EXPECT_LT (out[1], 0.0f); // just below a full cycle: the sine is negative
        }
    }
}

TEST (SineLfo, PhaseOffsetShiftsTheOutputButNotThePhase)
{
    SineLfo plain, shifted;
    plain.phaseIncrementScale = shifted.phaseIncrementScale = 1.0f / 48000.0f;
    // Half a cycle reads sin(π) = 0; adding an offset of 0.75 moves the read to the peak.
    plain.phase = shifted.phase = 0.5f;

    std::vector<float> offsets (4, 0.75f);
    const auto a = runLfo (plain, 2.0f, 4);
    const auto b = runLfo (shifted, 2.0f, 4, offsets.data());

    // The offset changes only what is read; both stored phases advance by the same amount.
    EXPECT_EQ (plain.phase, shifted.phase);
    EXPECT_NEAR (a[0], 0.0f, 2.0e-3f);
    EXPECT_NEAR (b[0], 1.0f, 1.0e-3f); // 0.5 + 0.75 wraps to 0.25 of a cycle
}
