#include "engine/effects/MatrixVerbEngine.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A matrix engine with its per-sample controls held at constant values.
struct MatrixFixture
{
    MatrixFixture (double sampleRate, float size, float decay, float modDepth, float damping = 0.0f)
    {
        engine->prepare (sampleRate);
        std::fill (sizes.begin(), sizes.end(), size);
        std::fill (decays.begin(), decays.end(), decay);
        std::fill (rates.begin(), rates.end(), 1.0f);
        std::fill (depths.begin(), depths.end(), modDepth);
        std::fill (dampings.begin(), dampings.end(), damping);
    }

    void run (std::vector<float>& left, std::vector<float>* right, int blockSize)
    {
        for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
        {
            const auto n = (int) std::min ((size_t) blockSize, left.size() - start);
            auto* r = right != nullptr ? right->data() + start : nullptr;
            engine->process (left.data() + start, r, 0.0f, sizes.data(), decays.data(), rates.data(),
                             depths.data(), dampings.data(), left.data() + start, r, n);
        }
    }

    std::unique_ptr<MatrixVerbEngine> engine = std::make_unique<MatrixVerbEngine>();
    std::vector<float> sizes = std::vector<float> (20000), decays = sizes, rates = sizes, depths = sizes, dampings = sizes;
};
} // namespace

TEST (MatrixVerbEngine, ImpulseAtDecayZeroPassesLineZeroOnceDampedAndScaled)
{
    // Size 0, no modulation: line 0 is 7 ms -0.5 ms (left) and +0.5 ms (right), plus one sample of the linear read.
    MatrixFixture f (48000.0, 0.0f, 0.0f, 0.0f);
    std::vector<float> left (2000, 0.0f), right (2000, 0.0f);
    left[0] = right[0] = 1.0f;
    f.run (left, &right, 256);

    // The damping at 0 is a 20 Hz high-pass and a 20 kHz low-pass; its answer to the impulse scales the arrival.
    DampingFilter damping;
    damping.prepare (48000.0);
    const auto dampedPeak = damping.processSample (1.0f, 0.0f);

    const auto leftPeak = std::max_element (left.begin(), left.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
    const auto rightPeak = std::max_element (right.begin(), right.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
    EXPECT_EQ (leftPeak - left.begin(), 313);
    EXPECT_EQ (rightPeak - right.begin(), 361);
    EXPECT_NEAR (*leftPeak, 0.35f * dampedPeak, 1.0e-4f);
    EXPECT_NEAR (*rightPeak, 0.35f * dampedPeak, 1.0e-4f);

    // Nothing before the arrival, and no second pass through the network.
    EXPECT_LT (*std::max_element (left.begin(), left.begin() + 312, [] (float a, float b) { return std::abs (a) < std::abs (b); }), 1.0e-4f);
    EXPECT_LT (std::abs (left[313 + 313]), 1.0e-3f);
}

TEST (MatrixVerbEngine, MaximumDecayAndSizeStayFiniteAndDieAwayOver120Seconds)
{
    constexpr double rate = 44100.0;
    MatrixFixture f (rate, 1.0f, 1.0f, 0.5f);

    juce::Random random (5);
    std::vector<float> left ((size_t) rate), right ((size_t) rate);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = random.nextFloat() * 2.0f - 1.0f;
        right[i] = random.nextFloat() * 2.0f - 1.0f;
    }

    f.run (left, &right, 4096);

    // 120 one-second blocks of silence; the level of each second must stay finite and, over the whole
    // time, fall far below that of the first second.
    std::vector<double> levels;
    auto finite = true;

    for (int second = 0; second < 120; ++second)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        f.run (left, &right, 4096);

        double energy = 0.0;
        for (size_t i = 0; i < left.size(); ++i)
        {
            finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
            energy += (double) left[i] * left[i] + (double) right[i] * right[i];
        }

        levels.push_back (energy);
    }

    EXPECT_TRUE (finite);
    EXPECT_GT (levels.front(), 0.0);
    EXPECT_LT (levels.back(), levels.front() * 1.0e-4);
    EXPECT_LT (levels[60], levels.front() * 0.1);
    EXPECT_LT (levels.back(), levels[60]);
}

TEST (MatrixVerbEngine, ClearSoundsExactlyLikeANewEngine)
{
    // After a clear the engine must sound exactly as a new one with the same write positions
    // and LFO phase, also once every line has been rewritten all the way round.
    juce::Random random (9);
    std::vector<float> noise (40000), noiseRight (40000);
    for (size_t i = 0; i < noise.size(); ++i)
    {
        noise[i] = random.nextFloat() - 0.5f;
        noiseRight[i] = random.nextFloat() - 0.5f;
    }

    MatrixFixture used (22050.0, 1.0f, 0.9f, 0.5f, 0.3f), fresh (22050.0, 1.0f, 0.9f, 0.5f, 0.3f);
    auto warmUp = noise, warmUpRight = noiseRight;
    used.run (warmUp, &warmUpRight, 700);
    used.engine->clear();

    auto& a = *used.engine;
    auto& b = *fresh.engine;
    for (int k = 0; k < MatrixVerbLineSet::numLines; ++k)
    {
        b.leftLines.lines[k].writeIndex = a.leftLines.lines[k].writeIndex;
        b.rightLines.lines[k].writeIndex = a.rightLines.lines[k].writeIndex;
    }
    b.leftPreDelay.writeIndex = a.leftPreDelay.writeIndex;
    b.rightPreDelay.writeIndex = a.rightPreDelay.writeIndex;
    b.lfo.phase = a.lfo.phase;
    // The damping keeps its cached cutoffs across a clear; give the new engine the same ones.
    b.leftLines.outputDamping = a.leftLines.outputDamping;
    b.rightLines.outputDamping = a.rightLines.outputDamping;

    std::reverse (noise.begin(), noise.end());
    auto outA = noise, outARight = noiseRight, outB = noise, outBRight = noiseRight;
    used.run (outA, &outARight, 512);
    fresh.run (outB, &outBRight, 512);

    EXPECT_EQ (outA, outB);
    EXPECT_EQ (outARight, outBRight);
}

TEST (MatrixVerbEngine, OneChannelRunsTheLeftLinesOnly)
{
    MatrixFixture mono (44100.0, 0.6f, 0.46f, 0.5f), stereo (44100.0, 0.6f, 0.46f, 0.5f);
    std::vector<float> left (3000, 0.0f);
    left[0] = 1.0f;
    auto monoLeft = left, right = left;

    mono.run (monoLeft, nullptr, 300);
    stereo.run (left, &right, 300);

    EXPECT_EQ (monoLeft, left);
    EXPECT_NE (left, right);
    EXPECT_EQ (mono.engine->rightLines.lines[0].writeIndex, 0);
}
