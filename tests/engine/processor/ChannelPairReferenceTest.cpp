// The engine's paths that work both channels (or all voices, or a filter and the
// stage after it) side by side, against plain references written here that work one
// channel at a time, sample by sample, as each block is meant to compute: the output
// must be the same bit for bit, for odd and long blocks, across lazy clears.
#include <gtest/gtest.h>

#include "engine/effects/ChorusEngine.h"
#include "engine/effects/FlangerEngine.h"
#include "engine/effects/FrequencyShifter.h"
#include "engine/modes/StarsModeProcessor.h"
#include "engine/blocks/StateVariableFilter.h"
#include "engine/effects/TapeDelayEngine.h"
#include "engine/effects/TapeSaturator.h"
#include "engine/effects/WowFlutterEngine.h"
#include "tests/engine/modes/ModeTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace modetest;

namespace
{
// Bit pattern of a float, so comparisons tell +0 from -0 and NaNs compare by bits instead of
// always failing.
std::uint32_t bitsOf (float x)
{
    std::uint32_t u;
    std::memcpy (&u, &x, sizeof (u));
    return u;
}

/** Block lengths used in turn: single samples, odd lengths and one past the engines' slices. */
const int blockLengths[] = { 1, 7, 64, 333, 5000, 20000 };

/** Runs process (start, n) over total samples in the block lengths above, in turn, none
    longer than maxBlock (what one call of the engine may take). */
template <typename Process>
void inBlocks (int total, Process&& process, int maxBlock = 1 << 30)
{
    for (int start = 0, b = 0; start < total; ++b)
    {
        // Worked for total 60000: a cycle covers 1 + 7 + 64 + 333 + 5000 + 20000 = 25402 samples,
        // two cover 50804, and the third ends with 3791 instead of 20000, capped by the total.
        const int n = std::min ({ blockLengths[b % 6], total - start, maxBlock });
        process (start, n);
        start += n;
    }
}

// ASSERT stops at the first differing sample; the count comes from a, so b must be at least as
// long.
#define EXPECT_SAME_BITS(a, b, what)                                                            \
    for (size_t i_ = 0; i_ < (a).size(); ++i_)                                                  \
        ASSERT_EQ (bitsOf ((a)[i_]), bitsOf ((b)[i_])) << what << ", sample " << i_;

//==============================================================================
/** One channel of the saturator, written out: drive, zero-stuffing, the interpolation
    cascade, tanh (e x), the decimation cascade, every oversampled sample in turn. */
struct PlainSaturator
{
    // Two-times oversampling; each cascade's state is nine floats, low, high and band for three
    // stages.
    int factor = 2;
    float up = 0.0f, down = 0.0f;
    float upState[9] {}, downState[9] {};

    explicit PlainSaturator (double sampleRate)
    {
        const float rate = (float) factor * (float) sampleRate;
        const auto omega = (float) (3.141592653589793 / (double) rate);
        // Both cascades use the sine of 20 kHz × π over the oversampled rate: at 44.1 kHz that
        // rate is 88200, giving sin(0.7124) ≈ 0.654.
        up = down = std::sin (20000.0f * omega);
    }

    // Three stages in series, each fed the low output of the one before; the third stage's low
    // output is the result.
    static float cascade (float x, float f, float* s)
    {
        float& l1 = s[0]; float& h1 = s[1]; float& b1 = s[2];
        float& l2 = s[3]; float& h2 = s[4]; float& b2 = s[5];
        float& l3 = s[6]; float& h3 = s[7]; float& b3 = s[8];

        // The first two stages each run two update passes per sample on the same input.
        for (int pass = 0; pass < 2; ++pass)
        {
            l1 = l1 + f * b1;
            h1 = x - l1 - b1;
            b1 = b1 + f * h1;
        }

        for (int pass = 0; pass < 2; ++pass)
        {
            l2 = l2 + f * b2;
            h2 = l1 - l2 - b2;
            b2 = b2 + f * h2;
        }

        // The third stage runs once, in a form that folds c = b2 + f · h2 into its low, high and
        // band updates.
        const float c = b2 + f * h2;
        l3 = (l3 + f * b3) + f * c;
        h3 = l2 - l3 - c;
        b3 = c + f * h3;
        return l3;
    }

