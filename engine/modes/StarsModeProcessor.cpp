/*
 * Runs the delay mode in place on one or two channels, in slices of at most sliceSize samples.
 * Each slice first fills the per-sample grain size and right delay time from their smoothers and
 * keeps a dry copy. Mode 0 then runs the tape chain: tape high-pass and low-pass, the two delay
 * lines, a 12 dB wet cut and the saturators. Mode 1 runs the two granular engines with the same
 * cut. Either way the result passes the delay filters and the dry/wet mixer against the dry copy.
 * The time setters share delayTime, stereoOffset and tapeTimeBuffer, and useTapeTime keeps the
 * right line's target equal to the time in use plus the offset.
 */
#include "engine/modes/StarsModeProcessor.h"

#include "engine/blocks/FilterThenMix.h"
#include "engine/simd/WideRegisters.h"

#include <cmath>

namespace
{
    // Note values as multiples of one beat: numerator and denominator.
    struct NoteFraction
    {
        // A note lasts numerator * beat / denominator seconds; 1/16 at 120 bpm is 1 * 0.5 / 4 =
        // 0.125 s.
        double numerator, denominator;
    };

    // Index 0 is 1/64T and 18 is 1 Bar, so numNotes must stay equal to the number of entries;
    // dotted values are 3/2 and triplets 2/3 of the straight note, e.g. 1/64D = 3/32 = 1.5 * 1/16.
    constexpr NoteFraction noteFractions[StarsModeProcessor::numNotes] = {
        { 1, 24 }, { 1, 16 }, { 3, 32 },   // 1/64T, 1/64, 1/64D
        { 1, 12 }, { 1, 8 },  { 3, 16 },   // 1/32T, 1/32, 1/32D
        { 1, 6 },  { 1, 4 },  { 3, 8 },    // 1/16T, 1/16, 1/16D
        { 1, 3 },  { 1, 2 },  { 3, 4 },    // 1/8T, 1/8, 1/8D
        { 2, 3 },  { 1, 1 },  { 3, 2 },    // 1/4T, 1/4, 1/4D
        { 4, 3 },  { 2, 1 },  { 3, 1 },    // 1/2T, 1/2, 1/2D
        { 4, 1 }                           // 1 Bar
    };

    // Limits of the delay time in use, applied by useTapeTime to both free and synced times.
    constexpr float minTapeSeconds = 0.001f;
    constexpr float maxTapeSeconds = 16.0f;

#if ZIRNA_SVF_SSE2
    // The blend of the filtered delay with the dry input.
    struct DelayBlend
    {
        const float* dryLeft;
        const float* dryRight;
        float dryShare, wetShare;

        // For wet sample y of channel c at index i, returns dryShare * dry + wetShare * y; with
        // the mix at 0.25 that is 0.75 of the dry sample plus 0.25 of the filtered delay.
        float operator() (int c, int i, float y) const noexcept
        {
            return dryShare * (c == 0 ? dryLeft : dryRight)[i] + wetShare * y;
        }
    };

    using DelayFilters = StateVariableFilter::PairInLanes<DelayBlend>;

    // The saturated samples go back into the channels and on into the filters after the
    // engine and their blend (a copy of the filters' lanes, local to the saturator's loop).
    struct SaturatedIntoFilters
    {
        float* left;
        float* right;
        DelayFilters filters;

        // The filter lanes were built on these same channel arrays, so each saturated sample is
        // written there before push(i) takes index i in.
        void operator() (int i, float yLeft, float yRight) noexcept
        {
            left[i] = yLeft;
            right[i] = yRight;
            filters.push (i);
        }
    };

    // The same, with each blended sample then passed on to the chain's output stage: sample
    // i - 1 is blended once sample i has entered the filters.
    struct SaturatedIntoFiltersAndOutput
    {
        float* left;
        float* right;
        DelayFilters filters;
        FusedOutputStage::Lanes output;
        // Index of the next sample to hand to the output stage, starting from the stage's own
        // next().
        int next;

