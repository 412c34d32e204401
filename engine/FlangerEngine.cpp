#include "engine/FlangerEngine.h"

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define ZIRNA_FLANGER_SSE2 1
#else
 #define ZIRNA_FLANGER_SSE2 0
#endif

namespace
{
// 0.1 ms to 10.1 ms at full amount.
inline float flangerDelay (float lfo, float amount, float baseDelay) noexcept
{
    return ((lfo * 0.005f) + 0.005f) * amount + baseDelay;
}

// One oscillator phase step of SineLfo.
inline float advancePhase (float phase, float frequencyHz, float increment) noexcept
{
    phase = frequencyHz * increment + phase;

    if (phase >= 1.0f)
        return phase - 1.0f;

    if (phase < 0.0f)
        return phase + 1.0f;

    return phase;
}

#if ZIRNA_FLANGER_SSE2
inline __m128 select (__m128 mask, __m128 whenSet, __m128 otherwise) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, whenSet), _mm_andnot_ps (mask, otherwise));
}
#endif
} // namespace

void FlangerEngine::process (const float* inputLeft, const float* inputRight,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, const float* stereo,
                             float* outputLeft, float* outputRight, int numSamples) noexcept
{
    if (inputRight != nullptr && outputRight != nullptr && canRunInStages())
    {
        processInStages (inputLeft, inputRight, baseDelay, feedback, rate, amount, stereo, numSamples,
                         [outputLeft, outputRight] (int j, float, float, float left, float right) noexcept
                         {
                             outputLeft[j] = left;
                             outputRight[j] = right;
                         });
        return;
    }

    ModulatedDelayPair::process (inputLeft, inputRight, rate, stereo, feedback, outputLeft, outputRight, numSamples,
                                 [baseDelay, amount] (float lfo, int j) noexcept
                                 {
                                     return flangerDelay (lfo, amount[j], baseDelay[j]);
                                 });
}

void FlangerEngine::findReadPlaces (ReadPlaces& placesLeft, ReadPlaces& placesRight,
                                    const ModulatedDelayLine::Cursor& left, const ModulatedDelayLine::Cursor& right,
                                    const float* rate, const float* stereo, const float* amount, const float* baseDelay,
                                    int start, int n) noexcept
{
    // Oscillator phases; the right side reads at its offset, wrapped once.
    float phaseLeft = lfoLeft.phase, phaseRight = lfoRight.phase;
    const float incrementLeft = lfoLeft.phaseIncrementScale, incrementRight = lfoRight.phaseIncrementScale;

    for (int j = 0; j < n; ++j)
    {
        auto shifted = phaseRight + stereo[j];
        if (shifted >= 1.0f)
            shifted = shifted - 1.0f;
        placesLeft.oscillatorPhase[j] = phaseLeft;
        placesRight.oscillatorPhase[j] = shifted;
        phaseLeft = advancePhase (phaseLeft, rate[j], incrementLeft);
        phaseRight = advancePhase (phaseRight, rate[j], incrementRight);
    }

    lfoLeft.phase = phaseLeft;
    lfoRight.phase = phaseRight;

    float unusedValues[stageSamples], unusedSeconds[stageSamples];
    findReadPlacesOfOneSide (placesLeft, left, amount, baseDelay, unusedValues, unusedSeconds, n);
    findReadPlacesOfOneSide (placesRight, right, amount, baseDelay, lfoOutput + start, delayTimes + start, n);
}