    float process (float input, float drive)
    {
        // Drive 0 gives gain 1, drive 1 gives 60; the test's 0.3 gives 18.7.
        const float staged = (drive * 59.0f + 1.0f) * input;
        float result = 0.0f;

        for (int k = 0; k < factor; ++k)
        {
            // Zero-stuffing: the first sub-sample carries factor × the staged input to make up for
            // the inserted zero, the second carries 0.
            const float x = k == 0 ? (float) factor * staged : 0.0f;
            const float u = cascade (x, up, upState);
            constexpr double e = 2.718281828459045;
            // tanh of e · u, with the sign taken out and put back so tanh always sees a positive
            // argument; e · u is formed in double.
            const float clipped = u > 0.0f ? std::tanh ((float) (e * (double) u)) : -std::tanh ((float) (e * (double) -u));
            const float y = cascade (clipped, down, downState);

            // Only the first sub-sample's output is kept, but the second still runs both cascades,
            // whose state must advance for the next input.
            if (k == 0)
                result = y;
        }

        return result;
    }
};

/** A sine oscillator and a modulated line of one channel, run one sample at a time
    with the building blocks' own single-channel calls. */
struct PlainVoice
{
    SineLfo lfo;
    std::unique_ptr<ModulatedDelayLine> line = std::make_unique<ModulatedDelayLine>();

    PlainVoice (double sampleRate, float seconds, bool dcBlocker)
    {
        // Line length and DC blocker are set before prepare is called.
        line->maxDelaySeconds = seconds;
        line->dcBlockerOn = dcBlocker;
        line->prepare ((float) sampleRate);
        lfo.phaseIncrementScale = 1.0f / (float) sampleRate;
    }

    /** Oscillator value for the rate and an offset (or none), then the line at the time made of it. */
    template <typename Time>
    float process (float input, float rate, const float* offset, float feedback, Time&& time)
    {
        float value = 0.0f;
        // One sample at a time; offset may be null, as for the left voices in the pair tests.
        lfo.process (&rate, offset, &value, 1);
        // The caller's time function turns the oscillator value into the delay in seconds.
        const float seconds = time (value);
        float out = 0.0f;
        line->process (&input, &seconds, &feedback, &out, 1);
        return out;
    }
};
} // namespace

//==============================================================================
TEST (ChannelPairReference, SaturatorPairMatchesOneChannelAtATime)
{
    for (const double sampleRate : { 44100.0, 96000.0 })
    {
        auto saturators = std::make_unique<TapeSaturator[]> (2);
        TapeSaturator& left = saturators[0];
        TapeSaturator& right = saturators[1];
        left.prepare (sampleRate);
        right.prepare (sampleRate);
        PlainSaturator plainLeft (sampleRate), plainRight (sampleRate);

        // Loud enough for every branch of the soft clip, long enough for slices.
        const int total = 60000;
        auto in = noise ((size_t) total, 3, 1.5f);
        std::vector<float> drive ((size_t) total);
        // Drive 0 up to sample 30000, then 0.3: the change falls inside the 5000-sample block
        // running from 25807 to 30807.
        for (int i = 0; i < total; ++i)
            drive[(size_t) i] = i < total / 2 ? 0.0f : 0.3f;

        Stereo out ((size_t) total), expected ((size_t) total);

        inBlocks (total, [&] (int start, int n)
        {
            // In place, as the delay mode runs it.
            std::copy (in.left.begin() + start, in.left.begin() + start + n, out.left.begin() + start);
            std::copy (in.right.begin() + start, in.right.begin() + start + n, out.right.begin() + start);
            // Input and output pointers coincide, so the pair works in place.
            TapeSaturator::processPair (left, right, out.left.data() + start, out.right.data() + start,
                                        drive.data() + start, out.left.data() + start, out.right.data() + start, n);
        });

        for (int i = 0; i < total; ++i)
        {
            // The reference runs the whole signal sample by sample, independent of the block
            // boundaries.
            expected.left[(size_t) i] = plainLeft.process (in.left[(size_t) i], drive[(size_t) i]);
            expected.right[(size_t) i] = plainRight.process (in.right[(size_t) i], drive[(size_t) i]);
        }

        EXPECT_SAME_BITS (out.left, expected.left, sampleRate << " Hz, left");
        EXPECT_SAME_BITS (out.right, expected.right, sampleRate << " Hz, right");
    }
}

