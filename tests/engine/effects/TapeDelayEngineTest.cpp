#include <gtest/gtest.h>

#include "engine/effects/TapeDelayEngine.h"
#include "engine/effects/TapeSaturator.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// Runs the engine over n samples of constant times and feedback, an impulse on the
// chosen inputs at sample 0.
struct TapeRun
{
    std::vector<float> left, right;
};

TapeRun runImpulse (TapeDelayEngine& engine, int n, float timeLeft, float timeRight, float feedback,
                    int pingPong, bool impulseLeft, bool impulseRight, float damping = 0.0f)
{
    TapeRun r { std::vector<float> ((size_t) n, 0.0f), std::vector<float> ((size_t) n, 0.0f) };
    r.left[0] = impulseLeft ? 1.0f : 0.0f;
    r.right[0] = impulseRight ? 1.0f : 0.0f;
    const std::vector<float> tl ((size_t) n, timeLeft), tr ((size_t) n, timeRight), fb ((size_t) n, feedback),
        dm ((size_t) n, damping);
    engine.process (r.left.data(), r.right.data(), pingPong, tl.data(), tr.data(), fb.data(), dm.data(),
                    r.left.data(), r.right.data(), n);
    return r;
}

// Delay in samples of a time in seconds: time x rate read one sample further back.
int echoAt (float seconds) { return (int) (seconds * (float) rate) + 1; }
} // namespace

TEST (TapeDelayEngine, ImpulseReturnsAtTimeTimesRatePlusOneSample)
{
    TapeDelayEngine engine;
    engine.prepare (rate);
    EXPECT_NEAR (engine.maxSeconds, 16.0f, 1.0e-4f);
    EXPECT_LE (engine.maxSeconds, 16.0f);

    const auto r = runImpulse (engine, 2000, 0.01f, 0.02f, 0.0f, 0, true, true);

    for (int i = 0; i < 2000; ++i)
    {
        EXPECT_EQ (r.left[(size_t) i], i == echoAt (0.01f) ? 1.0f : 0.0f) << i;
        EXPECT_EQ (r.right[(size_t) i], i == echoAt (0.02f) ? 1.0f : 0.0f) << i;
    }
}

TEST (TapeDelayEngine, TimesAreLimitedToOneMillisecondAndTheLineLength)
{
    TapeDelayEngine engine;
    engine.prepare (rate);

    // Two-channel form: 0 s plays as 1 ms (48 samples + 1).
    const auto r = runImpulse (engine, 200, 0.0f, -1.0f, 0.0f, 0, true, true);
    EXPECT_NEAR (r.left[(size_t) echoAt (0.001f)], 1.0f, 1.0e-5f);
    EXPECT_NEAR (r.right[(size_t) echoAt (0.001f)], 1.0f, 1.0e-5f);
    EXPECT_EQ (r.left[(size_t) echoAt (0.001f) - 2], 0.0f);

    // One-channel form: no floor of its own, 0 s is the one-sample read.
    TapeDelayEngine mono;
    mono.prepare (rate);
    std::vector<float> x (8, 0.0f), t (8, 0.0f), fb (8, 0.0f);
    x[0] = 1.0f;
    mono.process (x.data(), nullptr, 1, t.data(), nullptr, fb.data(), nullptr, x.data(), nullptr, 8);
    EXPECT_EQ (x[1], 1.0f);
    EXPECT_EQ (x[0], 0.0f);
}

TEST (TapeDelayEngine, DecayMatchingGivesBothLinesTheSameLossPerSecond)
{
    // tL = 0.2 s, tR = 0.4 s, feedback 0.5: the right line feeds back 0.5 and the
    // left 0.5^(0.2/0.4) = 0.7071 per pass.
    TapeDelayEngine engine;
    engine.prepare (rate);
    const int dl = echoAt (0.2f), dr = echoAt (0.4f);
    const auto r = runImpulse (engine, 3 * dr + 3, 0.2f, 0.4f, 0.5f, 0, true, true);

    const float gL = std::exp (std::log (0.5f) * 0.2f / 0.4f);
    EXPECT_EQ (r.left[(size_t) dl], 1.0f);
    // A value read at sample i is fed back at sample i + 1.
    EXPECT_EQ (r.left[(size_t) (2 * dl + 1)], gL);
    EXPECT_NEAR (r.left[(size_t) (2 * dl + 1)], 0.70710678f, 1.0e-6f);
    EXPECT_EQ (r.left[(size_t) (3 * dl + 2)], gL * gL);
    EXPECT_EQ (r.right[(size_t) dr], 1.0f);
    EXPECT_EQ (r.right[(size_t) (2 * dr + 1)], 0.5f);
    EXPECT_EQ (r.right[(size_t) (3 * dr + 2)], 0.25f);

    // Equal times feed back the plain value; feedback 0 leaves one echo, 1 keeps the level.
    for (float g : { 0.0f, 1.0f })
    {
        TapeDelayEngine e;
        e.prepare (rate);
        const auto q = runImpulse (e, 3 * dl + 3, 0.2f, 0.2f, g, 0, true, true);
        EXPECT_EQ (q.left[(size_t) (2 * dl + 1)], g);
        EXPECT_EQ (q.right[(size_t) (3 * dl + 2)], g);
    }
}

