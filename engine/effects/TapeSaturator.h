// The tape delay's saturator for one channel: a drive gain, then a tanh soft clip
// run at twice the sample rate between an interpolation and a decimation filter
// cascade. Both working buffers live inside the object.
#pragma once

#include "engine/blocks/TanhSoftClip.h"

#include <algorithm>
#include <cmath>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZIRNA_SATURATOR_SSE2 1
#else
 #define ZIRNA_SATURATOR_SSE2 0
#endif

class TapeSaturator
{
public:
    /** Input samples one pass can hold; longer blocks are processed in slices. */
    static constexpr int stagingSize = 16384;
    /** Oversampled samples one pass can hold. */
    static constexpr int oversampledSize = 32768;

    TapeSaturator() = default;

    /** Sets the oversampling factor and the two cascades' coefficient for sampleRate (Hz)
        and clears the filter states. */
    void prepare (double sampleRate) noexcept;

    /** The cascades' cutoff (Hz) at the oversampled rate (Hz): 20 kHz, but never more than
        95 % of that rate's Nyquist frequency. The coefficient sin (cutoff x pi / rate) only
        rises with the cutoff up to the Nyquist frequency: above it a 20 kHz cutoff would fold
        back into a lower one (oversampled rates under 40 kHz) and, where the angle passes pi
        (under 20 kHz, sample rates under 10 kHz), into a negative coefficient that makes the
        cascades blow up. From a sample rate of 21,053 Hz up the cutoff is 20 kHz. */
    static float cutoffFor (float oversampledRate) noexcept
    {
        return std::min (20000.0f, 0.475f * oversampledRate);
    }

    /** Clears the 18 filter states. */
    void reset() noexcept;

    /** Saturates numSamples of input into output; drive (0..1) is a per-sample array.
        input and output may be the same array. */
    void process (const float* input, const float* drive, float* output, int numSamples) noexcept;

    /** The same as left.process (inLeft, drive, outLeft, n) followed by right.process (inRight,
        drive, outRight, n), bit for bit, with the two channels' interpolation and decimation
        cascades run side by side in vector lanes. Inputs and outputs may be the same arrays. */
    static void processPair (TapeSaturator& left, TapeSaturator& right, const float* inLeft, const float* inRight,
                             const float* drive, float* outLeft, float* outRight, int numSamples) noexcept;

    /** processPair with the outputs handed over as they are made: output (i, left, right) for
        sample i = 0, 1, 2 ... in turn, where processPair writes outLeft[i] and outRight[i]. A
        stage that follows can so run in the same pass. output is copied in and the copy, with
        whatever state it carried along, is returned: kept local to the loop, a following
        stage's state can stay in registers. */
    template <typename Output>
    static Output processPairWith (TapeSaturator& left, TapeSaturator& right, const float* inLeft, const float* inRight,
                                   const float* drive, int numSamples, const Output& stage) noexcept;

    /** Zero-stuffs numSamples of input into oversampled (numSamples x oversampling
        samples, gain equal to the factor) and runs the interpolation cascade over them. */
    void upsample (const float* input, float* oversampled, int numSamples) noexcept;

    /** Runs one three-stage cascade in place over count samples with the coefficient
        and the nine states (low, high, band of each stage) given. */
    static void filter (float* samples, int count, float coefficient, float* state) noexcept;

    //==============================================================================
    int oversampling = 2;            // factor in use
    float upOmega = 0.0f;            // pi / (oversampling x sample rate)
    float upCoefficient = 0.0f;      // sin (cutoffFor (rate) x upOmega)
    float upState[9] {};             // interpolation cascade
    float downOmega = 0.0f;
    float downCoefficient = 0.0f;
    float downState[9] {};           // decimation cascade
    int requestedOversampling = 2;
    float stagingBuffer[stagingSize] {};
    float oversampledBuffer[oversampledSize] {};
};

