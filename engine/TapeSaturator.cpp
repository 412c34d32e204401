/*
 * Drives each sample by a gain of 1 to 60, raises the rate by the oversampling factor through a
 * zero-stuffing interpolation cascade, soft-clips every oversampled value with tanh, runs the
 * decimation cascade and keeps every factor-th sample. Long blocks are cut into slices that fit
 * the two buffers. Both cascades keep their nine states between slices and blocks, and prepare
 * sets the coefficient they use. With SSE2, processPair runs both channels' interpolation and
 * decimation cascades in four vector lanes with filter's arithmetic order; otherwise it calls
 * process once per channel.
 */
#include "TapeSaturator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 // Chosen at compile time: only SSE2 builds get the four-lane path in processPair.
 #define ZIRNA_SATURATOR_SSE2 1
#else
 #define ZIRNA_SATURATOR_SSE2 0
#endif

namespace
{
/** The soft clip: tanh (e x), as the single-precision tanh of the product rounded to float. */
inline float softClip (float x) noexcept
{
    constexpr double e = 2.718281828459045;
    // Negative inputs go through the positive branch and are negated, so softClip (-x) is exactly
    // -softClip (x). The product is formed in double and rounded to float before tanh. Example: x
    // = 0.5 gives tanh (1.359) ≈ 0.876.
    return x > 0.0f ? std::tanh ((float) (e * (double) x)) : -std::tanh ((float) (e * (double) -x));
}
} // namespace

void TapeSaturator::prepare (double sampleRate) noexcept
{
    // A requested factor below 2 is raised to 2; larger factors are kept, and process shortens its
    // slices so the oversampled samples still fit.
    oversampling = std::max (2, requestedOversampling);

    const float rate = (float) oversampling * (float) sampleRate;
    upOmega = (float) (3.141592653589793 / (double) rate);
    downOmega = upOmega;
    // One coefficient serves both cascades: sin (20000 pi / oversampled rate). Example: 48000 Hz
    // at factor 2 gives 96000 and sin (0.6545) ≈ 0.609.
    upCoefficient = std::sin (20000.0f * upOmega);
    downCoefficient = upCoefficient;

    // The states are cleared so old filter memory does not run through the new coefficient.
    reset();
}

void TapeSaturator::reset() noexcept
{
    std::fill (std::begin (upState), std::end (upState), 0.0f);
    std::fill (std::begin (downState), std::end (downState), 0.0f);
}

void TapeSaturator::process (const float* input, const float* drive, float* output, int numSamples) noexcept
{
    // A slice fits the staging buffer and its oversampled length fits the oversampled buffer:
    // factor 2 gives 16384 input samples (32768 oversampled), factor 4 gives 8192.
    const int sliceLength = std::min (stagingSize, oversampledSize / oversampling);

    for (int start = 0; start < numSamples; start += sliceLength)
    {
        const int n = std::min (sliceLength, numSamples - start);
        const float* in = input + start;
        const float* dr = drive + start;

        for (int i = 0; i < n; ++i)
            stagingBuffer[i] = (dr[i] * 59.0f + 1.0f) * in[i];

        upsample (stagingBuffer, oversampledBuffer, n);

        const int count = n * oversampling;

        for (int i = 0; i < count; ++i)
            oversampledBuffer[i] = softClip (oversampledBuffer[i]);

        // Every oversampled value passes the decimation cascade, including those dropped next, so
        // its states advance at the oversampled rate.
        filter (oversampledBuffer, count, downCoefficient, downState);

        float* out = output + start;

        for (int i = 0; i < n; ++i)
            out[i] = oversampledBuffer[i * oversampling];
    }
}

void TapeSaturator::upsample (const float* input, float* oversampled, int numSamples) noexcept
{
    const int count = numSamples * oversampling;
    std::fill (oversampled, oversampled + count, 0.0f);

    for (int i = 0; i < numSamples; ++i)
        oversampled[i * oversampling] = (float) oversampling * input[i];

    filter (oversampled, count, upCoefficient, upState);
}

void TapeSaturator::filter (float* samples, int count, float f, float* state) noexcept
{
    // States are held in locals and written back at the end, so a call continues where the
    // previous call on the same state array stopped.
    float l1 = state[0], h1 = state[1], b1 = state[2];
    float l2 = state[3], h2 = state[4], b2 = state[5];
    float l3 = state[6], h3 = state[7], b3 = state[8];

    for (int i = 0; i < count; ++i)
    {
        const float x = samples[i];

        // Stages one and two each update twice per input sample; stage two takes stage one's
        // low-pass value, stage three takes stage two's, and l3 is the result.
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

        // The third stage runs once and takes the second stage's next band value.
        const float c = b2 + f * h2;
        l3 = (l3 + f * b3) + f * c;
        h3 = l2 - l3 - c;
        b3 = c + f * h3;

        samples[i] = l3;
    }

    state[0] = l1; state[1] = h1; state[2] = b1;
    state[3] = l2; state[4] = h2; state[5] = b2;
    state[6] = l3; state[7] = h3; state[8] = b3;
}

