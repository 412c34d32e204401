#include "engine/effects/GranularDelayEngine.h"

#include <algorithm>
#include <cmath>

#if ZIRNA_SSE2_LANES
 #include <immintrin.h>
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
        buffer = ZeroedSamples::allocate ((size_t) newLength + guardSamples);
    }

    // The grains read all over the recording from their first block on: every page is met
    // here, not on the audio thread.
    ZeroedSamples::touchPages (buffer.get(), (size_t) newLength + guardSamples);

    length = newLength;

    shapesValid = false;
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
    alignas (32) float spreadPlace[maxGrains];

    for (int k = 0; k < maxGrains; ++k)
        spreadPlace[k] = (float) k - half;

   #if ZIRNA_SSE2_LANES
    processBatched (input, grains, spreadPlace, grainSize, spreadScale, dir, detune, feedback, output, numSamples);
   #else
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
   #endif
}

#if ZIRNA_SSE2_LANES
namespace
{
// Four grains per register: the shared four lanes and the grains' own shuffles.
struct GrainSse2Lanes : Sse2Lanes
{
    /** Rows become columns: afterwards c[j] holds element j of each former row, row by row. */
    static void transpose (Float* c) noexcept { _MM_TRANSPOSE4_PS (c[0], c[1], c[2], c[3]); }

    /** y[t] = data[first[lane] + t] lane by lane, for t = 0..3. */
    static void loadTaps (const float* data, const int* first, Float* y) noexcept
    {
        const volatile int* const at = first;
        y[0] = _mm_loadu_ps (data + at[0]);
        y[1] = _mm_loadu_ps (data + at[1]);
        y[2] = _mm_loadu_ps (data + at[2]);
        y[3] = _mm_loadu_ps (data + at[3]);
        _MM_TRANSPOSE4_PS (y[0], y[1], y[2], y[3]);
    }
};

 #if ZIRNA_AVX2_LANES
  #pragma GCC diagnostic push
  #pragma GCC diagnostic ignored "-Wpsabi"
// Eight grains per register, on processors that have AVX2.
struct GrainAvx2Lanes : Avx2Lanes
{
    /** Rows become columns: afterwards c[j] holds element j of each former row, row by row. */
    [[gnu::target ("avx2")]] static void transpose (Float* c) noexcept
    {
        const __m256 t0 = _mm256_unpacklo_ps (c[0], c[1]), t1 = _mm256_unpackhi_ps (c[0], c[1]);
        const __m256 t2 = _mm256_unpacklo_ps (c[2], c[3]), t3 = _mm256_unpackhi_ps (c[2], c[3]);
        const __m256 t4 = _mm256_unpacklo_ps (c[4], c[5]), t5 = _mm256_unpackhi_ps (c[4], c[5]);
        const __m256 t6 = _mm256_unpacklo_ps (c[6], c[7]), t7 = _mm256_unpackhi_ps (c[6], c[7]);
        const __m256 u0 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0)), u1 = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
        const __m256 u2 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0)), u3 = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
        const __m256 u4 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (1, 0, 1, 0)), u5 = _mm256_shuffle_ps (t4, t6, _MM_SHUFFLE (3, 2, 3, 2));
        const __m256 u6 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (1, 0, 1, 0)), u7 = _mm256_shuffle_ps (t5, t7, _MM_SHUFFLE (3, 2, 3, 2));
        c[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
        c[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
        c[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
        c[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
        c[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
        c[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
        c[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
        c[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
    }

    /** y[t] = data[first[lane] + t] lane by lane, for t = 0..3. */
    [[gnu::target ("avx2")]] static void loadTaps (const float* data, const int* first, Float* y) noexcept
    {
        // Read from memory (load ports) rather than taken lane by lane out of a register.
        const volatile int* const at = first;
        __m256 r[4];

        // Grain g's four samples in the low half of row g, grain g + 4's in the high half;
        // one transpose within each half then gives the taps.
        for (int g = 0; g < 4; ++g)
            r[g] = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (data + at[g])), _mm_loadu_ps (data + at[g + 4]), 1);

        const __m256 t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]);
        const __m256 t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
        y[0] = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (1, 0, 1, 0));
        y[1] = _mm256_shuffle_ps (t0, t2, _MM_SHUFFLE (3, 2, 3, 2));
        y[2] = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (1, 0, 1, 0));
        y[3] = _mm256_shuffle_ps (t1, t3, _MM_SHUFFLE (3, 2, 3, 2));
    }
};
 #endif