        void operator() (int i, float yLeft, float yRight) noexcept
        {
            left[i] = yLeft;
            right[i] = yRight;
            filters.push (i);

            // The first call only feeds the filters; after that each call hands on the index one
            // behind, so after n calls n - 1 samples are out and the caller pushes the last one.
            if (i > 0)
                output.push (next++);
        }
    };
#endif
}

// wetCut is -12 dB, a gain of about 0.251; every default below goes through the setters so the
// time ramp, the right time target, the ping-pong flag and the grain size target agree with it.
StarsModeProcessor::StarsModeProcessor()
    : wetCut (juce::Decibels::decibelsToGain (-12.0f))
{
    // The left and right granular engines get distinct seeds.
    granularEngines[0].setSeed (1);
    granularEngines[1].setSeed (2);

    // Starts the engines, tape filters and saturators from silence even before prepare.
    fadeOutFinished();
    mixProcessor.mix.setTargetValue (0.0f);

    // sync is cleared before the time is set, so setTapeDelayTime applies 0.3 s at once: the time
    // ramp holds 0.3 and the right line's target becomes 0 + 0.3 s.
    sync = false;
    setTapeDelayTime (0.3f);
    setTapeDelayStereoOffset (0.0f);
    // 150 ms gives a grain size target of (150 - 50) / 200 = 0.5.
    setGrainSize (150.0f);
    grainCount = 30.0f;
    reverse = false;
}

StarsModeProcessor::~StarsModeProcessor() = default;

void StarsModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec);

    // Each array holds the left and right filter; all four sets are prepared alike.
    for (auto* filters : { tapeLowPassFilters, tapeHighPassFilters, delayLowPassFilters, delayHighPassFilters })
        for (int c = 0; c < 2; ++c)
            filters[c].prepare (spec.sampleRate);

    for (auto& saturator : saturators)
        saturator.prepare (spec.sampleRate);

    tapeEngine.prepare (spec.sampleRate);

    for (auto& engine : granularEngines)
        engine.prepare ((float) spec.sampleRate);

    mixProcessor.prepare (spec);

    // Resetting a JUCE SmoothedValue for a new rate also drops any glide in progress, so both
    // smoothers start at their targets.
    grainSizeSmoother.reset (spec.sampleRate, (double) 0.01f);
    rightTimeSmoother.reset (spec.sampleRate, (double) 0.01f);
}

// Only the saturators are cleared; the tape and granular engines keep their contents
// (fadeOutFinished clears those).
void StarsModeProcessor::reset()
{
    for (auto& saturator : saturators)
        saturator.reset();
}

void StarsModeProcessor::setBpm (double newBpm)
{
    if (! std::isfinite (newBpm))
        return;

    // The tempo before the call is kept so that a call leaving bpm as it was does not refill the
    // time ramp; a changed tempo re-applies noteIndex, e.g. 1/8 goes from 0.25 s at 120 bpm to 0.5
    // s at 60 bpm.
    const auto previous = bpm;
    juce::ZEKProcessorBase::setBpm (newBpm);

    // A synced delay follows the tempo.
    if (sync && bpm != previous)
        setTapeDelayNote (noteIndex);
}

void StarsModeProcessor::fadeOutFinished()
{
    // The delay filters after the engines, the mixer and the smoothers keep their state here.
    tapeEngine.clear();

    for (auto* filters : { tapeLowPassFilters, tapeHighPassFilters })
        for (int c = 0; c < 2; ++c)
            filters[c].reset();

    for (auto& saturator : saturators)
        saturator.reset();

    for (auto& engine : granularEngines)
        engine.clear();
}

//==============================================================================
double StarsModeProcessor::noteSeconds (int index, double tempo) noexcept
{
    // An index outside 0..numNotes - 1 gives 0 s, which useTapeTime raises to the 1 ms minimum.
    if (index < 0 || index >= numNotes)
        return 0.0;

    // With a tempo of 0, beat is infinite and so is every note's length.
    const double beat = 60.0 / tempo;
    const auto& note = noteFractions[index];
    return note.numerator * beat / note.denominator;
}