void FlangerEngine::findReadPlacesOfOneSide (ReadPlaces& places, const ModulatedDelayLine::Cursor& line,
                                             const float* amount, const float* baseDelay,
                                             float* oscillatorValues, float* delaySeconds, int numSamples) noexcept
{
    const float* const sine = SineCosineTable::sine;
    const int size = line.size;
    int j = 0;

   #if ZIRNA_FLANGER_SSE2
    const __m128d twoPi = _mm_set1_pd (6.283185307179586);
    const __m128 indexScale = _mm_set1_ps (SineCosineTable::indexScale);
    const __m128 tableEnd = _mm_set1_ps ((float) SineCosineTable::size);
    const __m128 zero = _mm_setzero_ps();
    const __m128 sweep = _mm_set1_ps (0.005f);
    const __m128 sampleRate = _mm_set1_ps (line.sampleRate);
    const __m128 maxDelay = _mm_set1_ps ((float) line.maxDelaySamples);
    const __m128 sizeFloat = _mm_set1_ps ((float) size);
    const __m128i sizeInt = _mm_set1_epi32 (size);
    const __m128i lastIndex = _mm_set1_epi32 (size - 1);
    const __m128i one = _mm_set1_epi32 (1);

    for (; j + 4 <= numSamples; j += 4)
    {
        // The oscillator (SineLfo, SineCosineTable::sineAtPosition).
        const __m128 phase = _mm_loadu_ps (places.oscillatorPhase + j);
        __m128 x = _mm_movelh_ps (_mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (phase), twoPi)),
                                  _mm_cvtpd_ps (_mm_mul_pd (_mm_cvtps_pd (_mm_movehl_ps (phase, phase)), twoPi)));
        x = _mm_mul_ps (x, indexScale);
        x = _mm_and_ps (x, _mm_and_ps (_mm_cmpge_ps (x, zero), _mm_cmplt_ps (x, tableEnd)));
        const __m128i entry = _mm_cvttps_epi32 (x);
        alignas (16) int entries[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (entries), entry);

        // Each entry and the one after it, in one load.
        const auto pairAt = [sine] (int k) noexcept { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (sine + k))); };
        const __m128 pairs01 = _mm_unpacklo_ps (pairAt (entries[0]), pairAt (entries[1]));
        const __m128 pairs23 = _mm_unpacklo_ps (pairAt (entries[2]), pairAt (entries[3]));
        const __m128 below = _mm_movelh_ps (pairs01, pairs23);
        const __m128 above = _mm_movehl_ps (pairs23, pairs01);
        const __m128 lfo = _mm_add_ps (below, _mm_mul_ps (_mm_sub_ps (above, below), _mm_sub_ps (x, _mm_cvtepi32_ps (entry))));

        const __m128 seconds = _mm_add_ps (_mm_mul_ps (_mm_add_ps (_mm_mul_ps (lfo, sweep), sweep), _mm_loadu_ps (amount + j)),
                                           _mm_loadu_ps (baseDelay + j));
        _mm_storeu_ps (oscillatorValues + j, lfo);
        _mm_storeu_ps (delaySeconds + j, seconds);

        // The read place (ModulatedDelayLine::Cursor::stepReading).
        __m128 d = _mm_mul_ps (seconds, sampleRate);
        d = _mm_and_ps (d, _mm_cmpge_ps (d, zero));
        d = _mm_min_ps (d, maxDelay);
        __m128i writeIndex = _mm_add_epi32 (_mm_set1_epi32 (line.writeIndex + j), _mm_setr_epi32 (0, 1, 2, 3));
        writeIndex = _mm_sub_epi32 (writeIndex, _mm_and_si128 (_mm_cmpgt_epi32 (writeIndex, lastIndex), sizeInt));
        __m128 position = _mm_sub_ps (_mm_cvtepi32_ps (writeIndex), d);
        position = select (_mm_cmplt_ps (position, zero), _mm_add_ps (position, sizeFloat), position);
        __m128i k = _mm_cvttps_epi32 (position);
        _mm_storeu_ps (places.fraction + j, _mm_sub_ps (position, _mm_cvtepi32_ps (k)));
        k = _mm_sub_epi32 (k, _mm_and_si128 (_mm_cmpgt_epi32 (k, lastIndex), sizeInt));
        __m128i previous = _mm_sub_epi32 (k, one);
        previous = _mm_add_epi32 (previous, _mm_and_si128 (_mm_cmplt_epi32 (previous, _mm_setzero_si128()), sizeInt));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (places.index + j), k);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (places.previousIndex + j), previous);
    }
   #endif

    for (; j < numSamples; ++j)
    {
        const auto x = (float) ((double) places.oscillatorPhase[j] * 6.283185307179586) * SineCosineTable::indexScale;
        const float lfo = SineCosineTable::sineAtPosition (x);
        const float seconds = flangerDelay (lfo, amount[j], baseDelay[j]);
        oscillatorValues[j] = lfo;
        delaySeconds[j] = seconds;

        auto d = seconds * line.sampleRate;
        if (! (d >= 0.0f))
            d = 0.0f;
        d = d < (float) line.maxDelaySamples ? d : (float) line.maxDelaySamples;
        auto writeIndex = line.writeIndex + j;
        if (writeIndex >= size)
            writeIndex -= size;
        auto position = (float) writeIndex - d;
        if (position < 0.0f)
            position = position + (float) size;
        auto k = (int) position;
        places.fraction[j] = position - (float) k;
        if (k >= size)
            k -= size;
        places.index[j] = k;
        places.previousIndex[j] = k - 1 < 0 ? k - 1 + size : k - 1;
    }
}
