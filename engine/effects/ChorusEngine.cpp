/*
 * Runs a chorus in which each side has several voices, each a SineLfo steering a
 * ModulatedDelayLine whose delay swings around a base time; a side's output is the sum of its
 * voices times 0.5. process() picks one of three paths: the AVX2 ChorusWideLoop when every line is
 * settled and all lines and oscillators share their sizes and rates, a scalar loop over cursors
 * when the lines are only settled, or else a voice-by-voice pass through runVoice and member
 * scratch arrays. prepare() must run before process(). The first two paths copy oscillator and
 * line state into locals and write it back at the end of the call.
 */
#include "engine/effects/ChorusEngine.h"

#include <algorithm>
#include <initializer_list>

#if defined (__GNUC__) && ! defined (__clang__) && defined (__x86_64__)
 #include <immintrin.h>
 // Set only for GCC (not Clang) on x86-64; elsewhere only the two scalar paths are compiled.
 #define ZIRNA_CHORUS_AVX2 1
#else
 #define ZIRNA_CHORUS_AVX2 0
#endif

/** The six voices of ChorusEngine::process in the lanes of one register (AVX2): lanes 0-2
    the left voices, 3-5 the right ones, 6-7 idle. Each lane runs exactly the arithmetic of
    SineLfo::next and ModulatedDelayLine::step for its voice. */
struct ChorusWideLoop
{
   #if ZIRNA_CHORUS_AVX2
    // The target attribute lets this one function use AVX2 instructions; process() calls it only
    // when chorusHasAvx2 is true.
    [[gnu::target ("avx2")]] static void run (ChorusEngine& e, const float* inputLeft, const float* inputRight,
                                              const float* baseDelay, const float* feedback, const float* rate,
                                              const float* amount, const float* stereo,
                                              float* outputLeft, float* outputRight, int numSamples) noexcept;
   #endif
};

#if ZIRNA_CHORUS_AVX2
namespace
{
// Asked once, during static initialisation, so process() tests a plain bool on each call.
const bool chorusHasAvx2 = __builtin_cpu_supports ("avx2");
}
#endif

// Every line gets its DC blocker; the wide loop always applies the blocker, and the in-step test
// in process() refuses it for any line with dcBlockerOn false.
ChorusEngine::ChorusEngine()
{
    for (int v = 0; v < numVoices; ++v)
    {
        voiceLinesLeft[v].dcBlockerOn = true;
        voiceLinesRight[v].dcBlockerOn = true;
    }
}

// maxDelaySeconds is set before each line's prepare(rate) is called, so that call sees 0.05 s.
void ChorusEngine::prepare (double sampleRate)
{
    const auto rate = (float) sampleRate;

    for (int v = 0; v < numVoices; ++v)
    {
        voiceLinesLeft[v].maxDelaySeconds = 0.05f;
        voiceLinesLeft[v].prepare (rate);
        voiceLinesRight[v].maxDelaySeconds = 0.05f;
        voiceLinesRight[v].prepare (rate);
    }

    for (int v = 0; v < numVoices; ++v)
    {
        // Multiplied by a rate in Hz this gives cycles per sample: at 48000 Hz a 1 Hz rate
        // advances the phase by 1/48000 per sample.
        voiceLfosLeft[v].phaseIncrementScale = 1.0f / rate;
        voiceLfosRight[v].phaseIncrementScale = 1.0f / rate;
    }
}

void ChorusEngine::clear() noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        voiceLinesLeft[v].clearLazily();
        voiceLinesRight[v].clearLazily();
    }
}

// phaseOffsets must already hold this voice's offsets. The result is added into output, so the
// caller zeroes output first. Example: base 0.005 and amount 1 give a swing of 0.004, so an
// oscillator value in [-1, 1] gives delays from 1 ms to 9 ms.
void ChorusEngine::runVoice (ModulatedDelayLine& line, SineLfo& lfo, const float* input,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, float* output, int numSamples) noexcept
{
    lfo.process (rate, phaseOffsets, lfoOutput, numSamples);

    // 5 ms +/- 4 ms x amount with the 5 ms base delay.
    for (int j = 0; j < numSamples; ++j)
        delayTimes[j] = ((baseDelay[j] - 0.001f) * amount[j]) * lfoOutput[j] + baseDelay[j];

    line.process (input, delayTimes, feedback, voiceOutput, numSamples);

    for (int j = 0; j < numSamples; ++j)
        output[j] += voiceOutput[j];
}

