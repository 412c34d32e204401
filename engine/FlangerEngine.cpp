/*
 * A flanger built on ModulatedDelayPair. process takes a staged path when both sides are present
 * and canRunInStages allows it, writing each sample's left and right result. Otherwise it falls
 * back to the pair's block process with flangerDelay as the delay mapping. For each stage,
 * findReadPlaces first steps both oscillator phases sample by sample. It then turns each side's
 * phases into delay seconds and read places: eight-lane AVX2 and four-lane SSE2 code cover whole
 * groups, and a scalar loop finishes the tail with the same arithmetic.
 */
#include "engine/FlangerEngine.h"

#include "engine/Avx2Lanes.h"

namespace
{
// 0.1 ms to 10.1 ms at full amount.
inline float flangerDelay (float lfo, float amount, float baseDelay) noexcept
{
    // Example at amount 1 with a 0.1 ms base: an oscillator value of -1 gives 0.1 ms, 0 gives 5.1
    // ms, and 1 gives 10.1 ms.
    return ((lfo * 0.005f) + 0.005f) * amount + baseDelay;
}
} // namespace

#if ZIRNA_SSE2_LANES
 #if defined (__GNUC__)
  #pragma GCC diagnostic ignored "-Wpsabi"
 #endif
namespace
{
/** The read places of samples start.. of a stage, L::width at a time, with exactly the
    arithmetic of the one-sample form below; returns where it stopped. */
template <typename L, typename Places>
inline int readPlacesInLanes (Places& places, const ModulatedDelayLine::Cursor& line, const float* amount, const float* baseDelay,
                              float* oscillatorValues, float* delaySeconds, int numSamples, int start) noexcept
{
    using Float = typename L::Float;
    using Int = typename L::Int;

    const Float indexScale = L::set (SineCosineTable::indexScale);
    const Float tableEnd = L::set ((float) SineCosineTable::size);
    const Float zero = L::set (0.0f);
    const Float sweep = L::set (0.005f);

    int j = start;

    // Only whole groups of L::width samples run here; the returned index tells the caller where
    // the tail starts.
    for (; j + L::width <= numSamples; j += L::width)
    {
        // The oscillator (SineLfo, SineCosineTable::sineAtPosition).
        Float x = L::mul (L::timesInDouble (L::load (places.oscillatorPhase + j), 6.283185307179586), indexScale);
        // Any position outside [0, size) becomes 0, and so does a NaN, because both comparisons
        // fail for it. The truncated entry therefore always falls inside the table.
        x = L::both (x, L::both (L::notLess (x, zero), L::less (x, tableEnd)));
        const Int entry = L::truncate (x);
        Float below, above;
        L::loadPairs (SineCosineTable::sine, entry, below, above);
        // Linear interpolation between the two neighbouring table entries.
        const Float lfo = L::add (below, L::mul (L::sub (above, below), L::sub (x, L::toFloat (entry))));

        // The same formula as flangerDelay, lane by lane.
        const Float seconds = L::add (L::mul (L::add (L::mul (lfo, sweep), sweep), L::load (amount + j)), L::load (baseDelay + j));
        L::store (oscillatorValues + j, lfo);
        L::store (delaySeconds + j, seconds);

        // The read place (ModulatedDelayLine::Cursor::stepReading).
        Int previous, index;
        Float fraction;
        // The write positions for samples j onward come from the cursor and feed the read-place
        // search.
        line.template readPlaces<L> (seconds, line.template writePositions<L> (j), previous, index, fraction);
        L::store (places.fraction + j, fraction);
        L::store (places.index + j, index);
        L::store (places.previousIndex + j, previous);
    }

    return j;
}

template <typename Places>
 #if defined (__GNUC__)
[[gnu::flatten]]
 #endif
int readPlacesInFourLanes (Places& places, const ModulatedDelayLine::Cursor& line, const float* amount, const float* baseDelay,
                           float* oscillatorValues, float* delaySeconds, int numSamples, int start) noexcept
{
    // start lets the four-lane pass carry on where the eight-lane pass stopped.
    return readPlacesInLanes<Sse2Lanes> (places, line, amount, baseDelay, oscillatorValues, delaySeconds, numSamples, start);
}

