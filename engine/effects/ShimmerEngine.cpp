#include "engine/effects/ShimmerEngine.h"

#include "engine/blocks/HadamardMatrix.h"

#include <algorithm>
#include <iterator>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#if defined (__GNUC__) && ! defined (__clang__) && defined (__x86_64__)
 #include <immintrin.h>
 // Only GCC on x86-64 builds the AVX2 loop; with other compilers or targets, processLinesWide
 // returns false and the scalar loop always runs.
 #define ZIRNA_SHIMMER_AVX2 1
#else
 #define ZIRNA_SHIMMER_AVX2 0
#endif

namespace
{
// The primes below 1000 in milliseconds, as seconds: 168 line times.
struct PrimeTimes
{
    static constexpr int count = 168;

    constexpr PrimeTimes()
    {
        int n = 0;

        // Trial division at compile time. Entry i is the i-th prime in seconds, so entry 0 is
        // 0.002 and entry 7 is 0.019.
        for (int candidate = 2; candidate < 1000; ++candidate)
        {
            auto isPrime = true;

            for (int divisor = 2; divisor * divisor <= candidate; ++divisor)
                if (candidate % divisor == 0)
                    isPrime = false;

            if (isPrime)
                seconds[n++] = (float) candidate / 1000.0f;
        }
    }

    float seconds[count] {};
};

constexpr PrimeTimes primeTimes;

// Compares bit patterns rather than values, so a NaN size matches itself and keeps the cached
// times, while +0 and -0 count as different sizes.
bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return x == y;
}
static_assert (primeTimes.seconds[167] == 997.0f / 1000.0f, "168 primes below 1000");
} // namespace

// The pre-delay gets a buffer at construction, sized by the current preDelayLength, so
// processDelay has memory even before prepare.
ShimmerEngine::ShimmerEngine()
{
    allocatePreDelay();
}

ShimmerEngine::~ShimmerEngine() = default;

void ShimmerEngine::allocatePreDelay()
{
    preDelayBuffer.reset();
    preDelayBuffer = ZeroedSamples::allocate ((size_t) std::max (preDelayLength, 1));

    preDelayWriteIndex = 0;
    preDelayFresh.markValid();
}

void ShimmerEngine::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    const auto twoSeconds = 2.0 * (double) newSampleRate;
    // Two seconds of pre-delay: 96000 samples at 48 kHz, and one sample for rates under 0.5 Hz or
    // NaN.
    preDelayLength = twoSeconds >= 1.0 ? (int) twoSeconds : 1;
    allocatePreDelay();

    for (auto& line : lines)
        line.prepare (newSampleRate);

    brightnessSampleRate = newSampleRate;
    pitchShifter.prepare (newSampleRate);

    // The fresh buffers start silent; so must the loop's memory of the old ones.
    std::fill (std::begin (feedback), std::end (feedback), 0.0f);
    brightnessState1 = 0.0f;
    brightnessState2 = 0.0f;
}

// Constant-time silence: the lines and the pre-delay are marked cleared, and feedback and filter
// states are zeroed. Write positions, the pitch shifter and the cached times stay as they are.
void ShimmerEngine::clear() noexcept
{
    for (int k = 0; k < numLines; ++k)
    {
        lines[k].clear();
        feedback[k] = 0.0f;
    }

    preDelayFresh.markCleared();
    brightnessState1 = 0.0f;
    brightnessState2 = 0.0f;
}

// Rewinds every line together so that their write positions match again, which processLinesWide
// requires.
void ShimmerEngine::restart() noexcept
{
    clear();

    for (int k = 0; k < numLines; ++k)
    {
        lines[k].restart();
        lineInputs[k] = 0.0f;
        lineOutputs[k] = 0.0f;
    }

    preDelayWriteIndex = 0;
    preDelayReadIndex = 0;
    pitchShifter.restart();
}