#if ZIRNA_SATURATOR_SSE2
namespace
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
} // namespace
#endif

void TapeSaturator::processPair (TapeSaturator& left, TapeSaturator& right, const float* inLeft, const float* inRight,
                                 const float* drive, float* outLeft, float* outRight, int numSamples) noexcept
{
   #if ZIRNA_SATURATOR_SSE2
    // Only equal factors take the lane path, since both channels must share slice and stretch
    // lengths; other factors, and every non-SSE2 build, fall through to two process calls.
    if (left.oversampling == right.oversampling)
    {
        const int factor = left.oversampling;
        const int sliceLength = std::min (stagingSize, oversampledSize / factor);

        // The interpolation of a stretch of samples runs in the same pass as the decimation
        // of the stretch before it, whose soft clip was worked out in between: four
        // independent cascades side by side. Each cascade still sees its own samples in order.
        constexpr int stretch = 16;

        for (int start = 0; start < numSamples; start += sliceLength)
        {
            const int n = std::min (sliceLength, numSamples - start);
            const int count = n * factor;

            // Staging (the driven input), left in the left saturator's buffer, right in the right one's.
            for (int i = 0; i < n; ++i)
            {
                left.stagingBuffer[i] = (drive[start + i] * 59.0f + 1.0f) * inLeft[start + i];
                right.stagingBuffer[i] = (drive[start + i] * 59.0f + 1.0f) * inRight[start + i];
            }

            // The soft-clipped interpolation output of each channel.
            float* clippedLeft = left.oversampledBuffer;
            float* clippedRight = right.oversampledBuffer;

            CascadeLanes lanes (left.upState, right.upState, left.downState, right.downState,
                                left.upCoefficient, right.upCoefficient, left.downCoefficient, right.downCoefficient);
            const __m128 upLanes = _mm_castsi128_ps (_mm_setr_epi32 (-1, -1, 0, 0));
            const __m128 factorAsFloat = _mm_set1_ps ((float) factor);
            // Pass s interpolates stretch s and decimates stretch s - 1, so there is one pass more
            // than stretches. Example: 20 inputs at factor 2 give 40 oversampled, 3 stretches and
            // 4 passes; pass 2 interpolates 32..39 (8) while decimating 16..31 (16), so 8 steps
            // are shared and 8 run with the up lanes idle.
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

                    // The up lanes get zero-stuffed input as in upsample: the scaled staging
                    // sample at every factor-th position, zero elsewhere.
                    if (t < upLength && (upFirst + t) % factor == 0)
                    {
                        const int i = (upFirst + t) / factor;
                        x = _mm_mul_ps (factorAsFloat, _mm_setr_ps (left.stagingBuffer[i], right.stagingBuffer[i], 0.0f, 0.0f));
                    }

                    if (t < downLength)
                        x = _mm_or_ps (_mm_and_ps (upLanes, x),
                                       _mm_setr_ps (0.0f, 0.0f, clippedLeft[downFirst + t], clippedRight[downFirst + t]));

                    alignas (16) float y[4];
                    _mm_store_ps (y, lanes.step (x));

                    if (t < upLength)
                    {
                        clippedLeft[upFirst + t] = y[0];
                        clippedRight[upFirst + t] = y[1];
                    }

                    // As in process, only every factor-th decimated value is kept, at its position
                    // in the block.
                    if (t < downLength && (downFirst + t) % factor == 0)
                    {
                        const int i = start + (downFirst + t) / factor;
                        outLeft[i] = y[2];
                        outRight[i] = y[3];
                    }
                };

                for (int t = 0; t < shared; ++t)
                    stepAt (t);

                if (shared < length)
                {
                    // Lanes that have run out of samples are fed zeros through the tail; their
                    // states are saved here and put back afterwards, so they advance only by
                    // samples they really received.
                    const CascadeLanes idle = lanes;

                    for (int t = shared; t < length; ++t)
                        stepAt (t);

                    // The mask picks the idle side: the up lanes when the interpolation stretch is
                    // shorter, otherwise the down lanes.
                    lanes.restore (idle, upLength < length ? upLanes : _mm_andnot_ps (upLanes, _mm_castsi128_ps (_mm_set1_epi32 (-1))));
                }

                // The soft clip of the stretch just interpolated, for the next pass.
                for (int t = 0; t < upLength; ++t)
                {
                    // Clipped in place after the pass, so the next pass decimates the soft-clipped
                    // values.
                    clippedLeft[upFirst + t] = softClip (clippedLeft[upFirst + t]);
                    clippedRight[upFirst + t] = softClip (clippedRight[upFirst + t]);
                }
            }

            // Written back after every slice, so the next slice, block or process call continues
            // these states.
            lanes.store (left.upState, right.upState, left.downState, right.downState);
        }

        return;
    }
   #endif

    left.process (inLeft, drive, outLeft, numSamples);
    right.process (inRight, drive, outRight, numSamples);
}