void StarsModeProcessor::setTapeDelayTime (float seconds)
{
    if (! std::isfinite (seconds))
        return;

    // Stored before the sync check; when applied, useTapeTime overwrites it with the limited
    // value.
    delayTime = seconds;

    // While synced, the free time waits until sync is turned off.
    if (sync)
        return;

    useTapeTime (seconds);
}

void StarsModeProcessor::setTapeDelayNote (int index)
{
    // The note is stored even with sync off, so setBpm can re-apply it while sync is on.
    noteIndex = index;

    if (! sync)
        return;

    const auto seconds = (float) noteSeconds (index, bpm);

    // Only NaN is dropped: an infinite length goes on and is limited to 16 s, a negative one to 1
    // ms.
    if (std::isnan (seconds))
        return;

    useTapeTime (seconds);
}

void StarsModeProcessor::useTapeTime (float seconds)
{
    // e.g. 0.0005 s becomes 0.001 s and 20 s becomes 16 s.
    const auto t = juce::jlimit (minTapeSeconds, maxTapeSeconds, seconds);
    tapeTimeBuffer.fill (t);
    delayTime = t;
    // Re-applied so that the right line's target follows the new time: with time 0.25 s and offset
    // 0.05 s it becomes 0.3 s.
    setTapeDelayStereoOffset (stereoOffset);
}

void StarsModeProcessor::setTapeDelayStereoOffset (float seconds)
{
    if (! std::isfinite (seconds))
        return;

    stereoOffset = seconds;

    // The offset lengthens the right line beyond the time in use (synced or free).
    rightTimeSmoother.setTargetValue (seconds + tapeTimeBuffer.getValue());
    // Ping-pong is chosen by an exact float comparison: only 0.03f itself selects 1, any other
    // offset 0.
    pingPongMode = seconds == 0.03f ? 1 : 0;
}

void StarsModeProcessor::setGrainSize (float milliseconds)
{
    if (! std::isfinite (milliseconds))
        return;

    // Maps 50..250 ms linearly to 0..1 (50 → 0, 150 → 0.5, 250 → 1); values outside are not
    // limited here.
    grainSizeSmoother.setTargetValue ((milliseconds - 50.0f) / 200.0f);
}

//==============================================================================
void StarsModeProcessor::processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                                       int, int numOutputChannels)
{
    // The input channel count is not used: the mode processes as many channels as there are
    // outputs, at most two.
    const int numChannels = juce::jmin (numOutputChannels, 2);

    if (numChannels <= 0 || numSamples <= 0)
        return;

    // The mode works in place; a caller that hands over separate arrays gets its
    // input copied into the outputs first.
    for (int c = 0; c < numChannels; ++c)
        if (inputs[c] != outputs[c])
            juce::FloatVectorOperations::copy (outputs[c], inputs[c], numSamples);

    // Limited to -1..maxGrains and truncated toward zero, e.g. 30.7 gives 30; a non-finite
    // grainCount keeps the last value.
    if (std::isfinite (grainCount))
        grainsInUse = (int) juce::jlimit (-1.0f, (float) GranularDelayEngine::maxGrains, grainCount);

    // e.g. 40000 samples run as slices of 16384, 16384 and 7232; a one-channel block passes
    // nullptr as the right channel.
    for (int offset = 0; offset < numSamples; offset += sliceSize)
    {
        float* slice[2] = { outputs[0] + offset, numChannels > 1 ? outputs[1] + offset : nullptr };
        processSlice (slice, juce::jmin (sliceSize, numSamples - offset), numChannels);
    }
}