// Linear interpolation between adjacent table entries. Index 7.5 gives 0.5 x 0.019 + 0.5 x 0.023 =
// 0.021 s; at index 167 the upper neighbour wraps to entry 0.
float ShimmerEngine::primeTime (float index) noexcept
{
    // Sizes outside 0..10 (only from bad input) must not index outside the table.
    if (! (index >= 0.0f && index < (float) PrimeTimes::count))
        index = 0.0f;

    const auto whole = std::floor (index);
    const auto fraction = index - whole;
    const auto i = (int) whole;
    return (1.0f - fraction) * primeTimes.seconds[i] + fraction * primeTimes.seconds[(i + 1) % PrimeTimes::count];
}

void ShimmerEngine::processDelay (const float* input, float* output, int numSamples) noexcept
{
    if (preDelayBuffer == nullptr)
    {
        if (input != output)
            std::copy (input, input + numSamples, output);

        return;
    }

    auto* const data = preDelayBuffer.get();

    for (int i = 0; i < numSamples; ++i)
    {
        data[preDelayWriteIndex] = input[i];
        preDelayFresh.noteWrite (preDelayLength);
        const auto newest = preDelayWriteIndex;

        // Reads preDelaySamples behind the sample just written, wrapping once. Write index 10 with
        // 480 samples of delay in a 96000-sample buffer reads position 95530; a delay of 0 returns
        // the input sample itself.
        preDelayReadIndex = preDelayWriteIndex - preDelaySamples;

        if (preDelayReadIndex < 0)
            preDelayReadIndex += preDelayLength;

        if (++preDelayWriteIndex >= preDelayLength)
            preDelayWriteIndex = 0;

        output[i] = preDelayFresh.read (data, preDelayReadIndex, newest, preDelayLength);
    }
}

// Turns semitones into a pitch ratio of 2 to the power semitones / 12, then into a per-sample tap
// phase change in the shifter's sampleTime units. +12 gives ratio 2 and a step of one sampleTime;
// -12 gives -0.5 sampleTime.
float ShimmerEngine::pitchStep (float semitones) const noexcept
{
    const auto ratio = std::pow (2.0f, semitones * 0.0833333358f);
    return (float) (((double) ratio - 1.0) * (double) pitchShifter.sampleTime);
}

float ShimmerEngine::readPitchShifted (float sample, float semitones) noexcept
{
    return readPitchShiftedWithStep (sample, pitchStep (semitones));
}

float ShimmerEngine::readPitchShiftedWithStep (float sample, float step) noexcept
{
    auto& shifter = pitchShifter;

    if (! shifter.hasBuffer())
        return 0.0f;

    // Triangular crossfade over the window: tap A is fully heard half way through it.
    const auto r = shifter.windowScale * shifter.phaseA;
    float gainA = 1.0f;

    // r = 0.25 gives gainA 0.5, r = 0.5 gives 1, and r = 0.75 gives 0.5. Tap B takes the rest, so
    // the two gains always sum to 1.
    if (r < 0.5f)
        gainA = (float) (2.0 * (double) r);
    else if (r > 0.5f)
        gainA = (float) (1.0 - 2.0 * ((double) r - 0.5));

    const auto gainB = 1.0f - gainA;

    // The sample is written before the taps are read, and the shifter advances afterwards: the
    // same write, read, advance order as the lines.
    shifter.write (sample);
    const auto a = shifter.readTap (shifter.phaseA);
    const auto b = shifter.readTap (shifter.phaseB);
    const auto result = a * gainA + b * gainB;
    shifter.advance();

    // The taps' delays shrink for a rising pitch and grow for a falling one.
    for (auto* phase : { &shifter.phaseA, &shifter.phaseB })
    {
        *phase = *phase - step;

        if (*phase < 0.0f)
            *phase = *phase + shifter.window;
        else if (*phase >= shifter.window)
            *phase = *phase - shifter.window;
    }

    return result;
}

