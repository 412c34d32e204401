/*
 * Runs the effect chain in place on up to two channels: input gain, an optional filter stage, the
 * four modes in the order zirna, alien, stars, moon, the filter stage when set to post, then
 * dry/wet mix and output gain. It also records the peak of channel 0 before and after the chain.
 * processBlock copies separate inputs into the outputs and cuts each block into slices no longer
 * than dryBuffer, which prepare() sizes from the largest block. The magnitude and amount setters
 * share magnitudeFactor and the stored percentages, so a magnitude change recomputes every depth
 * and mix target. processSlice chooses between a fused output, a single filter-mix-gain pass and
 * stage-by-stage processing.
 */
#include "engine/processor/ZirnaProcessor.h"

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

namespace
{
// Returns the largest absolute sample value, or 0 for an empty block or a non-positive count.
float peakOf (const float* samples, int numSamples) noexcept
{
    float peak = 0.0f;
    int i = 0;

   #if defined (__SSE2__) || defined (_M_X64)
    // Four running maxima: max is exact and order-free on magnitudes (all >= +0), and
    // maxps keeps its second operand where the first is not a number, as jmax keeps the peak.
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    // The lanes start at +0, so a block shorter than four samples leaves them at 0.
    __m128 lanes = _mm_setzero_ps();

    // This loop takes groups of four; the scalar loop below handles the last zero to three
    // samples.
    for (; i + 4 <= numSamples; i += 4)
        lanes = _mm_max_ps (_mm_and_ps (_mm_loadu_ps (samples + i), magnitude), lanes);

    // _mm_store_ps needs a 16-byte-aligned address.
    alignas (16) float lane[4];
    _mm_store_ps (lane, lanes);

    for (float v : lane)
        peak = juce::jmax (peak, v);
   #endif

    // Handles the leftover samples, or every sample when SSE2 is not available.
    for (; i < numSamples; ++i)
        peak = juce::jmax (peak, std::abs (samples[i]));

    return peak;
}

// dry[c][i] = channels[c][i], then channels[c][i] *= factor, for numChannels channels.
void keepDryAndScale (float* const* channels, float* const* dry, int numSamples, int numChannels, float factor) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        int i = 0;

       #if defined (__SSE2__) || defined (_M_X64)
        // The factor is broadcast to all four lanes once per channel.
        const __m128 gain = _mm_set1_ps (factor);

        for (; i + 4 <= numSamples; i += 4)
        {
            // Each group is loaded once, stored unscaled into dry and only then scaled. This works
            // only if dry and channels do not overlap.
            const __m128 x = _mm_loadu_ps (channels[c] + i);
            _mm_storeu_ps (dry[c] + i, x);
            _mm_storeu_ps (channels[c] + i, _mm_mul_ps (x, gain));
        }
       #endif

        for (; i < numSamples; ++i)
        {
            dry[c][i] = channels[c][i];
            channels[c][i] *= factor;
        }
    }
}
} // namespace

// All four modes start disabled, and the values below match the ParameterTable defaults (Post
// filter, 16 Hz and 20 kHz cutoffs, rates 1.5 and 7 Hz, blend 10, magnitude 100). The processor
// treats the chain as already holding those defaults, so the two must change together.
ZirnaProcessor::ZirnaProcessor()
{
    zirnaMode.setEnabled (false);
    alienMode.setEnabled (false);
    moonMode.setEnabled (false);
    starsMode.setEnabled (false);

    filterMode = 1;
    inputGain.setGainDecibels (0.0f);
    outputGain.setGainDecibels (0.0f);
    // This call has to come before setDelayAmount and setReverbAmount below, because they multiply
    // by magnitudeFactor.
    setMagnitude (100.0f);

    highPassCutoff.fill (16.0f);
    lowPassCutoff.fill (20000.0f);

    // Setting the amount and the depth directly gives the same result as setWowFlutterAmount (0).
    wowFlutterAmount = 0.0f;
    zirnaMode.depth = 0.0f;
    zirnaMode.updateDepths();
    zirnaMode.wowRate.fill (1.5f);
    zirnaMode.flutterRate.fill (7.0f);
    zirnaMode.setModStereo (0.0f);
    zirnaMode.setBlend (10.0f);

    alienMode.setMode (0);
    modFxAmount = 0.0f;
    alienMode.setModulationAmount (0.0f);

    starsMode.mode = 0;
    starsMode.fadeOutFinished();
    setDelayAmount (0.0f);

    moonMode.setMode (0);
    setReverbAmount (0.0f);

    // Room for a typical block until prepare() gives the real size.
    dryBuffer.setSize (2, 1024);
}

