#include <gtest/gtest.h>

#include "engine/blocks/ModulatedDelayLine.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// At 1024 Hz every delay of k/1024 s is exactly k samples.
constexpr float rate = 1024.0f;

std::vector<float> impulseResponse (float delaySeconds, int numSamples = 24)
{
    ModulatedDelayLine line;
    line.maxDelaySeconds = 10.0f / rate;
    line.prepare (rate);

    std::vector<float> in ((size_t) numSamples, 0.0f), delays ((size_t) numSamples, delaySeconds),
        feedback ((size_t) numSamples, 0.0f), out ((size_t) numSamples, -1.0f);
    in[0] = 1.0f;
    line.process (in.data(), delays.data(), feedback.data(), out.data(), numSamples);
    return out;
}
} // namespace

TEST (ModulatedDelayLine, PrepareSizesTheBuffer)
{
    ModulatedDelayLine line;
    line.maxDelaySeconds = 10.0f / rate;
    line.prepare (rate);
    EXPECT_EQ (line.maxDelaySamples, 10);
    EXPECT_EQ (line.size, 12);
    EXPECT_EQ (line.inverseSampleRate, 1.0f / rate);
    EXPECT_EQ (line.dcCoefficient, 1.0f - std::exp ((float) ((double) (1.0f / rate) * -251.32741228718345)));
}

TEST (ModulatedDelayLine, ImpulseAppearsOneSampleAfterTheClampedDelay)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float delaySeconds; int expectedIndex; };
    const Case cases[] = {
        { 0.0f, 1 },               // delay 0: the previous sample's value
        { 3.0f / rate, 4 },
        { 10.0f / rate, 11 },      // the maximum: maxDelaySamples + 1 back
        { 25.0f / rate, 11 },      // beyond the maximum
        { inf, 11 },
        { -5.0f / rate, 1 },       // negative reads as 0
        { nan, 1 },                // not a number reads as 0
        { -inf, 1 },
    };

    for (const auto& c : cases)
    {
        const auto out = impulseResponse (c.delaySeconds);
        for (int i = 0; i < (int) out.size(); ++i)
            EXPECT_EQ (out[(size_t) i], i == c.expectedIndex ? 1.0f : 0.0f) << c.delaySeconds << " at " << i;
    }

    // A fractional delay interpolates between its two neighbours.
    const auto half = impulseResponse (2.5f / rate);
    EXPECT_EQ (half[3], 0.5f);
    EXPECT_EQ (half[4], 0.5f);
}

TEST (ModulatedDelayLine, FeedbackOfZeroNeverTouchesTheLastOutput)
{
    ModulatedDelayLine line;
    line.maxDelaySeconds = 10.0f / rate;
    line.prepare (rate);
    line.lastOutput = std::numeric_limits<float>::infinity();

    float in[] = { 0.5f, 0.25f }, delays[] = { 0.0f, 0.0f }, feedback[] = { 0.0f, 0.0f }, out[2] {};
    line.process (in, delays, feedback, out, 2);
    EXPECT_EQ (out[1], 0.5f);

    // With feedback the written sample is feedback x last output + input.
    float in2[] = { 1.0f, 0.0f }, fb2[] = { 0.5f, 0.5f }, out2[2] {};
    line.process (in2, delays, fb2, out2, 2);
    EXPECT_EQ (out2[0], 0.25f);                 // 0.25 written before
    EXPECT_EQ (out2[1], 0.5f * 0.5f + 1.0f);    // the last output (0.5) fed back, plus the input
}

TEST (ModulatedDelayLine, ReadPositionRoundedUpToTheEndWraps)
{
    ModulatedDelayLine line;
    line.maxDelaySeconds = 10.0f / rate;
    line.prepare (rate);

    // Run once around so that the write position is back at 0.
    std::vector<float> in (12), zeros (12, 0.0f), out (12);
    for (int i = 0; i < 12; ++i)
        in[(size_t) i] = (float) (i + 1);
    line.process (in.data(), zeros.data(), zeros.data(), out.data(), 12);
    ASSERT_EQ (line.writeIndex, 0);

    // 0 - tiny + 12 rounds to exactly 12: reads the previous sample, like delay 0.
    float x = 99.0f, tiny = 1.0e-12f, noFeedback = 0.0f, y = 0.0f;
    line.process (&x, &tiny, &noFeedback, &y, 1);
    EXPECT_EQ (y, 12.0f);
}