// Returns with inOut untouched while any line lacks a buffer, as before prepare.
void ShimmerEngine::process (float* inOut, float preDelaySeconds, const float* size, const float* decayCoefficients,
                             float pitch, const float* modulation, float brightness, float timeOffset, int numSamples) noexcept
{
    for (const auto& line : lines)
        if (! line.hasBuffer())
            return;

    // Two-pole low-pass from 20 Hz (brightness 0) to 25 kHz (brightness 1).
    const auto cutoff = 20.0f + 24980.0f * (brightness * brightness);
    // Brightness 0.5 gives 20 + 24980 x 0.25 = 6265 Hz. The coefficient 1 - exp(-2 pi fc / fs) is
    // how far each one-pole stage moves toward its input per sample.
    brightnessCoefficient = 1.0f - std::exp (-6.2831855f * cutoff / brightnessSampleRate);

    const auto delay = preDelaySeconds * sampleRate;
    // Truncated to whole samples and capped at the buffer length; under one sample, negative or
    // NaN means no pre-delay.
    preDelaySamples = delay >= 1.0f ? (int) std::min (delay, (float) preDelayLength) : 0;
    processDelay (inOut, inOut, numSamples);

    const auto c = timeOffset;
    const auto t0 = primeTime (7.0f) + c;
    const auto step = pitchStep (pitch);

    if (processLinesWide (inOut, size, decayCoefficients, modulation, t0, c, step, numSamples))
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = inOut[i];
        const auto s = size[i];
        const auto g = decayCoefficients[i];
        const auto m = modulation[i];

        // The lines' table times follow the size alone: worked out again only when it changes.
        if (! (timesKnown && sameBits (s, timesSize)))
        {
            for (int k = 1; k < numLines; ++k)
                lineTimes[k] = primeTime ((float) k * s + 7.0f);

            timesSize = s;
            timesKnown = true;
        }

        for (int k = 0; k < numLines; ++k)
        {
            // Every line's input uses feedback, which still holds the previous sample's outputs,
            // so the order of k does not matter.
            lineInputs[k] = hadamardMatrix.row (k, feedback) * g + x;
            lines[k].write (lineInputs[k]);

            const auto t = k == 0 ? t0 : lineTimes[k] + c;
            // Even lines add the modulation and odd lines subtract it, converted to samples: 0.019
            // s at 48 kHz is 912 samples.
            const auto delaySamples = (k & 1) == 0 ? (t + m) * sampleRate : (t - m) * sampleRate;
            lineOutputs[k] = lines[k].read (delaySamples);
            lines[k].advance();
        }

        // Line 0 is shifted and darkened inside the loop, once more on every pass.
        const auto v = lineOutputs[0];
        const auto p = readPitchShiftedWithStep (v, step);
        const auto a = (float) (0.15 * (double) v + 0.85 * (double) p);
        brightnessState1 = (a - brightnessState1) * brightnessCoefficient + brightnessState1;
        brightnessState2 = (brightnessState1 - brightnessState2) * brightnessCoefficient + brightnessState2;
        lineOutputs[0] = brightnessState2;

        auto sum = 0.0f;

        for (int k = 0; k < numLines; ++k)
        {
            feedback[k] = lineOutputs[k];
            sum = k == 0 ? feedback[0] : sum + feedback[k];
        }

        inOut[i] = (float) (0.2 * (double) sum);
    }
}

