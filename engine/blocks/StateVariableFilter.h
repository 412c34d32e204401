// One channel of a two-pass state-variable filter tuned through a sine table;
// a high-pass stage reads `high`, a low-pass stage reads `low`.
#pragma once

#include "engine/blocks/SineCosineTable.h"

#include <cstdint>
#include <cstring>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZIRNA_SVF_SSE2 1
#else
 #define ZIRNA_SVF_SSE2 0
#endif

/**
    State-variable filter run twice per sample. The cutoff (Hz) and resonance
    (0..1) are given per sample, usually from PerSampleParameterBuffers. Cutoffs
    above half the sample rate act as half the sample rate, which keeps the
    filter stable at every rate (at 44.1 kHz and above every cutoff up to 20 kHz
    is used as given).
*/
struct StateVariableFilter
{
    /** Sets frequencyScale = (pi/4) / sampleRate. */
    void prepare (double sampleRate) noexcept;

    /** Runs one sample; leaves the high-pass output in `high` and the low-pass output in `low`. */
    void processSample (float input, float cutoffHz, float resonance) noexcept
    {
        // The tuning depends on nothing but the cutoff, the resonance and the rate, so it is
        // worked out again only when one of them differs (bit for bit) from the last sample's.
        tune (cutoffHz, resonance);

        for (int pass = 0; pass < 2; ++pass)
        {
            low = g * band + low;
            high = (input - low) - k * band;
            band = g * high + band;
        }
    }

    /** Works out g and k for the cutoff (Hz) and resonance (0..1) unless they are already
        worked out for exactly these values and the current rate. The filter's state is untouched. */
    void tune (float cutoffHz, float resonance) noexcept
    {
        if (! (tuned && sameBits (cutoffHz, tunedCutoff) && sameBits (resonance, tunedResonance)
               && sameBits (frequencyScale, tunedScale)))
        {
            auto x = cutoffHz * frequencyScale * SineCosineTable::indexScale;
            if (x > maxTablePosition)
                x = maxTablePosition;

            const auto s = table.sineAt (x);
            g = (float) (2.0 * (double) s);
            const auto t = (float) (1.0 - (double) resonance * 0.95);
            k = t * t;
            tunedCutoff = cutoffHz;
            tunedResonance = resonance;
            tunedScale = frequencyScale;
            tuned = true;
        }
    }

    /** One sample of the low-pass output. */
    float processLowPass (float input, float cutoffHz, float resonance) noexcept
    {
        processSample (input, cutoffHz, resonance);
        return low;
    }

    /** One sample of the high-pass output. */
    float processHighPass (float input, float cutoffHz, float resonance) noexcept
    {
        processSample (input, cutoffHz, resonance);
        return high;
    }

    /** Runs numSamples samples of each of up to two channels in place through its high-pass
        filter and then its low-pass filter, with a fixed cutoff (Hz) and resonance (0..1) per
        filter kind. The channels and the two filters are worked side by side, sample by sample;
        every filter sees exactly the samples, in the order, it would see run on its own. */
    static void highThenLowPass (float* const* channels, int numChannels, int numSamples,
                                 StateVariableFilter* const* highPass, float highCutoffHz, float highResonance,
                                 StateVariableFilter* const* lowPass, float lowCutoffHz, float lowResonance) noexcept
    {
        highThenLowPass (channels, numChannels, numSamples, highPass, highCutoffHz, highResonance,
                         lowPass, lowCutoffHz, lowResonance, [] (int, int, float y) noexcept { return y; });
    }