/** The read position of a grain at phase ph, ph + readOffset wrapped once past the end of the
    recording, and its whole part (the first of the four samples read is the one before it). */
template <typename Lanes>
inline void readPlaceWith (typename Lanes::Float ph, typename Lanes::Float readOffset, typename Lanes::Float length,
                           float* place, int* index) noexcept
{
    auto p = Lanes::add (ph, readOffset);
    p = Lanes::select (Lanes::greater (p, length), Lanes::sub (p, length), p);
    Lanes::store (place, p);
    Lanes::store (index, Lanes::truncate (p));
}

/** Everything one sample's grains read and advance. */
struct GrainBank
{
    float* phase;
    float* place;              // each grain's read position at its phase
    int* index;                // the whole part of it
    const float* grainLength;  // each grain's length at this sample's size
    const float* step;         // each grain's phase step at this sample's spread: (k - half) x spread + dir
    const float* readOffset;
    const float* data;    // the recording, with its guard sample at [0]
    int grains, length, recorded, writeIndex, fadeLength;
    float fadeScale;
};

/** Each grain's length, (1 - size) x minLength + size x maxLength, and its phase step,
    (k - half) x spread + dir, Lanes::width grains at a time with the single-grain arithmetic. */
template <typename Lanes>
inline void grainShapesWith (const float* minLength, const float* maxLength, const float* spreadPlace,
                             float size, float spread, float dir, float* grainLength, float* step) noexcept
{
    const auto oneMinusSize = Lanes::set (1.0f - size);
    const auto sizeLanes = Lanes::set (size);
    const auto spreadLanes = Lanes::set (spread);
    const auto dirLanes = Lanes::set (dir);

    for (int k = 0; k < GranularDelayEngine::maxGrains; k += Lanes::width)
    {
        Lanes::store (grainLength + k, Lanes::add (Lanes::mul (oneMinusSize, Lanes::load (minLength + k)),
                                                   Lanes::mul (sizeLanes, Lanes::load (maxLength + k))));
        Lanes::store (step + k, Lanes::add (Lanes::mul (Lanes::load (spreadPlace + k), spreadLanes), dirLanes));
    }
}

/** The grains of one sample, Lanes::width at a time: every lane gives exactly the results
    of the single-grain arithmetic of the plain version (the #else branch) — the same
    rounded operations, where a selection is reached by fewer comparisons it picks the same
    value — and writes its grain's contribution to `contribution`; the sum is taken
    afterwards, grain by grain in grain order (sumRowsWith). Each grain's read position
    for the next sample is worked out with its new phase (readPlaceWith), so that the
    loads of the next row need wait for nothing. inRange: the grains are known to stay in
    range (grainsInRangeWith), so the checks for reads outside the recording and for
    phases that are not finite numbers, which could never fire, are left out. */