void StarsModeProcessor::processSlice (float* const* channels, int n, int numChannels) noexcept
{
    // The smoothers advance by n samples per slice, so their 10 ms glides keep their length
    // however the block is sliced.
    fillFromRamp (grainSizeSmoother, grainSizeBuffer.data(), n);
    fillFromRamp (rightTimeSmoother, tapeTimeRightBuffer.data(), n);

    // The dry copy is taken before any engine overwrites the channels; the final mix blends
    // against it.
    float* dry[2] = { dryScratch[0], dryScratch[1] };

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::copy (dry[c], channels[c], n);

    float* const right = numChannels > 1 ? channels[1] : nullptr;

    if (mode == 0)
    {
        StateVariableFilter* highPass[2] = { &tapeHighPassFilters[0], &tapeHighPassFilters[1] };
        StateVariableFilter* lowPass[2] = { &tapeLowPassFilters[0], &tapeLowPassFilters[1] };

        if (numChannels == 2)
        {
            // The delay lines run in the filters' pass, sample by sample, once both channels'
            // filtered samples are there: their work hides in the time the filters' recursion takes. The wet cut follows.
            const float* const timeLeft = tapeTimeBuffer.data (n);
            const float* const timeRight = tapeTimeRightBuffer.data();
            const float* const feedback = tapeFeedbackBuffer.data (n);
            const float* const damping = tapeDampingBuffer.data (n);
            float* const left = channels[0];
            const int pingPong = pingPongMode;
            const float cut = wetCut;
            // Holds channel 0's filtered sample until channel 1's sample of the same index
            // arrives, so the code needs the callback for channel 0 of sample i to come before the
            // one for channel 1.
            float filteredLeft = 0.0f;

            StateVariableFilter::highThenLowPass (channels, numChannels, n,
                                                  highPass, tapeHighPassCutoffBuffer.getValue(), tapeHighPassResonanceBuffer.getValue(),
                                                  lowPass, tapeLowPassCutoffBuffer.getValue(), tapeLowPassResonanceBuffer.getValue(),
                                                  [&] (int c, int i, float y) noexcept
                                                  {
                                                      if (c == 0)
                                                      {
                                                          filteredLeft = y;
                                                          return y;
                                                      }

                                                      float outLeft, outRight;
                                                      // Both lines step together, each with its own time;
                                                      // the left result is written straight into the
                                                      // channel and the right one is returned as the right
                                                      // channel's value, both after the 12 dB cut.
                                                      tapeEngine.stepPair (filteredLeft, y, pingPong, timeLeft[i], timeRight[i],
                                                                           feedback[i], damping[i], outLeft, outRight);
                                                      left[i] = outLeft * cut;
                                                      return outRight * cut;
                                                  });

           #if ZIRNA_SVF_SSE2
            // Taken only while the mixer is not gliding, since the fused blend uses one fixed mix
            // value for the whole slice.
            if (mixProcessor.isSteady())
            {
                // The filters after the engine and the blend take each saturated sample as it
                // is made: their recursion runs in the time the saturator's cascades take.
                const float m = mixProcessor.mix.getTargetValue();
                // Local copies of the delay filters run inside the saturator's loop and are
                // written back after it.
                StateVariableFilter high[2] = { delayHighPassFilters[0], delayHighPassFilters[1] };
                StateVariableFilter low[2] = { delayLowPassFilters[0], delayLowPassFilters[1] };
                const DelayFilters filters (channels[0], channels[1],
                                            high, delayHighPassCutoffBuffer.getValue(), delayHighPassResonanceBuffer.getValue(),
                                            low, delayLowPassCutoffBuffer.getValue(), delayLowPassResonanceBuffer.getValue(),
                                            DelayBlend { dry[0], dry[1], 1.0f - m, m });
                const float* const drive = driveBuffer.data (n);
                TapeSaturator& saturatorLeft = saturators[0];
                TapeSaturator& saturatorRight = saturators[1];
                float* const rightChannel = channels[1];

                if (outputStage != nullptr && outputStage->isOpen())
                {
                    // These samples are final: the chain's output stage takes each one as it is blended.
                    const SaturatedIntoFiltersAndOutput start { left, rightChannel, filters, outputStage->current(), outputStage->next() };
                    auto done = WideRegisters::run ([&]
                    {
                        // The saturator calls the functor once per sample and returns it with its
                        // final state as done.
                        return TapeSaturator::processPairWith (saturatorLeft, saturatorRight, left, rightChannel, drive, n, start);
                    });
                    // end(n) completes the filters' pass over the slice; the last blended sample
                    // is then pushed, since the loop hands each sample on one call late, and the
                    // output stage carries on from done.next.
                    done.filters.end (n);
                    done.output.push (done.next++);
                    outputStage->carryOn (done.output, done.next);
                }
                else
                {
                    const SaturatedIntoFilters start { left, rightChannel, filters };
                    auto done = WideRegisters::run ([&]
                    {
                        return TapeSaturator::processPairWith (saturatorLeft, saturatorRight, left, rightChannel, drive, n, start);
                    });
                    done.filters.end (n);
                }

                // Stores the advanced filter states so the next slice continues from them.
                for (int c = 0; c < 2; ++c)
                {
                    delayHighPassFilters[c] = high[c];
                    delayLowPassFilters[c] = low[c];
                }

                // The delay filters and the blend have already run, so the shared pass at the end
                // is skipped.
                return;
            }
           #endif

            // Without the fused path the saturators work in place on both channels, and the delay
            // filters and mix follow at the end.
            TapeSaturator::processPair (saturators[0], saturators[1], channels[0], channels[1], driveBuffer.data (n),
                                        channels[0], channels[1], n);
        }
        else
        {
            StateVariableFilter::highThenLowPass (channels, numChannels, n,
                                                  highPass, tapeHighPassCutoffBuffer.getValue(), tapeHighPassResonanceBuffer.getValue(),
                                                  lowPass, tapeLowPassCutoffBuffer.getValue(), tapeLowPassResonanceBuffer.getValue());

            // Tape filters first, then the delay lines in place on the filtered channels, the same
            // order as the stereo path.
            tapeEngine.process (channels[0], right, pingPongMode,
                                tapeTimeBuffer.data (n), tapeTimeRightBuffer.data(),
                                tapeFeedbackBuffer.data (n), tapeDampingBuffer.data (n),
                                channels[0], right, n);

            for (int c = 0; c < numChannels; ++c)
            {
                juce::FloatVectorOperations::multiply (channels[c], wetCut, n);
                // The saturator writes into engineScratch, and the result is copied back into the
                // channel.
                saturators[c].process (channels[c], driveBuffer.data (n), engineScratch[c], n);
                juce::FloatVectorOperations::copy (channels[c], engineScratch[c], n);
            }
        }
    }
    else if (mode == 1)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            // Silent unless the engine writes it (it does not before prepare).
            juce::FloatVectorOperations::clear (engineScratch[c], n);
            // Each engine reads its channel and writes only engineScratch, so the input stays
            // intact until the next loop replaces it.
            granularEngines[c].process (channels[c], grainsInUse, grainSizeBuffer.data(), reverse,
                                        grainDetuneBuffer.data (n), grainFeedbackBuffer.data (n), engineScratch[c], n);
        }

        // Replaces each channel with the grain output cut by 12 dB; the dry input survives only in
        // dryScratch.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply (channels[c], engineScratch[c], wetCut, n);
    }

    StateVariableFilter* highPass[2] = { &delayHighPassFilters[0], &delayHighPassFilters[1] };
    StateVariableFilter* lowPass[2] = { &delayLowPassFilters[0], &delayLowPassFilters[1] };

    // Reached by mode 0 without the fused path, by mode 1 and by any other mode, where the block
    // reaches the filters and the mix with no engine applied.
    FilterThenMix::process (channels, dry, numChannels, n,
                            highPass, delayHighPassCutoffBuffer.getValue(), delayHighPassResonanceBuffer.getValue(),
                            lowPass, delayLowPassCutoffBuffer.getValue(), delayLowPassResonanceBuffer.getValue(),
                            mixProcessor);
}