 #if ZIRNA_AVX2_LANES
template <typename Places>
[[gnu::target ("avx2"), gnu::flatten]] int readPlacesInEightLanes (Places& places, const ModulatedDelayLine::Cursor& line,
                                                                  const float* amount, const float* baseDelay,
                                                                  float* oscillatorValues, float* delaySeconds, int numSamples) noexcept
{
    // The eight-lane pass always starts at sample 0.
    return readPlacesInLanes<Avx2Lanes> (places, line, amount, baseDelay, oscillatorValues, delaySeconds, numSamples, 0);
}
 #endif
} // namespace
#endif

void FlangerEngine::process (const float* inputLeft, const float* inputRight,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, const float* stereo,
                             float* outputLeft, float* outputRight, int numSamples) noexcept
{
    // The staged path needs both sides present.
    if (inputRight != nullptr && outputRight != nullptr && canRunInStages())
    {
        processInStages (inputLeft, inputRight, baseDelay, feedback, rate, amount, stereo, numSamples,
                         [outputLeft, outputRight] (int j, float, float, float left, float right) noexcept
                         {
                             // Only the final left and right values are kept; the other three
                             // arguments are ignored.
                             outputLeft[j] = left;
                             outputRight[j] = right;
                         });
        return;
    }

    // The fallback delay mapping uses the same flangerDelay as the staged path.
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
        // Each phase is recorded before it is advanced. The stereo offset changes only the right
        // side's recorded phase, never its running phase.
        placesLeft.oscillatorPhase[j] = phaseLeft;
        placesRight.oscillatorPhase[j] = SineLfo::offsetPhase (phaseRight, stereo[j]);
        phaseLeft = SineLfo::advancedPhase (phaseLeft, rate[j], incrementLeft);
        phaseRight = SineLfo::advancedPhase (phaseRight, rate[j], incrementRight);
    }

    // The advanced phases are stored back so the next stage continues from them.
    lfoLeft.phase = phaseLeft;
    lfoRight.phase = phaseRight;

    // The left side's oscillator values and delay seconds are computed but discarded.
    float unusedValues[stageSamples], unusedSeconds[stageSamples];
    findReadPlacesOfOneSide (placesLeft, left, amount, baseDelay, unusedValues, unusedSeconds, n);
    // The right side's oscillator values and delay seconds land in the pair's lfoOutput and
    // delayTimes at this stage's offset.
    findReadPlacesOfOneSide (placesRight, right, amount, baseDelay, lfoOutput + start, delayTimes + start, n);
}

void FlangerEngine::findReadPlacesOfOneSide (ReadPlaces& places, const ModulatedDelayLine::Cursor& line,
                                             const float* amount, const float* baseDelay,
                                             float* oscillatorValues, float* delaySeconds, int numSamples) noexcept
{
    int j = 0;

   #if ZIRNA_SSE2_LANES
   #if ZIRNA_AVX2_LANES
    // The eight-lane pass runs only when the processor reports AVX2. The four-lane pass then
    // covers what remains, and the scalar loop below finishes any tail.
    if (Avx2Lanes::available)
        j = readPlacesInEightLanes (places, line, amount, baseDelay, oscillatorValues, delaySeconds, numSamples);
   #endif
    j = readPlacesInFourLanes (places, line, amount, baseDelay, oscillatorValues, delaySeconds, numSamples, j);
   #endif

    for (; j < numSamples; ++j)
    {
        const float lfo = SineLfo::valueAt (places.oscillatorPhase[j]);
        const float seconds = flangerDelay (lfo, amount[j], baseDelay[j]);
        oscillatorValues[j] = lfo;
        delaySeconds[j] = seconds;

        // The index wraps only once, which holds while j stays below line.size. Example: a write
        // index of size − 2 plus j = 3 wraps to 1.
        auto writeIndex = line.writeIndex + j;
        if (writeIndex >= line.size)
            writeIndex -= line.size;
        const auto place = line.readPlace (seconds, writeIndex);
        places.fraction[j] = place.fraction;
        places.index[j] = place.index;
        places.previousIndex[j] = place.previous;
    }
}