template <typename Lanes, bool inRange>
inline void grainRowWith (const GrainBank& bank, float* contribution) noexcept
{
    using Float = typename Lanes::Float;
    using Int = typename Lanes::Int;
    constexpr int width = Lanes::width;

    const Float zero = Lanes::set (0.0f);
    const Float one = Lanes::set (1.0f);
    const Float oneHalf = Lanes::set (0.5f);
    const Float two = Lanes::set (2.0f);
    // Local copies: the stores below must not make the loop read the bank again.
    float* const phase = bank.phase;
    float* const places = bank.place;
    int* const indices = bank.index;
    const float* const grainLengths = bank.grainLength;
    const float* const steps = bank.step;
    const float* const readOffsets = bank.readOffset;
    const float* const data = bank.data;
    const int bankLength = bank.length;
    const int bankRecorded = bank.recorded;

    const Float length = Lanes::set ((float) bank.length);
    const Float fade = Lanes::set ((float) bank.fadeLength);
    const Float fadeScale = Lanes::set (bank.fadeScale);
    const Float writePos = Lanes::set ((float) bank.writeIndex);
    const Int lengthInt = Lanes::set (bank.length);
    const Int lastIndex = Lanes::set (bank.length - 1);
    const Int recorded = Lanes::set (bank.recorded);
    const Int zeroInt = Lanes::set (0);
    const int grains = bank.grains;

    for (int k = 0; k < grains; k += width)
    {
        const Float ph = Lanes::load (phase + k);
        const Float grainLength = Lanes::load (grainLengths + k);

        // The read position and its whole part were worked out when the phase was.
        const Float p = Lanes::load (places + k);
        const Int j = Lanes::load (indices + k);

        Float d = Lanes::sub (writePos, p);
        d = Lanes::select (Lanes::less (d, zero), Lanes::add (d, length), d);

        // The fade: d x fadeScale where d < fade, (length - d) x fadeScale where d > length - fade,
        // 1 between. Past the middle of the ring length - d is exact (d >= length / 2), so the
        // nearer end is min (d, length - d) and it lies within the fade exactly where one of
        // the two conditions holds.
        const Float nearer = Lanes::min (d, Lanes::sub (length, d));
        const Float w = Lanes::select (Lanes::less (nearer, fade), Lanes::mul (nearer, fadeScale), one);

        const Float u = Lanes::sub (p, Lanes::toFloat (j));

        Float y[4];

        if (! inRange && Lanes::any (Lanes::either (Lanes::less (j, zeroInt), Lanes::greater (j, lengthInt))))
        {
            // A read position outside the recording (only from a size outside 0..1 given to
            // the engine directly): each tap is wrapped once and read on its own, as a
            // single grain reads it.
            const int* const at = indices + k;
            alignas (32) float taps[4][width];

            for (int lane = 0; lane < width; ++lane)
                for (int t = 0; t < 4; ++t)
                {
                    // In 64 bits: a position too far out for an int arrives as INT_MIN.
                    long long index = (long long) at[lane] + t - 1;

                    if (index < 0)
                        index = index + bankLength;
                    else if (index >= bankLength)
                        index = index - bankLength;

                    taps[t][lane] = index >= 0 && index < bankRecorded ? data[index + 1] : 0.0f;
                }

            for (int t = 0; t < 4; ++t)
                y[t] = Lanes::load (taps[t]);
        }
        else
        {
            // Each grain's four neighbouring samples lie side by side (the guard samples
            // continue the ring), so one load per grain and a transpose give the four taps.
            Lanes::loadTaps (data, indices + k, y);
        }

        // Until the whole second has been recorded since the last clear, positions not
        // written since then read as silence.
        if (bankRecorded < bankLength)
        {
            for (int t = 0; t < 4; ++t)
            {
                Int index = Lanes::add (j, Lanes::set (t - 1));
                index = Lanes::select (Lanes::less (index, zeroInt), Lanes::add (index, lengthInt),
                                       Lanes::select (Lanes::greater (index, lastIndex), Lanes::sub (index, lengthInt), index));
                y[t] = Lanes::both (Lanes::mask (Lanes::less (index, recorded)), y[t]);
            }
        }

        const Float ym1 = y[0], y0 = y[1], y1 = y[2], y2 = y[3];
        const Float c3 = Lanes::sub (Lanes::add (Lanes::sub (ym1, Lanes::mul (Lanes::set (2.5f), y0)), Lanes::mul (two, y1)),
                                     Lanes::mul (oneHalf, y2));
        const Float c2 = Lanes::add (Lanes::mul (Lanes::sub (y2, ym1), oneHalf), Lanes::mul (Lanes::sub (y0, y1), Lanes::set (1.5f)));
        const Float c1 = Lanes::mul (Lanes::sub (y1, ym1), oneHalf);
        const Float v = Lanes::add (Lanes::mul (Lanes::add (Lanes::mul (Lanes::add (c3, Lanes::mul (c2, u)), u), c1), u), y0);

        const Float r = Lanes::div (ph, grainLength);
        const Float twoR = Lanes::mul (two, r);
        const Float env = Lanes::select (Lanes::less (r, oneHalf), twoR, Lanes::sub (two, twoR));

        Lanes::store (contribution + k, Lanes::mul (Lanes::mul (v, w), env));

        Float next = Lanes::add (Lanes::load (steps + k), ph);
        const Float wrapDown = Lanes::notLess (next, grainLength);
        const Float wrapUp = Lanes::less (next, zero);
        next = Lanes::select (wrapDown, Lanes::sub (next, grainLength),
                              Lanes::select (wrapUp, Lanes::add (next, grainLength), next));

        // A detune or size that is not a number must never reach the read index.
        if (! inRange)
            next = Lanes::both (Lanes::equal (Lanes::sub (next, next), zero), next);

        // Grains beyond the count keep their phase.
        if (grains - k < width)
            next = Lanes::select (Lanes::mask (Lanes::less (Lanes::laneNumbers(), Lanes::set (grains - k))), next, ph);

        Lanes::store (phase + k, next);
        readPlaceWith<Lanes> (next, Lanes::load (readOffsets + k), length, places + k, indices + k);
    }
}