ZirnaProcessor::~ZirnaProcessor() = default;

// dryBuffer gets at least 2 channels and 64 samples, and its length is the slice length in
// processBlock. For example, a largest block of 512 gives 512-sample slices, and a largest block
// of 16 still gives 64. Old contents are not kept.
void ZirnaProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);

    dryWetMix.prepare (spec);
    zirnaMode.prepare (spec);
    alienMode.prepare (spec);
    moonMode.prepare (spec);
    starsMode.prepare (spec);
    inputGain.prepare (spec);
    outputGain.prepare (spec);

    // The four output filters take only the rate, not the block size.
    for (auto* filter : { &highPassLeft, &highPassRight, &lowPassLeft, &lowPassRight })
        filter->prepare (spec.sampleRate);

    dryBuffer.setSize (juce::jmax (2, (int) spec.numChannels), juce::jmax (64, (int) spec.maximumBlockSize),
                       false, false, false);
}

// Clears the mix and the four modes only; the output filters and gains keep their state, and
// fadeOutFinished() clears the filters.
void ZirnaProcessor::reset()
{
    dryWetMix.reset();
    zirnaMode.reset();
    alienMode.reset();
    moonMode.reset();
    starsMode.reset();
}

// Clears the modes and every filter, including the ones after the delay and reverb engines.
void ZirnaProcessor::fadeOutFinished()
{
    zirnaMode.fadeOutFinished();
    alienMode.fadeOutFinished();
    starsMode.fadeOutFinished();
    moonMode.fadeOutFinished();

    // The filters after the delay and reverb engines would ring out what they last held.
    for (auto* filters : { starsMode.delayLowPassFilters, starsMode.delayHighPassFilters,
                           moonMode.reverbLowPassFilters, moonMode.reverbHighPassFilters })
        for (int c = 0; c < 2; ++c)
            filters[c].reset();

    for (auto* filter : { &highPassLeft, &highPassRight, &lowPassLeft, &lowPassRight })
        filter->reset();
}

// Passes the tempo to the base and to each of the four modes.
void ZirnaProcessor::setBpm (double newBpm)
{
    juce::ZEKProcessorBase::setBpm (newBpm);
    zirnaMode.setBpm (newBpm);
    alienMode.setBpm (newBpm);
    moonMode.setBpm (newBpm);
    starsMode.setBpm (newBpm);
}

// Example: magnitude 50 with wow/flutter amount 40 gives depth 0.5 × 40 × 1.15 / 100 = 0.23, and a
// delay amount of 80 gives a mix target of 0.4. The stored percentages themselves stay unscaled.
void ZirnaProcessor::setMagnitude (float percent)
{
    magnitudeFactor = percent / 100.0f;
    zirnaMode.depth = ((magnitudeFactor * wowFlutterAmount) * 1.15f) / 100.0f;
    zirnaMode.updateDepths();
    alienMode.setModulationAmount (modFxAmount * magnitudeFactor);
    setReverbAmount (reverbAmount);
    setDelayAmount (delayAmount);
}

// Uses the same formula as setMagnitude, so the resulting depth does not depend on which setter
// runs last.
void ZirnaProcessor::setWowFlutterAmount (float percent)
{
    wowFlutterAmount = percent;
    zirnaMode.depth = ((percent * magnitudeFactor) * 1.15f) / 100.0f;
    zirnaMode.updateDepths();
}