#if ZIRNA_SATURATOR_SSE2
namespace zirna_saturator_detail
{
/** Four cascades in the four lanes of a register, each lane with its own coefficient and
    states: lanes 0 and 1 interpolate the left and right channel, lanes 2 and 3 decimate
    them. Every lane runs exactly the arithmetic of TapeSaturator::filter. */
struct CascadeLanes
{
    __m128 f, l1, h1, b1, l2, h2, b2, l3, h3, b3;

    CascadeLanes (const float* up0, const float* up1, const float* down0, const float* down1,
                  float fUp0, float fUp1, float fDown0, float fDown1) noexcept
    {
        f = _mm_setr_ps (fUp0, fUp1, fDown0, fDown1);
        __m128* s[9] = { &l1, &h1, &b1, &l2, &h2, &b2, &l3, &h3, &b3 };

        for (int k = 0; k < 9; ++k)
            *s[k] = _mm_setr_ps (up0[k], up1[k], down0[k], down1[k]);
    }

    void store (float* up0, float* up1, float* down0, float* down1) const noexcept
    {
        const __m128 s[9] = { l1, h1, b1, l2, h2, b2, l3, h3, b3 };

        for (int k = 0; k < 9; ++k)
        {
            alignas (16) float v[4];
            _mm_store_ps (v, s[k]);
            up0[k] = v[0]; up1[k] = v[1]; down0[k] = v[2]; down1[k] = v[3];
        }
    }

    /** One sample into every lane; returns the four outputs (l3). */
    __m128 step (__m128 x) noexcept
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            l1 = _mm_add_ps (l1, _mm_mul_ps (f, b1));
            h1 = _mm_sub_ps (_mm_sub_ps (x, l1), b1);
            b1 = _mm_add_ps (b1, _mm_mul_ps (f, h1));
        }

        for (int pass = 0; pass < 2; ++pass)
        {
            l2 = _mm_add_ps (l2, _mm_mul_ps (f, b2));
            h2 = _mm_sub_ps (_mm_sub_ps (l1, l2), b2);
            b2 = _mm_add_ps (b2, _mm_mul_ps (f, h2));
        }

        const __m128 c = _mm_add_ps (b2, _mm_mul_ps (f, h2));
        l3 = _mm_add_ps (_mm_add_ps (l3, _mm_mul_ps (f, b3)), _mm_mul_ps (f, c));
        h3 = _mm_sub_ps (_mm_sub_ps (l2, l3), c);
        b3 = _mm_add_ps (c, _mm_mul_ps (f, h3));
        return l3;
    }

    /** Lanes where keep is all ones take their states from `saved`. */
    void restore (const CascadeLanes& saved, __m128 keep) noexcept
    {
        __m128* s[9] = { &l1, &h1, &b1, &l2, &h2, &b2, &l3, &h3, &b3 };
        const __m128* t[9] = { &saved.l1, &saved.h1, &saved.b1, &saved.l2, &saved.h2, &saved.b2,
                               &saved.l3, &saved.h3, &saved.b3 };

        for (int k = 0; k < 9; ++k)
            *s[k] = _mm_or_ps (_mm_and_ps (keep, *t[k]), _mm_andnot_ps (keep, *s[k]));
    }
};
} // namespace zirna_saturator_detail
#endif