/** True when each of the first `grains` grains has a length g in (0, length], a phase step
    no longer than g and a phase in [0, g], and the grains that share their groups (whose
    phases stay as they are) a phase in [0, length]; all of them with a read offset in
    [0, length]. Rows with the same lengths and steps then keep it true: a step from [0, g]
    lands in [-g, 2 g], and the one wrap brings it back into [0, g] (exactly, from above).
    So every read position ph + readOffset, wrapped once, lies in [0, length] (the wrap is
    exact too): no read falls outside the recording and no phase becomes infinite or not a
    number, and the rows can leave out both checks (grainRowWith<Lanes, true>). */
template <typename Lanes>
inline bool grainsInRangeWith (const float* phase, const float* grainLength, const float* step,
                               const float* readOffset, float length, int grains) noexcept
{
    const auto zero = Lanes::set (0.0f);
    const auto ringLength = Lanes::set (length);
    auto ok = Lanes::equal (zero, zero);

    for (int k = 0; k < grains; k += Lanes::width)
    {
        const auto g = Lanes::load (grainLength + k);
        const auto st = Lanes::load (step + k);
        const auto ph = Lanes::load (phase + k);
        const auto o = Lanes::load (readOffset + k);
        const auto playing = Lanes::mask (Lanes::less (Lanes::laneNumbers(), Lanes::set (grains - k)));
        const auto lengthOk = Lanes::both (Lanes::greater (g, zero), Lanes::notLess (ringLength, g));
        const auto stepOk = Lanes::both (Lanes::notLess (g, st), Lanes::notLess (g, Lanes::sub (zero, st)));
        const auto phaseOk = Lanes::both (Lanes::notLess (ph, zero), Lanes::notLess (Lanes::select (playing, g, ringLength), ph));
        const auto offsetOk = Lanes::both (Lanes::notLess (o, zero), Lanes::notLess (ringLength, o));
        const auto grainOk = Lanes::select (playing, Lanes::both (lengthOk, stepOk), Lanes::equal (zero, zero));
        ok = Lanes::both (ok, Lanes::both (grainOk, Lanes::both (phaseOk, offsetOk)));
    }

    return Lanes::all (ok);
}

/** out[s] = ((0 + rows[s][0]) + rows[s][1]) + ... + rows[s][grains - 1] for the
    Lanes::width rows of a batch of samples: the samples side by side in the lanes, the
    grains added one after another in grain order, as one sample's sum is taken alone. */
template <typename Lanes>
inline void sumRowsWith (const float (*rows)[GranularDelayEngine::maxGrains], int grains, float* out) noexcept
{
    constexpr int width = Lanes::width;
    auto sum = Lanes::set (0.0f);

    for (int k = 0; k < grains; k += width)
    {
        typename Lanes::Float column[width];

        for (int r = 0; r < width; ++r)
            column[r] = Lanes::load (rows[r] + k);

        Lanes::transpose (column);

        for (int t = 0; t < width && k + t < grains; ++t)
            sum = Lanes::add (sum, column[t]);
    }

    Lanes::store (out, sum);
}