TEST (ChannelPairReference, PhaserPairMatchesOneChannelAtATime)
{
    FrequencyShifter left, right, plainLeft, plainRight;

    // Four shifters at 48 kHz: two for the pair, two for the one-channel reference.
    for (auto* s : { &left, &right, &plainLeft, &plainRight })
        s->prepare (48000.0);

    const int total = 50000;
    auto in = noise ((size_t) total, 5);
    std::vector<float> frequency ((size_t) total), amount ((size_t) total), offsets ((size_t) total);

    for (int i = 0; i < total; ++i)
    {
        // The frequency changes sign halfway, from 1.5 to -7.
        frequency[(size_t) i] = i < total / 2 ? 1.5f : -7.0f;
        amount[(size_t) i] = 0.8f;
        // The offset ramps from 0 to just under 0.5.
        offsets[(size_t) i] = 0.5f * (float) i / (float) total;
    }

    auto out = in, expected = in;

    inBlocks (total, [&] (int start, int n)
    {
        // processPair takes one offset ramp: the reference gives the left channel none (nullptr)
        // and the right channel the ramp.
        FrequencyShifter::processPair (left, right, out.left.data() + start, out.right.data() + start,
                                       frequency.data() + start, amount.data() + start, offsets.data() + start, n);
        plainLeft.process (expected.left.data() + start, frequency.data() + start, amount.data() + start, nullptr, n);
        plainRight.process (expected.right.data() + start, frequency.data() + start, amount.data() + start,
                            offsets.data() + start, n);
    });

    EXPECT_SAME_BITS (out.left, expected.left, "left");
    EXPECT_SAME_BITS (out.right, expected.right, "right");
}