// The unscaled percent is kept so that a later magnitude change can rescale it. The mix only gets
// a new target value, not a jump.
void ZirnaProcessor::setDelayAmount (float percent)
{
    delayAmount = percent;
    starsMode.mixProcessor.mix.setTargetValue ((percent * magnitudeFactor) / 100.0f);
}

void ZirnaProcessor::setReverbAmount (float percent)
{
    reverbAmount = percent;
    moonMode.mixProcessor.mix.setTargetValue ((percent * magnitudeFactor) / 100.0f);
}

// The channel count is capped at 2 and at dryBuffer's channels, and a negative sample count is
// treated as 0. With null inputs, the outputs are processed as they already are.
void ZirnaProcessor::processBlock (const float* const* inputs, float* const* outputs, int numSamples,
                                   int numInputChannels, int numOutputChannels)
{
    const int numChannels = juce::jlimit (0, 2, juce::jmin (numOutputChannels, dryBuffer.getNumChannels()));
    numSamples = juce::jmax (0, numSamples);

    // The chain works in place; a caller that hands separate arrays gets its input copied over first.
    for (int c = 0; c < numChannels; ++c)
        if (inputs != nullptr && inputs[c] != outputs[c])
            juce::FloatVectorOperations::copy (outputs[c], inputs[c], numSamples);

    // The peaks are reset for each block and then raised to the maximum over all slices.
    inputPeak = 0.0f;
    outputPeak = 0.0f;

    // An empty block still passes every stage once, so running fades advance as for any block.
    const int capacity = dryBuffer.getNumSamples();
    // Example: with capacity 512 and 1300 samples, the slices are 512, 512 and 276.
    int offset = 0;

    do
    {
        const int length = juce::jmin (capacity, numSamples - offset);
        // Slice pointers beyond numChannels stay null.
        float* slice[2] = { nullptr, nullptr };

        for (int c = 0; c < numChannels; ++c)
            slice[c] = outputs[c] + offset;

        processSlice (slice, length, numInputChannels, numChannels);
        offset += length;
    } while (offset < numSamples);
}