[[gnu::flatten]] void grainRowSse2 (const GrainBank& bank, float* row) noexcept     { grainRowWith<GrainSse2Lanes, false> (bank, row); }
[[gnu::flatten]] void grainRowInRangeSse2 (const GrainBank& bank, float* row) noexcept { grainRowWith<GrainSse2Lanes, true> (bank, row); }
bool grainsInRangeSse2 (const float* phase, const float* grainLength, const float* step, const float* readOffset,
                        float length, int grains) noexcept
{
    return grainsInRangeWith<GrainSse2Lanes> (phase, grainLength, step, readOffset, length, grains);
}
[[gnu::flatten]] void sumRowsSse2 (const float (*rows)[GranularDelayEngine::maxGrains], int grains, float* out) noexcept
{
    sumRowsWith<GrainSse2Lanes> (rows, grains, out);
}
void readPlacesSse2 (const float* phase, const float* readOffset, float length, float* place, int* index) noexcept
{
    for (int k = 0; k < GranularDelayEngine::maxGrains; k += GrainSse2Lanes::width)
        readPlaceWith<GrainSse2Lanes> (GrainSse2Lanes::load (phase + k), GrainSse2Lanes::load (readOffset + k), GrainSse2Lanes::set (length), place + k, index + k);
}
void grainShapesSse2 (const float* minLength, const float* maxLength, const float* spreadPlace,
                      float size, float spread, float dir, float* grainLength, float* step) noexcept
{
    grainShapesWith<GrainSse2Lanes> (minLength, maxLength, spreadPlace, size, spread, dir, grainLength, step);
}

 #if ZIRNA_AVX2_LANES
[[gnu::target ("avx2"), gnu::flatten]] void grainRowAvx2 (const GrainBank& bank, float* row) noexcept
{
    grainRowWith<GrainAvx2Lanes, false> (bank, row);
}
[[gnu::target ("avx2"), gnu::flatten]] void grainRowInRangeAvx2 (const GrainBank& bank, float* row) noexcept
{
    grainRowWith<GrainAvx2Lanes, true> (bank, row);
}
[[gnu::target ("avx2"), gnu::flatten]] bool grainsInRangeAvx2 (const float* phase, const float* grainLength, const float* step,
                                                              const float* readOffset, float length, int grains) noexcept
{
    return grainsInRangeWith<GrainAvx2Lanes> (phase, grainLength, step, readOffset, length, grains);
}
[[gnu::target ("avx2"), gnu::flatten]] void sumRowsAvx2 (const float (*rows)[GranularDelayEngine::maxGrains], int grains, float* out) noexcept
{
    sumRowsWith<GrainAvx2Lanes> (rows, grains, out);
}
[[gnu::target ("avx2"), gnu::flatten]] void readPlacesAvx2 (const float* phase, const float* readOffset, float length,
                                                             float* place, int* index) noexcept
{
    for (int k = 0; k < GranularDelayEngine::maxGrains; k += GrainAvx2Lanes::width)
        readPlaceWith<GrainAvx2Lanes> (GrainAvx2Lanes::load (phase + k), GrainAvx2Lanes::load (readOffset + k), GrainAvx2Lanes::set (length), place + k, index + k);
}
[[gnu::target ("avx2"), gnu::flatten]] void grainShapesAvx2 (const float* minLength, const float* maxLength, const float* spreadPlace,
                                                            float size, float spread, float dir, float* grainLength, float* step) noexcept
{
    grainShapesWith<GrainAvx2Lanes> (minLength, maxLength, spreadPlace, size, spread, dir, grainLength, step);
}
  #pragma GCC diagnostic pop
 #endif
} // namespace