TEST (ChannelPairReference, FlangerAndWowFlutterPairsMatchOneChannelAtATime)
{
    const int total = 30000;
    auto in = noise ((size_t) total, 9);
    std::vector<float> rate ((size_t) total), stereo ((size_t) total), amount ((size_t) total),
                       base ((size_t) total), feedback ((size_t) total);

    for (int i = 0; i < total; ++i)
    {
        // A slow oscillator (its reads of the sine table lie close together) and a fast one.
        rate[(size_t) i] = i % 7000 < 5000 ? 1.3f : 45.0f;
        // Stereo ramps 0 to 0.4, amount 0.3 to 1.0, and feedback cycles every 3000 samples through
        // 0.6, 0 and -0.9.
        stereo[(size_t) i] = 0.4f * (float) i / (float) total;
        amount[(size_t) i] = 0.3f + 0.7f * (float) i / (float) total;
        feedback[(size_t) i] = i % 3000 < 1000 ? 0.6f : (i % 3000 < 2000 ? 0.0f : -0.9f);
    }

    for (int engineKind = 0; engineKind < 2; ++engineKind)
    {
        const bool flanger = engineKind == 0;
        // Base time 0.1 ms for the flanger, 3 ms for wow/flutter.
        std::fill (base.begin(), base.end(), flanger ? 0.0001f : 0.003f);

        // Stretches whose delay times lie beyond the longest delay and below zero.
        std::fill (base.begin() + 20000, base.begin() + 21000, 0.2f);
        std::fill (base.begin() + 21000, base.begin() + 22000, -0.1f);

        auto engineFlanger = std::make_unique<FlangerEngine>();
        auto engineWow = std::make_unique<WowFlutterEngine>();
        // Both engines are prepared and cleared through their shared ModulatedDelayPair base;
        // process is called on the concrete engine.
        ModulatedDelayPair& pair = flanger ? static_cast<ModulatedDelayPair&> (*engineFlanger) : *engineWow;
        pair.prepare (48000.0);

        // Reference voices with 50 ms lines and the DC blocker on.
        PlainVoice left (48000.0, 0.05f, true), right (48000.0, 0.05f, true);
        Stereo out ((size_t) total), expected ((size_t) total);

        auto time = [&] (int i)
        {
            // Bound to sample i by value; base and amount are read by reference.
            return [&, i] (float value)
            {
                // Worked at oscillator value 1 and amount 1: the flanger gives 0.01 s + base;
                // wow/flutter gives 1.5 × base + 1 ms, 5.5 ms at the 3 ms base.
                return flanger ? ((value * 0.005f) + 0.005f) * amount[(size_t) i] + base[(size_t) i]
                               : ((base[(size_t) i] * 0.5f) * value) * amount[(size_t) i] + (base[(size_t) i] + 0.001f);
            };
        };

        int blockCount = 0;

        // Block lengths are capped at ModulatedDelayPair::maxBlockSamples, the most one engine
        // call may take.
        inBlocks (total, [&] (int start, int n)
        {
            // A lazy clear on the way: the lines catch up on their own before they pair again.
            if (++blockCount == 9)
            {
                // The pair's clear at block 9 is matched by lazy clears of both reference lines.
                pair.clear();
                left.line->clearLazily();
                right.line->clearLazily();
            }

            // One block of the left side alone: from then on the left oscillator is ahead of the right.
            const bool leftAlone = blockCount == 4;
            // Null right pointers make the engine run the left side alone for this block; the
            // reference skips its right voice to match.
            const float* const inRight = leftAlone ? nullptr : in.right.data() + start;
            float* const outRight = leftAlone ? nullptr : out.right.data() + start;

            if (flanger)
                engineFlanger->process (in.left.data() + start, inRight, base.data() + start,
                                        feedback.data() + start, rate.data() + start, amount.data() + start,
                                        stereo.data() + start, out.left.data() + start, outRight, n);
            else
                engineWow->process (in.left.data() + start, inRight, base.data() + start,
                                    rate.data() + start, amount.data() + start, stereo.data() + start,
                                    out.left.data() + start, outRight, n);

            for (int i = start; i < start + n; ++i)
            {
                // Wow/flutter has no feedback input, so its reference lines get 0.
                const float fb = flanger ? feedback[(size_t) i] : 0.0f;
                expected.left[(size_t) i] = left.process (in.left[(size_t) i], rate[(size_t) i], nullptr, fb, time (i));

                if (! leftAlone)
                    expected.right[(size_t) i] = right.process (in.right[(size_t) i], rate[(size_t) i], &stereo[(size_t) i], fb, time (i));
            }
        }, ModulatedDelayPair::maxBlockSamples);

        EXPECT_SAME_BITS (out.left, expected.left, (flanger ? "flanger" : "wow/flutter") << ", left");
        EXPECT_SAME_BITS (out.right, expected.right, (flanger ? "flanger" : "wow/flutter") << ", right");
    }
}