void ChorusEngine::process (const float* inputLeft, const float* inputRight,
                            const float* baseDelay, const float* feedback, const float* rate,
                            const float* amount, const float* stereo,
                            float* outputLeft, float* outputRight, int numSamples) noexcept
{
    // The scratch arrays bound a call; the owner slices longer blocks.
    numSamples = std::min (numSamples, maxBlockSamples);

    // Without a right side settled stays false, so only the voice-by-voice path runs; it is the
    // only one that checks outputRight.
    const bool hasRight = inputRight != nullptr && outputRight != nullptr;

    bool settled = hasRight;

    for (int v = 0; v < numVoices; ++v)
        settled = settled && voiceLinesLeft[v].isSettled() && voiceLinesRight[v].isSettled();

   #if ZIRNA_CHORUS_AVX2
    // The wide loop also reads inputRight and writes outputRight without checks, which settled
    // already guarantees are present.
    if (settled && chorusHasAvx2)
    {
        bool inStep = true;

        // The wide loop keeps one writeIndex, size, sample rate, maximum delay, DC coefficient and
        // phase increment for all lanes, all taken from the first left voice, so every line and
        // oscillator must match them exactly.
        for (int v = 0; v < numVoices; ++v)
            for (const auto* line : { &voiceLinesLeft[v], &voiceLinesRight[v] })
                inStep = inStep && line->size == voiceLinesLeft[0].size && line->writeIndex == voiceLinesLeft[0].writeIndex
                           && line->sampleRate == voiceLinesLeft[0].sampleRate
                           && line->maxDelaySamples == voiceLinesLeft[0].maxDelaySamples
                           && line->dcCoefficient == voiceLinesLeft[0].dcCoefficient && line->dcBlockerOn
                           && voiceLfosLeft[v].phaseIncrementScale == voiceLfosLeft[0].phaseIncrementScale
                           && voiceLfosRight[v].phaseIncrementScale == voiceLfosLeft[0].phaseIncrementScale;

        if (inStep)
        {
            ChorusWideLoop::run (*this, inputLeft, inputRight, baseDelay, feedback, rate, amount, stereo,
                                 outputLeft, outputRight, numSamples);
            return;
        }
    }
   #endif

    if (settled)
    {
        // All six voices side by side, sample by sample: each oscillator and line sees
        // exactly what it sees running alone, and each side adds its voices in voice order.
        ModulatedDelayLine::Cursor linesLeft[numVoices], linesRight[numVoices];
        SineLfo::Cursor lfosLeft[numVoices], lfosRight[numVoices];

        for (int v = 0; v < numVoices; ++v)
        {
            linesLeft[v] = voiceLinesLeft[v].cursor();
            linesRight[v] = voiceLinesRight[v].cursor();
            lfosLeft[v] = voiceLfosLeft[v].cursor();
            lfosRight[v] = voiceLfosRight[v].cursor();
        }

        for (int j = 0; j < numSamples; ++j)
        {
            const float inLeft = inputLeft[j];
            const float inRight = inputRight[j];
            const float base = baseDelay[j];
            // One swing per sample, shared by every voice on both sides.
            const float swing = (base - 0.001f) * amount[j];
            float sumLeft = 0.0f, sumRight = 0.0f;

            for (int v = 0; v < numVoices; ++v)
            {
                const float voiceOffset = (float) v * 0.333f;
                // The right oscillator's offset is moved by stereo x 0.333. A single subtraction
                // of 1 wraps sums in [1, 2): stereo 1 on the third voice gives 0.333 + 0.666 =
                // 0.999, which is left as it is.
                float rightOffset = stereo[j] * 0.333f + voiceOffset;

                if (rightOffset >= 1.0f)
                    rightOffset -= 1.0f;

                const float left = lfosLeft[v].next (rate[j], voiceOffset);
                const float right = lfosRight[v].next (rate[j], rightOffset);
                sumLeft += linesLeft[v].step (inLeft, swing * left + base, feedback[j]);
                sumRight += linesRight[v].step (inRight, swing * right + base, feedback[j]);
            }

            // Both sides are halved after every voice is added, matching the final scaling of the
            // voice-by-voice path.
            outputLeft[j] = sumLeft * 0.5f;
            outputRight[j] = sumRight * 0.5f;
        }

        // Without this write-back the next call would start again from the state this call began
        // with.
        for (int v = 0; v < numVoices; ++v)
        {
            voiceLinesLeft[v].setCursor (linesLeft[v]);
            voiceLinesRight[v].setCursor (linesRight[v]);
            voiceLfosLeft[v].setCursor (lfosLeft[v]);
            voiceLfosRight[v].setCursor (lfosRight[v]);
        }

        return;
    }

    // Zeroed because runVoice adds into these outputs.
    std::fill (outputLeft, outputLeft + numSamples, 0.0f);
    if (hasRight)
        std::fill (outputRight, outputRight + numSamples, 0.0f);

    for (int v = 0; v < numVoices; ++v)
    {
        // The voices sit 0.333 of a cycle apart.
        const float voiceOffset = (float) v * 0.333f;
        // The same array is shifted in place for the right voice below, after the left voice has
        // already used the plain offsets.
        std::fill (phaseOffsets, phaseOffsets + numSamples, voiceOffset);

        runVoice (voiceLinesLeft[v], voiceLfosLeft[v], inputLeft, baseDelay, feedback, rate, amount,
                  outputLeft, numSamples);

        if (! hasRight)
            continue;

        // The stereo setting moves the right voices by up to 0.5 x 0.333 of a cycle.
        for (int j = 0; j < numSamples; ++j)
        {
            phaseOffsets[j] = stereo[j] * 0.333f + phaseOffsets[j];
            if (phaseOffsets[j] >= 1.0f)
                phaseOffsets[j] -= 1.0f;
        }

        runVoice (voiceLinesRight[v], voiceLfosRight[v], inputRight, baseDelay, feedback, rate, amount,
                  outputRight, numSamples);
    }

    // Halving comes only after every voice has been added, as on the other two paths.
    for (int j = 0; j < numSamples; ++j)
        outputLeft[j] *= 0.5f;

    if (hasRight)
        for (int j = 0; j < numSamples; ++j)
            outputRight[j] *= 0.5f;
}

