/*
 * Runs the flanger one of two ways. If both channels are given and the lines allow it, the block
 * goes through the staged two-channel form; otherwise it goes through ModulatedDelayPair's
 * one-sample form, with flangerDelay as the delay rule. In the staged form, findReadPlaces first
 * steps both oscillators' phases over the stage and stores them. It then turns those phases into
 * delay times and interpolation read places, several samples at a time where SSE2, AVX2 or AVX-512
 * lanes are built in and reported available, and does the rest with findReadPlace. The phases live
 * in lfoLeft and lfoRight and are written back after each stage, so stages must run in order.
 */
#include "engine/effects/FlangerEngine.h"

#include "engine/simd/Avx512Lanes.h"
#include "engine/blocks/StateVariableFilter.h"

namespace
{
// 0.1 ms to 10.1 ms at full amount.
inline float flangerDelay (float lfo, float amount, float baseDelay) noexcept
{
    // The oscillator's -1..1 maps to a sweep of 0..0.01 s, which is scaled by amount and then
    // offset by baseDelay. For example, lfo 0.5, amount 0.5 and baseDelay 0.0001 give (0.0025 +
    // 0.005) * 0.5 + 0.0001 = 0.00385 s.
    return ((lfo * 0.005f) + 0.005f) * amount + baseDelay;
}
} // namespace

#if ZIRNA_SSE2_LANES
 #if defined (__GNUC__)
  #pragma GCC diagnostic ignored "-Wpsabi"
 #endif
namespace
{
/** What a stage's read places are worked out from and written to (see findReadPlaces). */
template <typename Places>
struct StagePlaces
{
    Places& left;
    Places& right;
    const ModulatedDelayLine::Cursor& lineLeft;
    const ModulatedDelayLine::Cursor& lineRight;
    const float* amount;
    const float* baseDelay;
    float* oscillatorValues;   // the right side's
    float* delaySeconds;       // the right side's
    // The stage length n; the lane loops stop at the last full group that fits below it.
    int numSamples;
};

/** The read places of both sides for samples start.. of a stage, L::width at a time, with
    exactly the arithmetic of the one-sample form below; returns where it stopped. */
template <typename L, typename Places>
inline int readPlacesInLanes (const StagePlaces<Places>& stage, int start) noexcept
{
    using Float = typename L::Float;
    using Int = typename L::Int;

    const Float indexScale = L::set (SineCosineTable::indexScale);
    const Float tableEnd = L::set ((float) SineCosineTable::size);
    const Float zero = L::set (0.0f);
    // The 0.005 s half-sweep from flangerDelay, used both as the multiplier and as the offset.
    const Float sweep = L::set (0.005f);

    // The oscillator (SineLfo, SineCosineTable::sineAtPosition) at the phases p[0 .. width - 1].
    const auto oscillator = [&] (const float* p) noexcept
    {
        // The phase in cycles becomes radians in double precision, as in the one-sample form, and
        // is then scaled to a table position.
        Float x = L::mul (L::timesInDouble (L::load (p), 6.283185307179586), indexScale);
        // Lanes whose position is negative, at or past the table end, or not a number are masked
        // to zero, which keeps entry within the table.
        x = L::both (x, L::both (L::notLess (x, zero), L::less (x, tableEnd)));
        const Int entry = L::truncate (x);
        Float below, above;
        // Loads sine[entry] and sine[entry + 1]. The table has size + 1 entries, so the last entry
        // still has a neighbour.
        L::loadPairs (SineCosineTable::sine, SineCosineTable::size + 1, entry, below, above);
        return L::add (below, L::mul (L::sub (above, below), L::sub (x, L::toFloat (entry))));
    };

    // The read place (ModulatedDelayLine::Cursor::stepReading).
    const auto findPlaces = [] (Places& places, const ModulatedDelayLine::Cursor& line, Float seconds, int j) noexcept
    {
        Int previous, index;
        Float fraction;
        line.template readPlaces<L> (seconds, line.template writePositions<L> (j), previous, index, fraction);
        L::store (places.fraction + j, fraction);
        L::store (places.index + j, index);
        L::store (places.previousIndex + j, previous);
    };

    Places& placesLeft = stage.left;
    Places& placesRight = stage.right;
    const float* const amount = stage.amount;
    const float* const baseDelay = stage.baseDelay;
    float* const oscillatorValues = stage.oscillatorValues;
    float* const delaySeconds = stage.delaySeconds;

    // Copies the optimiser knows no store below can reach, so their fields stay in registers.
    const ModulatedDelayLine::Cursor lineLeft = stage.lineLeft, lineRight = stage.lineRight;
    int j = start;

    // Handles only full groups of L::width. With width 8, start 0 and 20 samples, it covers
    // samples 0..15 and returns 16 for the next, narrower form.
    for (; j + L::width <= stage.numSamples; j += L::width)
    {
        const Float amountNow = L::load (amount + j);
        const Float baseDelayNow = L::load (baseDelay + j);
        const Float lfoLeft = oscillator (placesLeft.oscillatorPhase + j);
        const Float lfoRight = oscillator (placesRight.oscillatorPhase + j);
        // Does the same sums as flangerDelay, in the same order, so each lane matches the
        // one-sample result bit for bit.
        const Float secondsLeft = L::add (L::mul (L::add (L::mul (lfoLeft, sweep), sweep), amountNow), baseDelayNow);
        const Float secondsRight = L::add (L::mul (L::add (L::mul (lfoRight, sweep), sweep), amountNow), baseDelayNow);
        // Only the right side's oscillator value and delay time are kept; they fill the scratch
        // arrays.
        L::store (oscillatorValues + j, lfoRight);
        L::store (delaySeconds + j, secondsRight);

        findPlaces (placesLeft, lineLeft, secondsLeft, j);
        findPlaces (placesRight, lineRight, secondsRight, j);
    }

    return j;
}

template <typename Places>
 #if defined (__GNUC__)
[[gnu::flatten]]
 #endif
int readPlacesInFourLanes (const StagePlaces<Places>& stage, int start) noexcept
{
    return readPlacesInLanes<Sse2Lanes> (stage, start);
}