    /** The same, with the stage that follows the filters run in the same pass: sample i of
        channel c becomes finish (c, i, filtered sample). finish must work sample by sample
        (a mix against a dry copy, a gain at rest); running it here lets its arithmetic hide
        in the time the filters' recursion takes. */
    template <typename Finish>
    static void highThenLowPass (float* const* channels, int numChannels, int numSamples,
                                 StateVariableFilter* const* highPass, float highCutoffHz, float highResonance,
                                 StateVariableFilter* const* lowPass, float lowCutoffHz, float lowResonance,
                                 Finish&& finish) noexcept
    {
        if (numChannels <= 0)
            return;

        // Local copies keep the filter states in registers while the samples are written.
        const int count = numChannels > 1 ? 2 : 1;
        StateVariableFilter high[2] = { *highPass[0], count > 1 ? *highPass[1] : *highPass[0] };
        StateVariableFilter low[2] = { *lowPass[0], count > 1 ? *lowPass[1] : *lowPass[0] };

       #if ZIRNA_SVF_SSE2
        if (count == 2)
        {
            if (numSamples > 0)
                runPairInLanes (channels[0], channels[1], numSamples, high, highCutoffHz, highResonance,
                                low, lowCutoffHz, lowResonance, finish);
        }
        else
       #endif
        if (count == 2)
        {
            float* const left = channels[0];
            float* const right = channels[1];

            for (int i = 0; i < numSamples; ++i)
            {
                const float l = high[0].processHighPass (left[i], highCutoffHz, highResonance);
                const float r = high[1].processHighPass (right[i], highCutoffHz, highResonance);
                left[i] = finish (0, i, low[0].processLowPass (l, lowCutoffHz, lowResonance));
                right[i] = finish (1, i, low[1].processLowPass (r, lowCutoffHz, lowResonance));
            }
        }
        else
        {
            float* const samples = channels[0];

            for (int i = 0; i < numSamples; ++i)
                samples[i] = finish (0, i, low[0].processLowPass (high[0].processHighPass (samples[i], highCutoffHz, highResonance),
                                                                  lowCutoffHz, lowResonance));
        }

        for (int c = 0; c < count; ++c)
        {
            *highPass[c] = high[c];
            *lowPass[c] = low[c];
        }
    }

private:
   #if ZIRNA_SVF_SSE2
    /** The two-channel loop of highThenLowPass: see PairInLanes. */
    template <typename Finish>
    static void runPairInLanes (float* const left, float* const right, int numSamples,
                                StateVariableFilter* high, float highCutoffHz, float highResonance,
                                StateVariableFilter* low, float lowCutoffHz, float lowResonance,
                                Finish& finish) noexcept
    {
        PairInLanes<Finish> lanes (left, right, high, highCutoffHz, highResonance, low, lowCutoffHz, lowResonance, finish);

        for (int t = 0; t < numSamples; ++t)
            lanes.push (t);

        lanes.end (numSamples);
    }
   #endif

public:
   #if ZIRNA_SVF_SSE2
    template <typename Finish> class PairInLanes;
   #endif

    /** Clears low, high and band. */
    void reset() noexcept { low = high = band = 0.0f; }

    /** Table position of half the sample rate: (pi/8) x 2047 / (2 pi). */
    static constexpr float maxTablePosition = 2047.0f / 16.0f;

    /** True when a and b have the same bit pattern (so -0 and 0, or two different NaNs, differ). */
    static bool sameBits (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return x == y;
    }

    float frequencyScale = (float) (0.7853981633974483 / 44100.0);
    float low = 0.0f;
    float high = 0.0f;
    float band = 0.0f;
    SineCosineTable table;

    // The tuning in use and the cutoff (Hz), resonance and frequency scale it was worked out for.
    float g = 0.0f;
    float k = 0.0f;
    float tunedCutoff = 0.0f;
    float tunedResonance = 0.0f;
    float tunedScale = 0.0f;
    bool tuned = false;
};