template <typename Output>
Output TapeSaturator::processPairWith (TapeSaturator& left, TapeSaturator& right, const float* inLeft, const float* inRight,
                                       const float* drive, int numSamples, const Output& stage) noexcept
{
    Output output (stage);

   #if ZIRNA_SATURATOR_SSE2
    if (left.oversampling == right.oversampling)
    {
        const int factor = left.oversampling;
        // Two channels' samples share each buffer.
        const int sliceLength = std::min (stagingSize / 2, oversampledSize / (2 * factor));

        // The interpolation of a stretch of samples runs in the same pass as the decimation
        // of the stretch before it, whose soft clip was worked out in between: four
        // independent cascades side by side. Each cascade still sees its own samples in order.
        constexpr int stretch = 16;

        for (int start = 0; start < numSamples; start += sliceLength)
        {
            const int n = std::min (sliceLength, numSamples - start);
            const int count = n * factor;

            // Staging (the driven input), the two channels interleaved in the left saturator's
            // buffer: a step takes both channels' samples in one load.
            float* const staged = left.stagingBuffer;

            for (int i = 0; i < n; ++i)
            {
                staged[2 * i] = (drive[start + i] * 59.0f + 1.0f) * inLeft[start + i];
                staged[2 * i + 1] = (drive[start + i] * 59.0f + 1.0f) * inRight[start + i];
            }

            // The soft-clipped interpolation outputs, the two channels interleaved in the left
            // saturator's buffer: a step stores and loads both at once, and one soft clip runs
            // over a stretch of both.
            float* const clipped = left.oversampledBuffer;

            zirna_saturator_detail::CascadeLanes lanes (left.upState, right.upState, left.downState, right.downState,
                                left.upCoefficient, right.upCoefficient, left.downCoefficient, right.downCoefficient);
            const __m128 upLanes = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));
            const __m128 factorAsFloat = _mm_set1_ps ((float) factor);
            const int stretches = (count + stretch - 1) / stretch;

            for (int s = 0; s <= stretches; ++s)
            {
                const int upFirst = s * stretch;
                const int upLength = s < stretches ? std::min (stretch, count - upFirst) : 0;
                const int downFirst = (s - 1) * stretch;
                const int downLength = s > 0 ? std::min (stretch, count - downFirst) : 0;
                const int length = std::max (upLength, downLength);
                const int shared = std::min (upLength, downLength);

                // Sample t of the stretch into all four lanes (a lane past its stretch gets 0
                // and has its states put back afterwards).
                auto stepAt = [&] (int t) noexcept
                {
                    __m128 x = _mm_setzero_ps();

                    if (t < upLength && (upFirst + t) % factor == 0)
                    {
                        const int i = (upFirst + t) / factor;
                        x = _mm_mul_ps (factorAsFloat, _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (staged + 2 * i)));
                    }

                    if (t < downLength)
                        x = _mm_loadh_pi (x, reinterpret_cast<const __m64*> (clipped + 2 * (downFirst + t)));

                    const __m128 y = lanes.step (x);

                    if (t < upLength)
                        _mm_storel_pi (reinterpret_cast<__m64*> (clipped + 2 * (upFirst + t)), y);

                    if (t < downLength && (downFirst + t) % factor == 0)
                        output (start + (downFirst + t) / factor, _mm_cvtss_f32 (_mm_movehl_ps (y, y)),
                                _mm_cvtss_f32 (_mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3))));
                };

                for (int t = 0; t < shared; ++t)
                    stepAt (t);

                if (shared < length)
                {
                    const zirna_saturator_detail::CascadeLanes idle = lanes;

                    for (int t = shared; t < length; ++t)
                        stepAt (t);

                    lanes.restore (idle, upLength < length ? upLanes : _mm_andnot_ps (upLanes, _mm_castsi128_ps (_mm_set1_epi32 (-1))));
                }

                // The soft clip of the stretch just interpolated, for the next pass.
                TanhSoftClip::processBlock (clipped + 2 * upFirst, 2 * upLength);
            }

            lanes.store (left.upState, right.upState, left.downState, right.downState);
        }

        return Output (output);
    }
   #endif

    // The cascades one channel at a time, in slices that the output stage takes sample by sample.
    float sliceLeft[256], sliceRight[256];

    for (int start = 0; start < numSamples; start += 256)
    {
        const int n = std::min (256, numSamples - start);
        left.process (inLeft + start, drive + start, sliceLeft, n);
        right.process (inRight + start, drive + start, sliceRight, n);

        for (int i = 0; i < n; ++i)
            output (start + i, sliceLeft[i], sliceRight[i]);
    }

    return Output (output);
}