TEST (ChannelPairReference, ChorusVoicesSideBySideMatchOneVoiceAtATime)
{
    auto chorus = std::make_unique<ChorusEngine>();
    chorus->prepare (44100.0);

    std::vector<std::unique_ptr<PlainVoice>> left, right;
    // One reference voice per chorus voice and side.
    for (int v = 0; v < ChorusEngine::numVoices; ++v)
    {
        left.push_back (std::make_unique<PlainVoice> (44100.0, 0.05f, true));
        right.push_back (std::make_unique<PlainVoice> (44100.0, 0.05f, true));
    }

    const int total = 30000;
    auto in = noise ((size_t) total, 21);
    std::vector<float> base ((size_t) total, 0.005f), feedback ((size_t) total), rate ((size_t) total),
                       amount ((size_t) total), stereo ((size_t) total);

    for (int i = 0; i < total; ++i)
    {
        // Feedback 0 for the first third, then 0.85; rate 1.5 then 4 from halfway; amount ramps up
        // from 0; stereo ramps down from 0.5.
        feedback[(size_t) i] = i < total / 3 ? 0.0f : 0.85f;
        rate[(size_t) i] = i < total / 2 ? 1.5f : 4.0f;
        amount[(size_t) i] = (float) i / (float) total;
        stereo[(size_t) i] = 0.5f * (float) (total - i) / (float) total;
    }

    Stereo out ((size_t) total), expected ((size_t) total);
    int blockCount = 0;

    inBlocks (total, [&] (int start, int n)
    {
        // Block 9 clears the engine and lazily clears every reference line, as in the pair test.
        if (++blockCount == 9)
        {
            chorus->clear();
            for (int v = 0; v < ChorusEngine::numVoices; ++v)
            {
                left[(size_t) v]->line->clearLazily();
                right[(size_t) v]->line->clearLazily();
            }
        }

        chorus->process (in.left.data() + start, in.right.data() + start, base.data() + start, feedback.data() + start,
                         rate.data() + start, amount.data() + start, stereo.data() + start,
                         out.left.data() + start, out.right.data() + start, n);

        for (int i = start; i < start + n; ++i)
        {
            const auto j = (size_t) i;
            // Worked: (base − 1 ms) × amount × value + base; base 5 ms, amount 1, value 1 give 9
            // ms.
            auto time = [&] (float value) { return ((base[j] - 0.001f) * amount[j]) * value + base[j]; };
            float sumLeft = 0.0f, sumRight = 0.0f;

            for (int v = 0; v < ChorusEngine::numVoices; ++v)
            {
                // Voice v's left phase offset is v × 0.333; the right adds stereo × 0.333 and
                // wraps back below 1.
                const float offset = (float) v * 0.333f;
                float rightOffset = stereo[j] * 0.333f + offset;
                if (rightOffset >= 1.0f)
                    rightOffset -= 1.0f;

                sumLeft = sumLeft + left[(size_t) v]->process (in.left[j], rate[j], &offset, feedback[j], time);
                sumRight = sumRight + right[(size_t) v]->process (in.right[j], rate[j], &rightOffset, feedback[j], time);
            }

            // Voices are summed in index order and each sum halved.
            expected.left[j] = sumLeft * 0.5f;
            expected.right[j] = sumRight * 0.5f;
        }
    }, ChorusEngine::maxBlockSamples);

    EXPECT_SAME_BITS (out.left, expected.left, "left");
    EXPECT_SAME_BITS (out.right, expected.right, "right");
}