#if ZIRNA_SVF_SSE2
/**
    The two-channel pass of StateVariableFilter::highThenLowPass, one sample at a time, for a
    caller that makes the samples in a loop of its own: the four filters sit in the four lanes
    of a register; the high-pass filters of sample t (lanes 0 and 1) run in the same step as
    the low-pass filters of sample t - 1 (lanes 2 and 3), which take the high-pass outputs of
    the step before. Every lane runs exactly the arithmetic of processSample. The tuning is
    worked out at construction: the cutoffs and resonances hold for the whole pass, so every
    sample after the first would find it in place.

    Construct it on copies of the filters (high[0..1], low[0..1], written back by end()),
    write sample t of both channels to left[t] and right[t] and call push (t), for t = 0, 1,
    2 ... in turn; push (t) finishes sample t - 1 (left[t - 1] = finish (0, t - 1, low-pass
    output), then the right channel the same way), end (numSamples) the last one.

    finish is copied in. A copy of the whole object carries the pass on from where the
    original stopped; a loop that works on a local copy can keep the filter states in registers.
*/
template <typename Finish>
class StateVariableFilter::PairInLanes
{
public:
    PairInLanes (float* leftChannel, float* rightChannel,
                 StateVariableFilter* highFilters, float highCutoffHz, float highResonance,
                 StateVariableFilter* lowFilters, float lowCutoffHz, float lowResonance, const Finish& finishStage) noexcept
        : left (leftChannel), right (rightChannel), high (highFilters), low (lowFilters), finish (finishStage)
    {
        high[0].tune (highCutoffHz, highResonance);
        high[1].tune (highCutoffHz, highResonance);
        low[0].tune (lowCutoffHz, lowResonance);
        low[1].tune (lowCutoffHz, lowResonance);

        g = _mm_setr_ps (high[0].g, high[1].g, low[0].g, low[1].g);
        k = _mm_setr_ps (high[0].k, high[1].k, low[0].k, low[1].k);
        lowState = _mm_setr_ps (high[0].low, high[1].low, low[0].low, low[1].low);
        highState = _mm_setr_ps (high[0].high, high[1].high, low[0].high, low[1].high);
        bandState = _mm_setr_ps (high[0].band, high[1].band, low[0].band, low[1].band);
    }

    /** Takes sample t (left[t], right[t]) in; finishes sample t - 1. */
    void push (int t) noexcept
    {
        // The two channels' samples t in lanes 0 and 1, the high-pass outputs in lanes 2 and 3.
        const __m128 x = _mm_movelh_ps (_mm_unpacklo_ps (_mm_set_ss (left[t]), _mm_set_ss (right[t])), highState);

        if (t == 0)
        {
            // The high-pass filters alone.
            const __m128 l = lowState, h = highState, b = bandState;
            step (x);
            restore (_mm_castsi128_ps (_mm_setr_epi32 (0, 0, -1, -1)), l, h, b);
            return;
        }

        step (x);
        finishLowPass (t - 1);
    }

    /** Finishes the last sample (numSamples > 0) and writes the states back to the filters. */
    void end (int numSamples) noexcept
    {
        // The last sample's low-pass filters alone.
        const __m128 l = lowState, h = highState, b = bandState;
        step (_mm_movelh_ps (_mm_setzero_ps(), highState));
        restore (_mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0)), l, h, b);
        finishLowPass (numSamples - 1);

        alignas (16) float v[3][4];
        _mm_store_ps (v[0], lowState);
        _mm_store_ps (v[1], highState);
        _mm_store_ps (v[2], bandState);
        StateVariableFilter* const lane[4] = { &high[0], &high[1], &low[0], &low[1] };

        for (int i = 0; i < 4; ++i)
        {
            lane[i]->low = v[0][i];
            lane[i]->high = v[1][i];
            lane[i]->band = v[2][i];
        }
    }

private:
    void step (__m128 x) noexcept
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            lowState = _mm_add_ps (_mm_mul_ps (g, bandState), lowState);
            highState = _mm_sub_ps (_mm_sub_ps (x, lowState), _mm_mul_ps (k, bandState));
            bandState = _mm_add_ps (_mm_mul_ps (g, highState), bandState);
        }
    }

    // Lanes where keep is all ones go back to the states they had before an idle step.
    void restore (__m128 keep, __m128 l, __m128 h, __m128 b) noexcept
    {
        lowState = _mm_or_ps (_mm_and_ps (keep, l), _mm_andnot_ps (keep, lowState));
        highState = _mm_or_ps (_mm_and_ps (keep, h), _mm_andnot_ps (keep, highState));
        bandState = _mm_or_ps (_mm_and_ps (keep, b), _mm_andnot_ps (keep, bandState));
    }

    void finishLowPass (int t) noexcept
    {
        const float l = _mm_cvtss_f32 (_mm_shuffle_ps (lowState, lowState, _MM_SHUFFLE (2, 2, 2, 2)));
        const float r = _mm_cvtss_f32 (_mm_shuffle_ps (lowState, lowState, _MM_SHUFFLE (3, 3, 3, 3)));
        left[t] = finish (0, t, l);
        right[t] = finish (1, t, r);
    }

    float* const left;
    float* const right;
    StateVariableFilter* const high;
    StateVariableFilter* const low;
    Finish finish;
    __m128 g, k, lowState, highState, bandState;
};
#endif
