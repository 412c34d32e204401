#include "GranularDelayEngine.h"

#include <cmath>

#if ZIRNA_GRANULAR_SSE2
 #include <xmmintrin.h>
#endif

GranularDelayEngine::GranularDelayEngine (std::int64_t seed) : random (seed) {}

GranularDelayEngine::~GranularDelayEngine() = default;

void GranularDelayEngine::prepare (float sampleRate)
{
    // A rate that is not a usable number leaves the engine without a buffer (silent).
    if (! (sampleRate >= 1000.0f && sampleRate <= 1.0e7f))
    {
        buffer.reset();
        length = 0;
        return;
    }

    // A buffer of the same length is reused, so re-preparing at an unchanged rate never
    // allocates; its old contents are never read (see clear()).
    const auto newLength = (int) sampleRate;

    if (buffer == nullptr || newLength != length)
    {
        buffer.reset();
        buffer.reset (new float[(size_t) newLength + guardSamples]);
    }

    length = newLength;

    fadeLength = (int) (sampleRate * 0.02f);
    fadeScale = 1.0f / (float) fadeLength;

    const auto l = (float) length;

    for (int k = 0; k < maxGrains; ++k)
    {
        const auto r1 = (float) random.nextInt (32768);
        const auto r2 = (float) random.nextInt (32768);
        const auto r3 = (float) random.nextInt (32768);

        minLength[k] = l * 0.08f * r1 / 32767.0f + l * 0.02f;
        maxLength[k] = l * 0.4f * r2 / 32767.0f + l * 0.1f;
        readOffset[k] = l * r3 / 32767.0f;
    }

    clear();
}

void GranularDelayEngine::clear() noexcept
{
    // The recording is not zeroed here: everything at or beyond `recorded` reads as
    // silence, which is the same as an emptied buffer.
    recorded = 0;
    writeIndex = 0;

    for (auto& p : phase)
        p = 0.0f;
}

void GranularDelayEngine::process (const float* input, int grainCount, const float* grainSize, bool reverse,
                                   const float* detune, const float* feedback, float* output, int numSamples) noexcept
{
    if (! hasBuffer())
        return;

    const int grains = juce::jmin (grainCount, maxGrains);
    const float half = (float) grains * 0.5f;
    const float spreadScale = grains > 0 ? 1.0f / (float) grains : 0.0f;
    const float dir = reverse ? -1.0f : 1.0f;

    // Each grain's place in the detune spread, (k - half), the same for every sample of the block.
    alignas (16) float spreadPlace[maxGrains];

    for (int k = 0; k < maxGrains; ++k)
        spreadPlace[k] = (float) k - half;

    for (int i = 0; i < numSamples; ++i)
    {
        const float in = input[i];
        output[i] = 0.0f;

        // Record: the new sample lands on what was recorded one second ago, scaled by the feedback.
        write (writeIndex, feedback[i] * sampleAt (writeIndex) + in);

        if (recorded < length)
            ++recorded;

        if (++writeIndex >= length)
            writeIndex = 0;

        const float spread = spreadScale * detune[i];
        output[i] = sumOfGrains (grains, spreadPlace, grainSize[i], spread, dir);
    }
}