TEST (ChannelPairReference, FiltersWithTheirMixInOnePassMatchFilterThenMix)
{
    // Two filter pairs under test and two plain pairs for the per-sample reference.
    StateVariableFilter high[2], low[2], plainHigh[2], plainLow[2];

    for (auto* f : { &high[0], &high[1], &low[0], &low[1], &plainHigh[0], &plainHigh[1], &plainLow[0], &plainLow[1] })
        f->prepare (48000.0);

    const int total = 60000;
    const auto in = noise ((size_t) total, 33);
    const auto dry = noise ((size_t) total, 34);
    // m is the filtered share of the finishing mix, gain the level applied after it.
    const float m = 0.37f, gain = 1.4f;

    // Settings that change from block to block (and one block without a finishing stage),
    // so that the tuning worked out before a block's loop is tried against the per-sample one.
    struct Setting { float highCutoff, highResonance, lowCutoff, lowResonance; bool mixed; };
    // Includes extreme cutoffs such as 16 Hz, 30 kHz (above the 24 kHz Nyquist at 48 kHz) and 5
    // Hz; the third setting has no finishing stage.
    const Setting settings[] = { { 120.0f, 0.0f, 9000.0f, 0.25f, true }, { 16.0f, 0.0f, 20000.0f, 0.0f, true },
                                 { 340.0f, 0.6f, 15000.0f, 0.25f, false }, { 30000.0f, 1.0f, 5.0f, 0.9f, true } };

    auto out = in;
    StateVariableFilter* highs[2] = { &high[0], &high[1] };
    StateVariableFilter* lows[2] = { &low[0], &low[1] };
    const float* dryChannels[2] = { dry.left.data(), dry.right.data() };
    std::vector<int> settingAt ((size_t) total);
    int block = 0;

    inBlocks (total, [&] (int start, int n)
    {
        // Each setting lasts two blocks and the four repeat; block counts the blocks run so far.
        const auto& s = settings[(block++ / 2) % 4];
        float* channels[2] = { out.left.data() + start, out.right.data() + start };
        // (block − 1) / 2 % 4 is the index just used, since block was already incremented; stored
        // per sample for the reference.
        std::fill (settingAt.begin() + start, settingAt.begin() + start + n, (block - 1) / 2 % 4);

        // The lambda gets the channel, the index within the block and the filtered sample, so it
        // adds start to reach the matching dry sample.
        if (s.mixed)
            StateVariableFilter::highThenLowPass (channels, 2, n, highs, s.highCutoff, s.highResonance, lows, s.lowCutoff, s.lowResonance,
                                                  [&] (int c, int i, float y) { return ((1.0f - m) * dryChannels[c][start + i] + m * y) * gain; });
        else
            StateVariableFilter::highThenLowPass (channels, 2, n, highs, s.highCutoff, s.highResonance, lows, s.lowCutoff, s.lowResonance);
    });

    for (int c = 0; c < 2; ++c)
    {
        const auto& x = c == 0 ? in.left : in.right;
        const auto& d = c == 0 ? dry.left : dry.right;
        const auto& y = c == 0 ? out.left : out.right;

        for (int i = 0; i < total; ++i)
        {
            const auto j = (size_t) i;
            const auto& s = settings[settingAt[j]];
            // High-pass, then low-pass, one sample at a time, with the setting recorded for that
            // sample.
            const float filtered = plainLow[c].processLowPass (plainHigh[c].processHighPass (x[j], s.highCutoff, s.highResonance),
                                                               s.lowCutoff, s.lowResonance);
            float mixed = filtered;

            if (s.mixed)
            {
                // Blend first, then gain, in the same order as the lambda.
                mixed = (1.0f - m) * d[j] + m * filtered;
                mixed *= gain;
            }

            ASSERT_EQ (bitsOf (y[j]), bitsOf (mixed)) << "channel " << c << ", sample " << i;
        }
    }

    // The states left behind are the plain filters' states.
    for (int c = 0; c < 2; ++c)
        for (auto [a, b] : { std::pair { &high[c], &plainHigh[c] }, std::pair { &low[c], &plainLow[c] } })
        {
            // Low, high and band states must match bit for bit too, so a following block would
            // start alike.
            EXPECT_EQ (bitsOf (a->low), bitsOf (b->low));
            EXPECT_EQ (bitsOf (a->high), bitsOf (b->high));
            EXPECT_EQ (bitsOf (a->band), bitsOf (b->band));
        }
}