 #if ZIRNA_AVX2_LANES
template <typename Places>
[[gnu::target ("avx2"), gnu::flatten]] int readPlacesInEightLanes (const StagePlaces<Places>& stage, int start) noexcept
{
    return readPlacesInLanes<Avx2Lanes> (stage, start);
}
 #endif

 #if ZIRNA_AVX512_LANES
template <typename Places>
[[gnu::target ("avx512f,avx512dq"), gnu::flatten]] int readPlacesInSixteenLanes (const StagePlaces<Places>& stage, int start) noexcept
{
    return readPlacesInLanes<Avx512Lanes> (stage, start);
}
 #endif
} // namespace
#endif

void FlangerEngine::process (const float* inputLeft, const float* inputRight,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, const float* stereo,
                             float* outputLeft, float* outputRight, int numSamples) noexcept
{
    // The staged form needs both channels, so a mono call or unsettled lines fall through to the
    // one-sample form.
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

    if (StateVariableFilter::sameBits (phaseLeft, phaseRight) && StateVariableFilter::sameBits (incrementLeft, incrementRight))
    {
        // Oscillators in step (the usual case: they start together and take the same rates)
        // stay in step: one recurrence serves both.
        for (int j = 0; j < n; ++j)
        {
            // The phase is stored before it is stepped, so entry j holds the phase used for sample
            // j.
            placesLeft.oscillatorPhase[j] = phaseLeft;
            phaseLeft = SineLfo::advancedPhase (phaseLeft, rate[j], incrementLeft);
        }

        // Both sides were bit-identical, so the right oscillator ends the stage exactly where the
        // left one does.
        phaseRight = phaseLeft;
        int j = 0;

       #if ZIRNA_SSE2_LANES
        // The right side's offsets (SineLfo::offsetPhase), four at a time, out of the recurrence.
        using L = Sse2Lanes;
        const L::Float one = L::set (1.0f);

        for (; j + L::width <= n; j += L::width)
        {
            const L::Float c = L::add (L::load (placesLeft.oscillatorPhase + j), L::load (stereo + j));
            // If the phase is below 1 and stereo is at most 0.5, the sum stays below 1.5 and one
            // subtraction wraps it. For example, 0.8 + 0.3 = 1.1 becomes 0.1.
            L::store (placesRight.oscillatorPhase + j, L::select (L::notLess (c, one), L::sub (c, one), c));
        }
       #endif

        // Covers the tail of fewer than four samples, or every sample when SSE2 lanes are not
        // built in.
        for (; j < n; ++j)
            placesRight.oscillatorPhase[j] = SineLfo::offsetPhase (placesLeft.oscillatorPhase[j], stereo[j]);
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            placesLeft.oscillatorPhase[j] = phaseLeft;
            placesRight.oscillatorPhase[j] = SineLfo::offsetPhase (phaseRight, stereo[j]);
            phaseLeft = SineLfo::advancedPhase (phaseLeft, rate[j], incrementLeft);
            phaseRight = SineLfo::advancedPhase (phaseRight, rate[j], incrementRight);
        }
    }

    // Written back so that the next stage or block continues the oscillators from here.
    lfoLeft.phase = phaseLeft;
    lfoRight.phase = phaseRight;

    // The right side's oscillator values and delay times go to the scratch arrays.
    float* const oscillatorValues = lfoOutput + start;
    float* const delaySeconds = delayTimes + start;
    int j = 0;

   #if ZIRNA_SSE2_LANES
    const StagePlaces<ReadPlaces> stage { placesLeft, placesRight, left, right, amount, baseDelay, oscillatorValues, delaySeconds, n };
   #if ZIRNA_AVX512_LANES
    // Each form starts where the previous one stopped. With AVX-512 and n = 23, sixteen lanes
    // cover 0..15, eight lanes cover none, four lanes cover 16..19, and the loop below covers
    // 20..22.
    if (Avx512Lanes::available)
        j = readPlacesInSixteenLanes (stage, j);
   #endif
   #if ZIRNA_AVX2_LANES
    if (Avx2Lanes::available)
        j = readPlacesInEightLanes (stage, j);
   #endif
    j = readPlacesInFourLanes (stage, j);
   #endif

    // Finishes any samples the lane forms left, and does the whole stage when no lanes are built
    // in.
    for (; j < n; ++j)
    {
        // The left side's oscillator value is dropped; only the right side's goes to the scratch
        // arrays.
        findReadPlace (placesLeft, left, amount[j], baseDelay[j], j);
        const float lfo = findReadPlace (placesRight, right, amount[j], baseDelay[j], j);
        oscillatorValues[j] = lfo;
        delaySeconds[j] = flangerDelay (lfo, amount[j], baseDelay[j]);
    }
}

float FlangerEngine::findReadPlace (ReadPlaces& places, const ModulatedDelayLine::Cursor& line,
                                    float amount, float baseDelay, int j) noexcept
{
    const float lfo = SineLfo::valueAt (places.oscillatorPhase[j]);
    const float seconds = flangerDelay (lfo, amount, baseDelay);

    // writeIndex is below size and j is below stageSamples, which canRunInStages keeps at most
    // size, so one subtraction is enough to wrap the sum.
    auto writeIndex = line.writeIndex + j;
    if (writeIndex >= line.size)
        writeIndex -= line.size;
    // Gives the pair of samples to interpolate and the later one's weight; the line loop in
    // processInStages reads them back per sample.
    const auto place = line.readPlace (seconds, writeIndex);
    places.fraction[j] = place.fraction;
    places.index[j] = place.index;
    places.previousIndex[j] = place.previous;
    return lfo;
}