#if ZIRNA_GRANULAR_SSE2
namespace
{
inline __m128 select (__m128 mask, __m128 ifTrue, __m128 ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

inline __m128i select (__m128i mask, __m128i ifTrue, __m128i ifFalse) noexcept
{
    return _mm_or_si128 (_mm_and_si128 (mask, ifTrue), _mm_andnot_si128 (mask, ifFalse));
}
} // namespace

float GranularDelayEngine::sumOfGrains (int grains, const float* spreadPlace, float size, float spread, float dir) noexcept
{
    // Four grains at a time: every lane runs exactly the single-grain arithmetic below
    // (the #else branch), operation for operation; only the final sum runs grain by grain.
    alignas (16) float contribution[maxGrains];

    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 oneHalf = _mm_set1_ps (0.5f);
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 vSize = _mm_set1_ps (size);
    const __m128 vOneMinusSize = _mm_set1_ps (1.0f - size);
    const __m128 vSpread = _mm_set1_ps (spread);
    const __m128 vDir = _mm_set1_ps (dir);
    const __m128 vLength = _mm_set1_ps ((float) length);
    const __m128 vFade = _mm_set1_ps ((float) fadeLength);
    const __m128 vFadeEnd = _mm_set1_ps ((float) (length - fadeLength));
    const __m128 vFadeScale = _mm_set1_ps (fadeScale);
    const __m128 vWritePos = _mm_set1_ps ((float) writeIndex);
    const __m128i iLength = _mm_set1_epi32 (length);
    const __m128i iLastIndex = _mm_set1_epi32 (length - 1);
    const __m128i iRecorded = _mm_set1_epi32 (recorded);
    const __m128i iZero = _mm_setzero_si128();
    const float* const data = buffer.get();

    for (int k = 0; k < grains; k += 4)
    {
        const __m128 ph = _mm_load_ps (phase + k);
        const __m128 grainLength = _mm_add_ps (_mm_mul_ps (vOneMinusSize, _mm_load_ps (minLength + k)),
                                               _mm_mul_ps (vSize, _mm_load_ps (maxLength + k)));

        __m128 p = _mm_add_ps (ph, _mm_load_ps (readOffset + k));
        p = select (_mm_cmpgt_ps (p, vLength), _mm_sub_ps (p, vLength), p);

        __m128 d = _mm_sub_ps (vWritePos, p);
        d = select (_mm_cmplt_ps (d, zero), _mm_add_ps (d, vLength), d);

        __m128 w = select (_mm_cmpgt_ps (d, vFadeEnd), _mm_mul_ps (_mm_sub_ps (vLength, d), vFadeScale), one);
        w = select (_mm_cmplt_ps (d, vFade), _mm_mul_ps (d, vFadeScale), w);

        const __m128i j = _mm_cvttps_epi32 (p);
        const __m128 u = _mm_sub_ps (p, _mm_cvtepi32_ps (j));

        // Each grain's four neighbouring samples lie side by side (the guard samples
        // continue the ring), so one load per grain and a transpose give the four taps.
        alignas (16) int first[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (first), j);
        __m128 y[4] = { _mm_loadu_ps (data + first[0]), _mm_loadu_ps (data + first[1]),
                        _mm_loadu_ps (data + first[2]), _mm_loadu_ps (data + first[3]) };
        _MM_TRANSPOSE4_PS (y[0], y[1], y[2], y[3]);

        // Until the whole second has been recorded since the last clear, positions not
        // written since then read as silence.
        if (recorded < length)
        {
            for (int t = 0; t < 4; ++t)
            {
                __m128i index = _mm_add_epi32 (j, _mm_set1_epi32 (t - 1));
                index = select (_mm_cmplt_epi32 (index, iZero), _mm_add_epi32 (index, iLength),
                                select (_mm_cmpgt_epi32 (index, iLastIndex), _mm_sub_epi32 (index, iLength), index));
                y[t] = _mm_and_ps (_mm_castsi128_ps (_mm_cmplt_epi32 (index, iRecorded)), y[t]);
            }
        }

        const __m128 ym1 = y[0], y0 = y[1], y1 = y[2], y2 = y[3];
        const __m128 c3 = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (ym1, _mm_mul_ps (_mm_set1_ps (2.5f), y0)),
                                                  _mm_mul_ps (two, y1)),
                                      _mm_mul_ps (oneHalf, y2));
        const __m128 c2 = _mm_add_ps (_mm_mul_ps (_mm_sub_ps (y2, ym1), oneHalf),
                                      _mm_mul_ps (_mm_sub_ps (y0, y1), _mm_set1_ps (1.5f)));
        const __m128 c1 = _mm_mul_ps (_mm_sub_ps (y1, ym1), oneHalf);
        const __m128 v = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (_mm_add_ps (c3, _mm_mul_ps (c2, u)), u), c1), u), y0);

        const __m128 r = _mm_div_ps (ph, grainLength);
        const __m128 twoR = _mm_mul_ps (two, r);
        const __m128 env = select (_mm_cmplt_ps (r, oneHalf), twoR, _mm_sub_ps (two, twoR));

        _mm_store_ps (contribution + k, _mm_mul_ps (_mm_mul_ps (v, w), env));

        __m128 next = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_load_ps (spreadPlace + k), vSpread), vDir), ph);
        const __m128 wrapDown = _mm_cmpge_ps (next, grainLength);
        const __m128 wrapUp = _mm_andnot_ps (wrapDown, _mm_cmplt_ps (next, zero));
        next = select (wrapDown, _mm_sub_ps (next, grainLength), select (wrapUp, _mm_add_ps (next, grainLength), next));

        // A detune or size that is not a number must never reach the read index.
        next = _mm_and_ps (_mm_cmpeq_ps (_mm_sub_ps (next, next), zero), next);

        // Grains beyond the count keep their phase.
        if (grains - k < 4)
        {
            const __m128i lane = _mm_set_epi32 (3, 2, 1, 0);
            const __m128 active = _mm_castsi128_ps (_mm_cmplt_epi32 (lane, _mm_set1_epi32 (grains - k)));
            next = select (active, next, ph);
        }

        _mm_store_ps (phase + k, next);
    }

    float sum = 0.0f;

    for (int k = 0; k < grains; ++k)
        sum = sum + contribution[k];

    return sum;
}
#else
float GranularDelayEngine::sumOfGrains (int grains, const float* spreadPlace, float size, float spread, float dir) noexcept
{
    const auto fLength = (float) length;
    const auto fFade = (float) fadeLength;
    const auto fFadeEnd = (float) (length - fadeLength);
    const auto writePos = (float) writeIndex;
    float sum = 0.0f;

    for (int k = 0; k < grains; ++k)
    {
        const float grainLength = (1.0f - size) * minLength[k] + size * maxLength[k];

        float p = phase[k] + readOffset[k];

        if (p > fLength)
            p = p - fLength;

        // Fade the grain where its read position comes close to the write position.
        float d = writePos - p;

        if (d < 0.0f)
            d = d + fLength;

        float w = 1.0f;

        if (d < fFade)
            w = d * fadeScale;
        else if (d > fFadeEnd)
            w = (fLength - d) * fadeScale;

        // Four-point Catmull-Rom read around p.
        const int j = (int) p;
        const float u = p - (float) j;

        auto wrap = [this] (int index) noexcept
        {
            if (index < 0)
                return index + length;

            if (index >= length)
                return index - length;

            return index;
        };

        const float ym1 = sampleAt (wrap (j - 1));
        const float y0 = sampleAt (wrap (j));
        const float y1 = sampleAt (wrap (j + 1));
        const float y2 = sampleAt (wrap (j + 2));

        const float v = (((ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2)
                          + ((y2 - ym1) * 0.5f + (y0 - y1) * 1.5f) * u) * u
                         + (y1 - ym1) * 0.5f) * u
                        + y0;

        // Triangular envelope over the grain's length.
        const float r = phase[k] / grainLength;
        const float env = r < 0.5f ? 2.0f * r : 2.0f - 2.0f * r;

        sum = sum + v * w * env;

        float next = spreadPlace[k] * spread + dir + phase[k];

        if (next >= grainLength)
            next = next - grainLength;
        else if (next < 0.0f)
            next = next + grainLength;

        // A detune or size that is not a number must never reach the read index.
        if (! std::isfinite (next))
            next = 0.0f;

        phase[k] = next;
    }

    return sum;
}
#endif