TEST (TapeDelayEngine, PingPongSendsTheLeftEchoThroughTheRightLineAndBack)
{
    TapeDelayEngine engine;
    engine.prepare (rate);
    const int dl = echoAt (0.01f), dr = echoAt (0.04f);
    const auto r = runImpulse (engine, 2 * dl + dr + 10, 0.01f, 0.04f, 0.5f, 1, true, false);

    EXPECT_EQ (r.left[(size_t) dl], 1.0f);
    EXPECT_EQ (r.right[(size_t) dl], 0.0f);
    // The right line carries the left echo at full level (fed in one sample later)...
    EXPECT_EQ (r.right[(size_t) (dl + 1 + dr)], 1.0f);
    // ...and only the way back through the left line is scaled by the feedback.
    EXPECT_EQ (r.left[(size_t) (dl + 1 + dr + 1 + dl)], 0.5f);
    float energyElsewhere = 0.0f;
    for (size_t i = 0; i < r.left.size(); ++i)
        if ((int) i != dl && (int) i != 2 * dl + dr + 2)
            energyElsewhere += std::abs (r.left[i]);
    EXPECT_EQ (energyElsewhere, 0.0f);

    // Both inputs feed the left line.
    TapeDelayEngine fromRight;
    fromRight.prepare (rate);
    const auto q = runImpulse (fromRight, dl + 1, 0.01f, 0.04f, 0.5f, 1, false, true);
    EXPECT_EQ (q.left[(size_t) dl], 1.0f);
}

TEST (TapeDelayEngine, DampingShapesOnlyTheRepeats)
{
    TapeDelayEngine plain, damped;
    plain.prepare (rate);
    damped.prepare (rate);
    const int d = echoAt (0.01f);
    const auto a = runImpulse (plain, 3 * d + 5, 0.01f, 0.01f, 0.9f, 0, true, true, 0.0f);
    const auto b = runImpulse (damped, 3 * d + 5, 0.01f, 0.01f, 0.9f, 0, true, true, 0.5f);

    for (int i = 0; i <= d; ++i)
        EXPECT_EQ (a.left[(size_t) i], b.left[(size_t) i]);
    EXPECT_NE (a.left[(size_t) (2 * d + 1)], b.left[(size_t) (2 * d + 1)]);
    EXPECT_LT (std::abs (b.left[(size_t) (2 * d + 1)]), std::abs (a.left[(size_t) (2 * d + 1)]));
}

TEST (TapeDelayEngine, ClearIsIdenticalToAnEmptiedLine)
{
    // The engine forgets its lines without zeroing them; the output after a clear must
    // equal that of a delay line that really was emptied.
    TapeDelayEngine engine;
    engine.prepare (rate);
    ModulatedDelayLine reference;
    reference.maxDelaySeconds = 16.0f;
    reference.prepare ((float) rate);

    juce::Random random (3);
    const int n = 30000;
    std::vector<float> x ((size_t) n), t ((size_t) n), fb ((size_t) n, 0.7f), out ((size_t) n), zero ((size_t) n, 0.0f);

    auto fill = [&]
    {
        for (int i = 0; i < n; ++i)
        {
            x[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            t[(size_t) i] = 0.05f + 0.3f * random.nextFloat();
        }
    };

    fill();
    engine.process (x.data(), nullptr, 0, t.data(), nullptr, fb.data(), nullptr, out.data(), nullptr, n);
    reference.process (x.data(), t.data(), zero.data(), out.data(), n);

    engine.clear();
    reference.clear();
    fill();
    engine.process (x.data(), nullptr, 0, t.data(), nullptr, fb.data(), nullptr, out.data(), nullptr, n);

    float last = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float w = fb[(size_t) i] * last + x[(size_t) i];
        float y = 0.0f;
        reference.process (&w, &t[(size_t) i], &zero[0], &y, 1);
        ASSERT_EQ (out[(size_t) i], y) << i;
        last = y;
    }
}

TEST (TapeSaturator, CoefficientsAndOddCurve)
{
    // A 20 kHz cutoff at twice the rate, down to 22,050 Hz; below that (where 20 kHz reaches
    // the oversampled Nyquist frequency and beyond) 95 % of that Nyquist frequency.
    struct Case { double rate; float coefficient; };
    for (const Case c : { Case { 44100.0, 0.65363628f }, Case { 48000.0, 0.60876143f }, Case { 22050.0, 0.98935543f },
                          Case { 16000.0, 0.99691733f }, Case { 11025.0, 0.99691733f }, Case { 8000.0, 0.99691733f } })
    {
        TapeSaturator s;
        s.prepare (c.rate);
        EXPECT_EQ (s.oversampling, 2);
        EXPECT_NEAR (s.upCoefficient, c.coefficient, 1.0e-7f) << c.rate;
        EXPECT_EQ (s.downCoefficient, s.upCoefficient);
    }

    TapeSaturator pos, neg;
    pos.prepare (48000.0);
    neg.prepare (48000.0);
    const int n = 20000; // longer than one pass of the staging buffer
    std::vector<float> x ((size_t) n), y ((size_t) n), xn ((size_t) n), yn ((size_t) n), drive ((size_t) n, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        x[(size_t) i] = 3.0f * std::sin ((float) i * 0.01f);
        xn[(size_t) i] = -x[(size_t) i];
    }
    pos.process (x.data(), drive.data(), y.data(), n);
    neg.process (xn.data(), drive.data(), yn.data(), n);

    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        ASSERT_EQ (yn[(size_t) i], -y[(size_t) i]);
        peak = std::max (peak, std::abs (y[(size_t) i]));
    }
    // The soft clip keeps a loud signal near the tanh ceiling.
    EXPECT_GT (peak, 0.8f);
    EXPECT_LT (peak, 1.3f);
}