TEST (ChannelPairReference, TapeDecayMatchingAsIfWorkedOutEverySample)
{
    auto engine = std::make_unique<TapeDelayEngine>();
    engine->prepare (44100.0);

    const int total = 40000;
    auto in = noise ((size_t) total, 41);
    std::vector<float> timeLeft ((size_t) total), timeRight ((size_t) total), feedback ((size_t) total);

    // Times that cross (left longer, equal, right longer) and a feedback that moves.
    for (int i = 0; i < total; ++i)
    {
        // Four 10000-sample parts: left 0.2, 0.1, 0.05, 0.05 s; right 0.1 s plus up to 60 µs,
        // except exactly 0.05 s in part 2, where the two match.
        const int part = i / 10000;
        timeLeft[(size_t) i] = part == 0 ? 0.2f : (part == 1 ? 0.1f : 0.05f);
        timeRight[(size_t) i] = part == 2 ? 0.05f : 0.1f + 0.00001f * (float) (i % 7);
        // Feedback steps through 0.3, 0.4 … 0.7, changing every 700 samples.
        feedback[(size_t) i] = 0.3f + 0.1f * (float) ((i / 700) % 5);
    }

    // The plain form: two lines of the same kind, the gains worked out on every sample.
    ModulatedDelayLine lineLeft, lineRight;
    for (auto* line : { &lineLeft, &lineRight })
    {
        line->maxDelaySeconds = TapeDelayEngine::maxDelaySeconds;
        line->prepare (44100.0f);
    }

    // The longest time the line holds, in seconds, used as the upper clamp.
    const float maxSeconds = (float) lineLeft.maxDelaySamples / lineLeft.sampleRate;
    float lastLeft = 0.0f, lastRight = 0.0f;
    Stereo out ((size_t) total), expected ((size_t) total);

    inBlocks (total, [&] (int start, int n)
    {
        // Ping-pong 0 and no damping buffer.
        engine->process (in.left.data() + start, in.right.data() + start, 0, timeLeft.data() + start, timeRight.data() + start,
                         feedback.data() + start, nullptr, out.left.data() + start, out.right.data() + start, n);
    });

    for (int i = 0; i < total; ++i)
    {
        const auto j = (size_t) i;
        // Times are clamped to [1 ms, maxSeconds] before use.
        float tL = timeLeft[j] > 0.001f ? timeLeft[j] : 0.001f;
        float tR = timeRight[j] > 0.001f ? timeRight[j] : 0.001f;
        tL = tL < maxSeconds ? tL : maxSeconds;
        tR = tR < maxSeconds ? tR : maxSeconds;
        const float g = feedback[j];
        float gL = g, gR = g;

        // The shorter line's gain is g to the power tShort / tLong, so both lose the same fraction
        // per second: g 0.5, left 0.2 s, right 0.1 s give gR = 0.5^0.5 ≈ 0.707.
        if (tL > tR)
            gR = std::exp (std::log (g) * tR / tL);
        else if (tL < tR)
            gL = std::exp (std::log (g) * tL / tR);

        // Feedback is applied outside the lines from their previous outputs; the lines themselves
        // get zero feedback.
        const float wL = gL * lastLeft + in.left[j];
        const float wR = gR * lastRight + in.right[j];
        const float zero = 0.0f;
        lineLeft.process (&wL, &tL, &zero, &expected.left[j], 1);
        lineRight.process (&wR, &tR, &zero, &expected.right[j], 1);
        lastLeft = expected.left[j];
        lastRight = expected.right[j];
    }

    EXPECT_SAME_BITS (out.left, expected.left, "left");
    EXPECT_SAME_BITS (out.right, expected.right, "right");
}