void GranularDelayEngine::processBatched (const float* input, int grains, const float* spreadPlace, const float* grainSize,
                                          float spreadScale, float dir, const float* detune, const float* feedback,
                                          float* output, int numSamples) noexcept
{
   #if ZIRNA_AVX2_LANES
    const bool wide = Avx2Lanes::available;
    const int batch = wide ? GrainAvx2Lanes::width : GrainSse2Lanes::width;
   #else
    [[maybe_unused]] constexpr bool wide = false;
    constexpr int batch = GrainSse2Lanes::width;
   #endif

    // Where each grain reads next: worked out here from the phases, then by each row for the next.
    alignas (32) float readPlace[maxGrains];
    alignas (32) int readIndex[maxGrains];

   #if ZIRNA_AVX2_LANES
    if (wide)
        readPlacesAvx2 (phase, readOffset, (float) length, readPlace, readIndex);
    else
   #endif
        readPlacesSse2 (phase, readOffset, (float) length, readPlace, readIndex);

    // The grains' contributions of a batch of samples, one row per sample.
    alignas (32) float rows[8][maxGrains];
    alignas (32) float sums[8];

    // Whether the grains are known to stay in range (grainsInRangeWith): checked again
    // whenever the lengths or steps change.
    bool inRangeKnown = false, inRange = false;

    for (int first = 0; first < numSamples; first += batch)
    {
        const int count = std::min (batch, numSamples - first);

        for (int s = 0; s < count; ++s)
        {
            const int i = first + s;
            const float in = input[i];

            // Record: the new sample lands on what was recorded one second ago, scaled by the feedback.
            write (writeIndex, feedback[i] * sampleAt (writeIndex) + in);

            if (recorded < length)
                ++recorded;

            if (++writeIndex >= length)
                writeIndex = 0;

            if (grains <= 0)
                continue;

            // Lengths and phase steps depend on the size and the spread alone: worked out
            // again only when one of them differs (bit for bit) from the last sample's.
            const float size = grainSize[i];
            const float spread = spreadScale * detune[i];

            if (! (shapesValid && sameBits (size, shapeSize) && sameBits (spread, shapeSpread)
                   && sameBits (dir, shapeDir) && sameBits (spreadPlace[0], shapePlace)))
            {
               #if ZIRNA_AVX2_LANES
                if (wide)
                    grainShapesAvx2 (minLength, maxLength, spreadPlace, size, spread, dir, shapeLength, shapeStep);
                else
               #endif
                    grainShapesSse2 (minLength, maxLength, spreadPlace, size, spread, dir, shapeLength, shapeStep);

                shapeSize = size;
                shapeSpread = spread;
                shapeDir = dir;
                shapePlace = spreadPlace[0];
                shapesValid = true;
                inRangeKnown = false;
            }

            if (! inRangeKnown)
            {
               #if ZIRNA_AVX2_LANES
                if (wide)
                    inRange = grainsInRangeAvx2 (phase, shapeLength, shapeStep, readOffset, (float) length, grains);
                else
               #endif
                    inRange = grainsInRangeSse2 (phase, shapeLength, shapeStep, readOffset, (float) length, grains);

                inRangeKnown = true;
            }

            const GrainBank bank { phase, readPlace, readIndex, shapeLength, shapeStep, readOffset, buffer.get(),
                                   grains, length, recorded, writeIndex, fadeLength, fadeScale };

           #if ZIRNA_AVX2_LANES
            if (wide)
                (inRange ? grainRowInRangeAvx2 : grainRowAvx2) (bank, rows[s]);
            else
           #endif
                (inRange ? grainRowInRangeSse2 : grainRowSse2) (bank, rows[s]);
        }

        if (grains <= 0)
        {
            // No grain plays: the sum of none.
            for (int s = 0; s < count; ++s)
                output[first + s] = 0.0f;

            continue;
        }

        // Rows past the end of the block are added but never used.
        for (int s = count; s < batch; ++s)
            std::fill (rows[s], rows[s] + maxGrains, 0.0f);

       #if ZIRNA_AVX2_LANES
        if (wide)
            sumRowsAvx2 (rows, grains, sums);
        else
       #endif
            sumRowsSse2 (rows, grains, sums);

        for (int s = 0; s < count; ++s)
            output[first + s] = sums[s];
    }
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