#if ZIRNA_SHIMMER_AVX2
namespace
{
// Checked once during static initialisation; false keeps every block on the scalar loop.
const bool shimmerHasAvx2 = __builtin_cpu_supports ("avx2");

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// lowHalf widens lanes 0 to 3 to double and highHalf lanes 4 to 7; joinHalves rounds both back to
// single precision in the same lane order.
[[gnu::target ("avx2")]] inline __m256d lowHalf (__m256 v) noexcept  { return _mm256_cvtps_pd (_mm256_castps256_ps128 (v)); }
[[gnu::target ("avx2")]] inline __m256d highHalf (__m256 v) noexcept { return _mm256_cvtps_pd (_mm256_extractf128_ps (v, 1)); }
[[gnu::target ("avx2")]] inline __m256 joinHalves (__m256d a, __m256d b) noexcept
{
    return _mm256_set_m128 (_mm256_cvtpd_ps (b), _mm256_cvtpd_ps (a));
}

// y-1 - 2.5 y0 + 2 y1 - 0.5 y2 in double precision, in the order written.
[[gnu::target ("avx2")]] inline __m256d secondCoefficient (__m256d a, __m256d b, __m256d c, __m256d d) noexcept
{
    return _mm256_sub_pd (_mm256_add_pd (_mm256_sub_pd (a, _mm256_mul_pd (_mm256_set1_pd (2.5), b)),
                                         _mm256_mul_pd (_mm256_set1_pd (2.0), c)),
                          _mm256_mul_pd (_mm256_set1_pd (0.5), d));
}

/** The Catmull-Rom value of CatmullRom::interpolate in each of eight lanes: the coefficient
    products in double precision, each coefficient rounded to single precision, the
    polynomial in single precision. */
[[gnu::target ("avx2")]] inline __m256 interpolateLanes (__m256 ym1, __m256 y0, __m256 y1, __m256 y2, __m256 u) noexcept
{
    const __m256d half = _mm256_set1_pd (0.5), oneAndHalf = _mm256_set1_pd (1.5);

    // c1 = (y1 - y-1) x 0.5
    const __m256 d1 = _mm256_sub_ps (y1, ym1);
    const __m256 c1 = joinHalves (_mm256_mul_pd (lowHalf (d1), half), _mm256_mul_pd (highHalf (d1), half));

    const __m256 c2 = joinHalves (secondCoefficient (lowHalf (ym1), lowHalf (y0), lowHalf (y1), lowHalf (y2)),
                                  secondCoefficient (highHalf (ym1), highHalf (y0), highHalf (y1), highHalf (y2)));

    // c3 = (y2 - y-1) x 0.5 + (y0 - y1) x 1.5
    const __m256 d2 = _mm256_sub_ps (y2, ym1), d3 = _mm256_sub_ps (y0, y1);
    const __m256 c3 = joinHalves (_mm256_add_pd (_mm256_mul_pd (lowHalf (d2), half), _mm256_mul_pd (lowHalf (d3), oneAndHalf)),
                                  _mm256_add_pd (_mm256_mul_pd (highHalf (d2), half), _mm256_mul_pd (highHalf (d3), oneAndHalf)));

    return _mm256_add_ps (_mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (_mm256_add_ps (c2, _mm256_mul_ps (c3, u)), u), c1), u), y0);
}
} // namespace
#endif

/** The side-by-side loop of ShimmerEngine::process (see processLinesWide). */
struct ShimmerWideLoop
{
   #if ZIRNA_SHIMMER_AVX2
    [[gnu::target ("avx2")]] static void run (ShimmerEngine& e, float* inOut, const float* size, const float* decayCoefficients,
                                              const float* modulation, float t0, float timeOffset, float step,
                                              int numSamples) noexcept;
   #endif
};

// Returns true only when ShimmerWideLoop::run has processed the whole block. False leaves all
// state unchanged and the block to the scalar loop.
bool ShimmerEngine::processLinesWide (float* inOut, const float* size, const float* decayCoefficients, const float* modulation,
                                      float t0, float timeOffset, float step, int numSamples) noexcept
{
   #if ZIRNA_SHIMMER_AVX2
    if (! shimmerHasAvx2)
        return false;

    // The lines move in step (prepared, restarted and advanced together); every position
    // of each holds a sample written since its last clear, so reads need no age check.
    const int length = lines[0].length;
    const int start = lines[0].writeIndex;

    // All eight lines must be settled, equally long, at the same write index and at least eight
    // samples long; otherwise the scalar loop runs.
    for (const auto& line : lines)
        if (! line.isSettled() || line.length != length || line.writeIndex != start || length < 8)
            return false;

    ShimmerWideLoop::run (*this, inOut, size, decayCoefficients, modulation, t0, timeOffset, step, numSamples);
    return true;
   #else
    (void) inOut; (void) size; (void) decayCoefficients; (void) modulation;
    (void) t0; (void) timeOffset; (void) step; (void) numSamples;
    return false;
   #endif
}