// The dry copy always holds the signal from before the input gain, on both branches.
void ZirnaProcessor::processSlice (float* const* channels, int numSamples, int numInputChannels, int numChannels)
{
    float* const* dry = dryBuffer.getArrayOfWritePointers();

    if (inputGain.isSteady())
    {
        // The dry copy and the input gain at rest in one pass.
        keepDryAndScale (channels, dry, numSamples, numChannels, inputGain.steadyFactor());
    }
    else
    {
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::copy (dry[c], channels[c], numSamples);

        inputGain.process (channels, channels, numSamples, numInputChannels, numChannels);
    }

    // The input meter reads channel 0 after the input gain.
    if (numChannels > 0)
        inputPeak = juce::jmax (inputPeak, peakOf (channels[0], numSamples));

    // Pre mode (0) filters before the four modes.
    if (filterMode == 0)
        filterStage (channels, numSamples, numChannels);

    StateVariableFilter* highPass[2] = { &highPassLeft, &highPassRight };
    StateVariableFilter* lowPass[2] = { &lowPassLeft, &lowPassRight };

   #if ZIRNA_SVF_SSE2
    // With the output stage at rest and the last mode that runs neither fading nor followed
    // by a fading one, that mode may feed the output stage sample by sample: the modulation
    // mode with the delay and reverb off, or the delay with the reverb off.
    const auto off = [] (const juce::ZEKProcessorBase& mode) { return ! mode.isEnabled() && ! mode.isFading(); };
    const auto steadilyOn = [] (const juce::ZEKProcessorBase& mode) { return mode.isEnabled() && ! mode.isFading(); };
    // Points at the outputStage pointer of the mode that takes the fused output for this slice. It
    // must be set back to null before the slice ends.
    FusedOutputStage** outputTaker = nullptr;

    // The fused output needs post filtering, two channels, a non-empty slice, a steady mix and
    // gain, and the reverb fully off.
    if (fuseOutputStage && filterMode == 1 && numChannels == 2 && numSamples > 0 && dryWetMix.isSteady() && outputGain.isSteady()
        && off (moonMode))
    {
        if (steadilyOn (starsMode))
            outputTaker = &starsMode.outputStage;
        else if (off (starsMode) && steadilyOn (alienMode))
            outputTaker = &alienMode.outputStage;
    }

    if (outputTaker != nullptr)
    {
        FusedOutputStage::Blend blend;
        blend.dryLeft = dry[0];
        blend.dryRight = dry[1];
        // Because the mix is steady, its target is the value it holds for the whole slice.
        blend.wetShare = dryWetMix.mix.getTargetValue();
        blend.dryShare = 1.0f - blend.wetShare;
        blend.gain = outputGain.steadyFactor();
        fusedOutput.open (channels[0], channels[1], highPass, highPassCutoff.getValue(),
                          lowPass, lowPassCutoff.getValue(), blend);
        *outputTaker = &fusedOutput;
    }
   #endif

    // The modes run in a fixed order, and only enabled modes get afterProcess on the dry buffer.
    for (juce::ZEKProcessorBase* mode : { static_cast<juce::ZEKProcessorBase*> (&zirnaMode),
                                          static_cast<juce::ZEKProcessorBase*> (&alienMode),
                                          static_cast<juce::ZEKProcessorBase*> (&starsMode),
                                          static_cast<juce::ZEKProcessorBase*> (&moonMode) })
    {
        mode->process (channels, channels, numSamples, numInputChannels, numChannels);

        if (mode->isEnabled())
            mode->afterProcess (dry, dry, numSamples, numInputChannels, numChannels);
    }

   #if ZIRNA_SVF_SSE2
    // The mode has already filtered, mixed and applied gain; close() returns the channel-0 peak,
    // so the stages below are skipped.
    if (outputTaker != nullptr)
    {
        *outputTaker = nullptr;
        outputPeak = juce::jmax (outputPeak, fusedOutput.close (numSamples, highPass, lowPass));
        return;
    }
   #endif

    // This single pass needs the same conditions as above except that any channel count from 1 to
    // 2 is accepted.
    if (filterMode == 1 && numChannels > 0 && dryWetMix.isSteady() && outputGain.isSteady())
    {
        // Filters, mix, output gain and meter in one pass, each with its own arithmetic.
        const float m = dryWetMix.mix.getTargetValue();
        const float dryShare = 1.0f - m;
        const float gain = outputGain.steadyFactor();
        float peak = 0.0f;

        StateVariableFilter::highThenLowPass (channels, numChannels, numSamples,
                                              highPass, highPassCutoff.getValue(), 0.0f,
                                              lowPass, lowPassCutoff.getValue(), 0.0f,
                                              [&] (int c, int i, float y) noexcept
                                              {
                                                  auto out = dryShare * dry[c][i] + m * y;
                                                  out *= gain;

                                                  // Only channel 0 is metered, matching peakOf on
                                                  // channels[0] on the other paths.
                                                  if (c == 0)
                                                      peak = juce::jmax (peak, std::abs (out));

                                                  return out;
                                              });

        outputPeak = juce::jmax (outputPeak, peak);
        return;
    }

    // The general path, for when the mix or the gain is still moving.
    if (filterMode == 1)
        filterStage (channels, numSamples, numChannels);

    dryWetMix.process (dry, channels, numSamples, numInputChannels, numChannels);
    outputGain.process (channels, channels, numSamples, numInputChannels, numChannels);

    if (numChannels > 0)
        outputPeak = juce::jmax (outputPeak, peakOf (channels[0], numSamples));
}

// High pass then low pass on each channel, at the current cutoffs; both Pre and Post modes call
// this.
void ZirnaProcessor::filterStage (float* const* channels, int numSamples, int numChannels)
{
    StateVariableFilter* highPass[2] = { &highPassLeft, &highPassRight };
    StateVariableFilter* lowPass[2] = { &lowPassLeft, &lowPassRight };

    StateVariableFilter::highThenLowPass (channels, numChannels, numSamples,
                                          highPass, highPassCutoff.getValue(), 0.0f,
                                          lowPass, lowPassCutoff.getValue(), 0.0f);
}