TEST (ModulatedDelayLine, PrepareKeepsOrResetsTheWritePosition)
{
    ModulatedDelayLine line;
    line.maxDelaySeconds = 10.0f / rate;
    line.prepare (rate);

    std::vector<float> data (7, 1.0f), zeros (7, 0.0f);
    line.process (data.data(), zeros.data(), zeros.data(), data.data(), 7);
    EXPECT_EQ (line.writeIndex, 7);

    line.prepare (rate);        // same size: the position stays, the contents are cleared
    EXPECT_EQ (line.writeIndex, 7);
    EXPECT_EQ (line.lastOutput, 0.0f);
    for (int i = 0; i < line.size; ++i)
        EXPECT_EQ (line.buffer[(size_t) i], 0.0f);

    line.maxDelaySeconds = 2.0f / rate;
    line.prepare (rate);        // smaller: the position is brought inside the buffer
    EXPECT_EQ (line.size, 4);
    EXPECT_LT (line.writeIndex, line.size);

    std::vector<float> in (9, 2.0f), delays (9, 1.0f / rate), out (9);
    line.process (in.data(), delays.data(), zeros.data(), out.data(), 7);
    EXPECT_EQ (out[6], 2.0f);
}

TEST (ModulatedDelayLine, WithoutABufferTheOutputIsUntouched)
{
    ModulatedDelayLine line;
    float in[] = { 1.0f }, d[] = { 0.0f }, fb[] = { 0.0f }, out[] = { 7.0f };
    line.process (in, d, fb, out, 1);
    EXPECT_EQ (out[0], 7.0f);
}

TEST (ModulatedDelayLine, DcBlockerRemovesAConstant)
{
    ModulatedDelayLine line;
    line.maxDelaySeconds = 0.05f;
    line.dcBlockerOn = true;
    line.prepare (44100.0f);

    const int n = 8820; // 0.2 s
    std::vector<float> in ((size_t) n, 1.0f), delays ((size_t) n, 0.001f), feedback ((size_t) n, 0.0f), out ((size_t) n);
    line.process (in.data(), delays.data(), feedback.data(), out.data(), n);

    EXPECT_GT (std::abs (out[100]), 0.1f);
    EXPECT_LT (std::abs (out.back()), 1.0e-5f); // float settles within a few ulps of 0
}

TEST (ModulatedDelayLine, LazyClearSoundsExactlyLikeZeroing)
{
    // Two lines with the same past; one is zeroed, the other cleared in constant time.
    // Fed the same material in blocks that cross the point where every position has
    // been rewritten, with delays up to the longest and feedback on, both must agree
    // bit for bit.
    const float delays[] = { 0.0f, 0.0013f, 0.02f, 0.05f, 1.0f };

    for (const float delay : delays)
    {
        ModulatedDelayLine zeroed, lazy;
        for (auto* line : { &zeroed, &lazy })
        {
            line->maxDelaySeconds = 0.05f;
            line->dcBlockerOn = true;
            line->prepare (44100.0f);
        }

        const int n = 6000;
        std::vector<float> in ((size_t) n), times ((size_t) n), feedback ((size_t) n, 0.6f), a ((size_t) n), b ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            in[(size_t) i] = std::sin ((float) i * 0.05f);
            times[(size_t) i] = delay * (0.75f + 0.25f * std::sin ((float) i * 0.002f));
        }

        zeroed.process (in.data(), times.data(), feedback.data(), a.data(), n);
        lazy.process (in.data(), times.data(), feedback.data(), b.data(), n);

        zeroed.clear();
        lazy.clearLazily();

        for (const int block : { 1, 700, 1500, 3799 })
        {
            zeroed.process (in.data(), times.data(), feedback.data(), a.data(), block);
            lazy.process (in.data(), times.data(), feedback.data(), b.data(), block);

            for (int i = 0; i < block; ++i)
                ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << "delay " << delay << ", block of " << block << ", sample " << i;
        }
    }
}