TEST (ChannelPairReference, TapeDelayPathInOnePassMatchesStageByStage)
{
    // The delay mode's stereo tape path runs its lines in the pass of the filters before them
    // and its closing filters and blend in the saturator's pass; the reference runs every
    // stage over the whole block, one channel at a time where the stage allows.
    auto stars = std::make_unique<StarsModeProcessor>();
    // Prepared for 4096-sample blocks, the cap passed to inBlocks below.
    stars->prepare (juce::dsp::ProcessSpec { 48000.0, 4096, 2 });
    stars->setTapeDelayTime (0.02f);
    stars->setTapeDelayStereoOffset (0.005f);
    stars->tapeFeedbackBuffer.fill (0.7f);
    stars->tapeDampingBuffer.fill (0.3f);
    stars->driveBuffer.fill (0.4f);
    stars->delayHighPassCutoffBuffer.fill (120.0f);
    stars->delayLowPassCutoffBuffer.fill (9000.0f);
    stars->delayLowPassResonanceBuffer.fill (0.2f);
    const float m = 0.6f;
    stars->mixProcessor.mix.setCurrentAndTargetValue (m);
    // A steady mix means every sample blends with the same m, which the reference assumes.
    ASSERT_TRUE (stars->mixProcessor.isSteady());

    auto engine = std::make_unique<TapeDelayEngine>();
    engine->prepare (48000.0);
    auto saturators = std::make_unique<TapeSaturator[]> (2);
    // Separate reference instances per channel: filters before and after the lines, and
    // saturators.
    StateVariableFilter preHigh[2], preLow[2], postHigh[2], postLow[2];

    for (int c = 0; c < 2; ++c)
    {
        saturators[c].prepare (48000.0);

        for (auto* f : { &preHigh[c], &preLow[c], &postHigh[c], &postLow[c] })
            f->prepare (48000.0);
    }

    // -12 dB, a gain of about 0.251, applied to the wet signal before the saturator.
    const float wetCut = juce::Decibels::decibelsToGain (-12.0f);
    const int total = 30000;
    const auto in = noise ((size_t) total, 51);
    Stereo out = in, expected = in;

    inBlocks (total, [&] (int start, int n)
    {
        float* channels[2] = { out.left.data() + start, out.right.data() + start };
        // Calls processBlock directly, not the crossfading process the other tests use.
        stars->processBlock (channels, channels, n, 2, 2);

        // The reference, with the right line's times the mode used for this block.
        std::vector<float> dry[2], x[2];

        for (int c = 0; c < 2; ++c)
        {
            const auto& source = c == 0 ? in.left : in.right;
            dry[c].assign (source.begin() + start, source.begin() + start + n);
            x[c] = dry[c];

            // High-pass 340 Hz, low-pass 15 kHz at resonance 0.25, fixed here rather than read
            // from the mode's buffers.
            for (auto& v : x[c])
                v = preLow[c].processLowPass (preHigh[c].processHighPass (v, 340.0f, 0.0f), 15000.0f, 0.25f);
        }

        // The engine reads the time, right-time, feedback and damping the mode left in its buffers
        // for this block, so both see the same values.
        engine->process (x[0].data(), x[1].data(), stars->pingPongMode, stars->tapeTimeBuffer.data (n),
                         stars->tapeTimeRightBuffer.data(), stars->tapeFeedbackBuffer.data (n), stars->tapeDampingBuffer.data (n),
                         x[0].data(), x[1].data(), n);

        for (int c = 0; c < 2; ++c)
        {
            for (auto& v : x[c])
                v *= wetCut;

            // Same drive buffer as the mode, 0.4 throughout.
            saturators[c].process (x[c].data(), stars->driveBuffer.data (n), x[c].data(), n);
            auto& target = c == 0 ? expected.left : expected.right;

            for (int i = 0; i < n; ++i)
            {
                // High-pass 120 Hz and low-pass 9 kHz at resonance 0.2, the values filled into the
                // mode's buffers above, then the blend with the dry input.
                const float y = postLow[c].processLowPass (postHigh[c].processHighPass (x[c][(size_t) i], 120.0f, 0.0f), 9000.0f, 0.2f);
                target[(size_t) (start + i)] = (1.0f - m) * dry[c][(size_t) i] + m * y;
            }
        }
    }, 4096);

    EXPECT_SAME_BITS (out.left, expected.left, "left");
    EXPECT_SAME_BITS (out.right, expected.right, "right");
}