#if ZIRNA_CHORUS_AVX2
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

[[gnu::target ("avx2")]] void ChorusWideLoop::run (ChorusEngine& e, const float* inputLeft, const float* inputRight,
                                                   const float* baseDelay, const float* feedback, const float* rate,
                                                   const float* amount, const float* stereo,
                                                   float* outputLeft, float* outputRight, int numSamples) noexcept
{
    constexpr int voices = ChorusEngine::numVoices;
    constexpr int lanes = 2 * voices;
    ModulatedDelayLine* lines[lanes];
    SineLfo* lfos[lanes];

    for (int v = 0; v < voices; ++v)
    {
        lines[v] = &e.voiceLinesLeft[v];
        lines[voices + v] = &e.voiceLinesRight[v];
        lfos[v] = &e.voiceLfosLeft[v];
        lfos[voices + v] = &e.voiceLfosRight[v];
    }

    float* data[8];
    alignas (32) float phaseInit[8] {}, lastInit[8] {}, dcInit[8] {};

    for (int k = 0; k < 8; ++k)
    {
        // Idle lanes 6 and 7 copy lane 0's buffer and state so that their loads read valid memory;
        // their results are never summed or written back.
        const int lane = k < lanes ? k : 0;
        data[k] = lines[lane]->buffer.get();
        phaseInit[k] = lfos[lane]->phase;
        lastInit[k] = lines[lane]->lastOutput;
        dcInit[k] = lines[lane]->dcState;
    }

    // One size and writeIndex serve every lane; the in-step test in process() makes them equal
    // across lines.
    const int size = lines[0]->size;
    int writeIndex = lines[0]->writeIndex;

    __m256 phase = _mm256_load_ps (phaseInit);
    __m256 last = _mm256_load_ps (lastInit);
    __m256 dc = _mm256_load_ps (dcInit);

    const __m256 one = _mm256_set1_ps (1.0f), zero = _mm256_setzero_ps();
    const __m256 increment = _mm256_set1_ps (lfos[0]->phaseIncrementScale);
    // Base offsets: lanes 0-2 and 3-5 get 0, 0.333 and 0.666 of a cycle, and the idle lanes get 0.
    const __m256 voiceOffset = _mm256_setr_ps (0.0f, 0.333f, 2.0f * 0.333f, 0.0f, 0.333f, 2.0f * 0.333f, 0.0f, 0.0f);
    // All bits set in lanes 3-5, so the blends below move only the right voices.
    const __m256 rightLanes = _mm256_castsi256_ps (_mm256_setr_epi32 (0, 0, 0, -1, -1, -1, 0, 0));
    const __m256 tableEnd = _mm256_set1_ps ((float) SineCosineTable::size);
    const __m256 indexScale = _mm256_set1_ps (SineCosineTable::indexScale);
    const __m256d twoPi = _mm256_set1_pd (6.283185307179586);
    const __m256 sampleRate = _mm256_set1_ps (lines[0]->sampleRate);
    const __m256 maxDelay = _mm256_set1_ps ((float) lines[0]->maxDelaySamples);
    const __m256 sizeAsFloat = _mm256_set1_ps ((float) size);
    const __m256 dcCoefficient = _mm256_set1_ps (lines[0]->dcCoefficient);
    const __m256i sizeInt = _mm256_set1_epi32 (size);
    const __m256i zeroInt = _mm256_setzero_si256();
    const __m256i oneInt = _mm256_set1_epi32 (1);

    alignas (32) int at[8], before[8];
    alignas (32) float values[8], a[8], b[8];

    for (int j = 0; j < numSamples; ++j)
    {
        // Oscillators: phase plus each voice's offset (the right voices' moved by the stereo setting).
        const __m256 rightOffset0 = _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (stereo[j]), _mm256_set1_ps (0.333f)), voiceOffset);
        const __m256 rightOffset = _mm256_blendv_ps (rightOffset0, _mm256_sub_ps (rightOffset0, one),
                                                     _mm256_cmp_ps (rightOffset0, one, _CMP_GE_OQ));
        const __m256 offset = _mm256_blendv_ps (voiceOffset, rightOffset, rightLanes);

        // Each lane's oscillator reading point, wrapped into [0, 1) by one subtraction when it
        // reaches 1.
        __m256 c = _mm256_add_ps (phase, offset);
        c = _mm256_blendv_ps (c, _mm256_sub_ps (c, one), _mm256_cmp_ps (c, one, _CMP_GE_OQ));

        // 2 pi x c is formed in double, four lanes at a time, then rounded back to float; the two
        // halves are rejoined high then low.
        const __m256 angle = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_mul_pd (_mm256_cvtps_pd (_mm256_extractf128_ps (c, 1)), twoPi)),
                                              _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_cvtps_pd (_mm256_castps256_ps128 (c)), twoPi)));
        __m256 x = _mm256_mul_ps (angle, indexScale);
        // Lanes outside [0, tableEnd), and NaN, fail both comparisons and become index 0, so the
        // gathers stay inside the table.
        x = _mm256_and_ps (_mm256_and_ps (_mm256_cmp_ps (x, zero, _CMP_GE_OQ), _mm256_cmp_ps (x, tableEnd, _CMP_LT_OQ)), x);
        const __m256i tableIndex = _mm256_cvttps_epi32 (x);
        const __m256 sineLow = _mm256_i32gather_ps (SineCosineTable::sine, tableIndex, 4);
        const __m256 sineHigh = _mm256_i32gather_ps (SineCosineTable::sine + 1, tableIndex, 4);
        // Linear interpolation between neighbouring table entries, weighted by the fraction of x.
        const __m256 value = _mm256_add_ps (sineLow, _mm256_mul_ps (_mm256_sub_ps (sineHigh, sineLow),
                                                                    _mm256_sub_ps (x, _mm256_cvtepi32_ps (tableIndex))));

        // The phase advances only after this sample's value is read. A negative rate can carry it
        // below 0, where 1 is added; at 1 or above, 1 is subtracted.
        phase = _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (rate[j]), increment), phase);
        const __m256 wrapDown = _mm256_cmp_ps (phase, one, _CMP_GE_OQ);
        const __m256 wrapUp = _mm256_andnot_ps (wrapDown, _mm256_cmp_ps (phase, zero, _CMP_LT_OQ));
        phase = _mm256_blendv_ps (_mm256_blendv_ps (phase, _mm256_add_ps (phase, one), wrapUp), _mm256_sub_ps (phase, one), wrapDown);

        // Delay times: 5 ms +/- 4 ms x amount.
        const float base = baseDelay[j];
        const float swing = (base - 0.001f) * amount[j];
        const __m256 seconds = _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (swing), value), _mm256_set1_ps (base));

        // Lines: write the input (and the feedback), then read.
        const float inLeft = inputLeft[j], inRight = inputRight[j];
        const float fb = feedback[j];

        // The input is stored first and then fb x last is added to it, in the same order of
        // operations as the scalar step; a feedback of 0 skips the second store.
        if (fb != 0.0f)
        {
            alignas (32) float lastValues[8];
            _mm256_store_ps (lastValues, last);

            for (int k = 0; k < lanes; ++k)
            {
                // Only real lanes write, so lane 0's buffer, which the idle lanes share, is
                // written once.
                data[k][writeIndex] = k < voices ? inLeft : inRight;
                data[k][writeIndex] = fb * lastValues[k] + data[k][writeIndex];
            }
        }
        else
        {
            for (int k = 0; k < lanes; ++k)
                data[k][writeIndex] = k < voices ? inLeft : inRight;
        }

        // Delay in samples, with negatives and NaN set to 0 and the result clamped to maxDelay.
        // Example: 0.009 s at 48000 Hz gives 432 samples.
        __m256 d = _mm256_mul_ps (seconds, sampleRate);
        d = _mm256_and_ps (_mm256_cmp_ps (d, zero, _CMP_GE_OQ), d);
        d = _mm256_blendv_ps (maxDelay, d, _mm256_cmp_ps (d, maxDelay, _CMP_LT_OQ));

        __m256 position = _mm256_sub_ps (_mm256_set1_ps ((float) writeIndex), d);
        // Read position behind writeIndex, wrapped once: writeIndex 10 with d 432.5 gives size -
        // 422.5.
        position = _mm256_blendv_ps (position, _mm256_add_ps (position, sizeAsFloat), _mm256_cmp_ps (position, zero, _CMP_LT_OQ));

        __m256i k0 = _mm256_cvttps_epi32 (position);
        const __m256 f = _mm256_sub_ps (position, _mm256_cvtepi32_ps (k0));
        // Rounding can push a position just below size to a truncated index of size; that index is
        // wrapped to 0. previous wraps from -1 to size - 1.
        k0 = _mm256_blendv_epi8 (k0, _mm256_sub_epi32 (k0, sizeInt), _mm256_cmpgt_epi32 (k0, _mm256_sub_epi32 (sizeInt, oneInt)));
        __m256i previous = _mm256_sub_epi32 (k0, oneInt);
        previous = _mm256_blendv_epi8 (previous, _mm256_add_epi32 (previous, sizeInt), _mm256_cmpgt_epi32 (zeroInt, previous));

        _mm256_store_si256 (reinterpret_cast<__m256i*> (at), k0);
        _mm256_store_si256 (reinterpret_cast<__m256i*> (before), previous);

        // Each lane reads its own buffer through a different base pointer, so a single gather
        // instruction cannot fetch these values; they are read one by one.
        for (int k = 0; k < 8; ++k)
        {
            a[k] = data[k][before[k]];
            b[k] = data[k][at[k]];
        }

        const __m256 av = _mm256_load_ps (a);
        // Interpolation between the samples at before and at, weighted by f.
        __m256 y = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (_mm256_load_ps (b), av), f), av);
        // A one-pole DC tracker: dc moves toward y by dcCoefficient of the gap, and y minus dc
        // becomes the output and the next sample's feedback value.
        dc = _mm256_add_ps (_mm256_mul_ps (_mm256_sub_ps (y, dc), dcCoefficient), dc);
        y = _mm256_sub_ps (y, dc);
        last = y;

        if (++writeIndex >= size)
            writeIndex = 0;

        // Each side adds its voices in voice order, from 0.
        _mm256_store_ps (values, y);
        float sumLeft = 0.0f, sumRight = 0.0f;

        for (int v = 0; v < voices; ++v)
        {
            sumLeft += values[v];
            sumRight += values[voices + v];
        }

        outputLeft[j] = sumLeft * 0.5f;
        outputRight[j] = sumRight * 0.5f;
    }

    alignas (32) float phaseOut[8], lastOut[8], dcOut[8];
    _mm256_store_ps (phaseOut, phase);
    _mm256_store_ps (lastOut, last);
    _mm256_store_ps (dcOut, dc);

    // Only real lanes are written back; every line gets the same writeIndex.
    for (int k = 0; k < lanes; ++k)
    {
        lfos[k]->phase = phaseOut[k];
        lines[k]->lastOutput = lastOut[k];
        lines[k]->dcState = dcOut[k];
        lines[k]->writeIndex = writeIndex;
    }
}
#pragma GCC diagnostic pop
#endif