#if ZIRNA_SHIMMER_AVX2
// Takes the same steps as the scalar loop, with the eight lines in the lanes of one register. A
// single write index is kept locally and copied into every line after each sample.
[[gnu::target ("avx2")]] void ShimmerWideLoop::run (ShimmerEngine& e, float* inOut, const float* size, const float* decayCoefficients,
                                                   const float* modulation, float t0, float timeOffset, float step,
                                                   int numSamples) noexcept
{
    constexpr int numLines = ShimmerEngine::numLines;
    auto& lines = e.lines;
    auto& lineInputs = e.lineInputs;
    auto& lineOutputs = e.lineOutputs;
    auto& feedback = e.feedback;
    auto& lineTimes = e.lineTimes;
    const int length = lines[0].length;
    int writeIndex = lines[0].writeIndex;
    float* data[numLines];

    for (int k = 0; k < numLines; ++k)
        data[k] = lines[k].buffer.get();

    // Sign of each matrix entry, lane k (the row) for column j: subtracting is adding the negation.
    alignas (32) std::uint32_t signBits[numLines][numLines];

    // Transposed so that columnSign[j] holds, in lane k, the sign of row k's entry in column j;
    // XOR with 0x80000000 flips a float's sign bit.
    for (int j = 0; j < numLines; ++j)
        for (int k = 0; k < numLines; ++k)
            signBits[j][k] = hadamardMatrix.negative[k][j] ? 0x80000000u : 0u;

    __m256 columnSign[numLines];
    for (int j = 0; j < numLines; ++j)
        columnSign[j] = _mm256_load_ps (reinterpret_cast<const float*> (signBits[j]));

    // Odd lines read (t - m), even ones (t + m).
    const __m256 oddNegative = _mm256_castsi256_ps (_mm256_setr_epi32 (0, (int) 0x80000000u, 0, (int) 0x80000000u,
                                                                      0, (int) 0x80000000u, 0, (int) 0x80000000u));
    const __m256 rate = _mm256_set1_ps (e.sampleRate);
    const __m256 lengthAsFloat = _mm256_set1_ps ((float) length);
    const __m256 zero = _mm256_setzero_ps();

    alignas (32) float times[numLines];
    alignas (32) float values[numLines];
    alignas (32) int at[numLines];

    auto loadTimes = [&]
    {
        times[0] = t0;
        for (int k = 1; k < numLines; ++k)
            times[k] = lineTimes[k] + timeOffset;
    };

    if (e.timesKnown)
        loadTimes();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = inOut[i];
        const auto s = size[i];
        const auto g = decayCoefficients[i];
        const auto m = modulation[i];

        // The lines' table times follow the size alone: worked out again only when it changes.
        if (! (e.timesKnown && sameBits (s, e.timesSize)))
        {
            for (int k = 1; k < numLines; ++k)
                lineTimes[k] = ShimmerEngine::primeTime ((float) k * s + 7.0f);

            e.timesSize = s;
            e.timesKnown = true;
            loadTimes();
        }

        // Each line's input: its matrix row over the last sample's values, times g, plus x.
        __m256 row = _mm256_set1_ps (feedback[0]);
        for (int j = 1; j < numLines; ++j)
            row = _mm256_add_ps (row, _mm256_xor_ps (_mm256_set1_ps (feedback[j]), columnSign[j]));

        const __m256 inputs = _mm256_add_ps (_mm256_mul_ps (row, _mm256_set1_ps (g)), _mm256_set1_ps (x));
        _mm256_storeu_ps (lineInputs, inputs);

        for (int k = 0; k < numLines; ++k)
            data[k][writeIndex] = lineInputs[k];

        // Read positions: (t + m) or (t - m) seconds behind the sample just written.
        const __m256 delaySamples = _mm256_mul_ps (_mm256_add_ps (_mm256_load_ps (times),
                                                                  _mm256_xor_ps (_mm256_set1_ps (m), oddNegative)), rate);
        // Wraps once into the line. Write index 100 with a 912-sample delay in a 48000-sample line
        // gives -812, then 47188.
        __m256 position = _mm256_sub_ps (_mm256_set1_ps ((float) writeIndex), delaySamples);
        position = _mm256_blendv_ps (position, _mm256_add_ps (position, lengthAsFloat), _mm256_cmp_ps (position, zero, _CMP_LT_OS));

        // Only positions outside the line (from bad input) read at 0, as one line's read does.
        const __m256 inside = _mm256_and_ps (_mm256_cmp_ps (position, zero, _CMP_GE_OQ),
                                             _mm256_cmp_ps (position, lengthAsFloat, _CMP_LE_OQ));
        position = _mm256_and_ps (inside, position);

        const __m256i whole = _mm256_cvttps_epi32 (position);
        // Truncation acts as flooring here because positions are no longer negative; u is the
        // fraction in [0, 1).
        const __m256 u = _mm256_sub_ps (position, _mm256_cvtepi32_ps (whole));
        _mm256_store_si256 (reinterpret_cast<__m256i*> (at), whole);

        // All four taps, at at-1 to at+2, must lie inside the line: with 48000 samples, at must be
        // 1 to 47997.
        bool contiguous = true;
        for (int k = 0; k < numLines; ++k)
            contiguous = contiguous && at[k] >= 1 && at[k] <= length - 3;

        __m256 outputs;

        if (contiguous)
        {
            // The four samples around each read lie side by side in that line.
            __m128 taps[numLines];
            for (int k = 0; k < numLines; ++k)
                taps[k] = _mm_loadu_ps (data[k] + at[k] - 1);

            __m128 a0 = taps[0], a1 = taps[1], a2 = taps[2], a3 = taps[3];
            __m128 b0 = taps[4], b1 = taps[5], b2 = taps[6], b3 = taps[7];
            _MM_TRANSPOSE4_PS (a0, a1, a2, a3);
            _MM_TRANSPOSE4_PS (b0, b1, b2, b3);

            outputs = interpolateLanes (_mm256_set_m128 (b0, a0), _mm256_set_m128 (b1, a1),
                                        _mm256_set_m128 (b2, a2), _mm256_set_m128 (b3, a3), u);
        }
        else
        {
            // A read that wraps around the end of a line: each line on its own.
            alignas (32) float delays[numLines];
            // Runs before the write positions advance, so each line reads relative to the sample
            // just written, as the vector path does.
            _mm256_store_ps (delays, delaySamples);

            for (int k = 0; k < numLines; ++k)
                values[k] = lines[k].read (delays[k]);

            outputs = _mm256_load_ps (values);
        }

        _mm256_store_ps (values, outputs);

        // The shared index advances once and is copied to every line, matching each line's own
        // advance in the scalar loop.
        if (++writeIndex >= length)
            writeIndex = 0;

        for (auto& line : lines)
            line.writeIndex = writeIndex;

        // Line 0 is shifted and darkened inside the loop, once more on every pass.
        const auto v = values[0];
        const auto p = e.readPitchShiftedWithStep (v, step);
        const auto a = (float) (0.15 * (double) v + 0.85 * (double) p);
        e.brightnessState1 = (a - e.brightnessState1) * e.brightnessCoefficient + e.brightnessState1;
        e.brightnessState2 = (e.brightnessState1 - e.brightnessState2) * e.brightnessCoefficient + e.brightnessState2;
        values[0] = e.brightnessState2;

        auto sum = values[0];

        for (int k = 0; k < numLines; ++k)
        {
            lineOutputs[k] = values[k];
            feedback[k] = values[k];

            if (k > 0)
                sum = sum + values[k];
        }

        inOut[i] = (float) (0.2 * (double) sum);
    }
}
#pragma GCC diagnostic pop
#endif
