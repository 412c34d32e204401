/*
 * Runs a reverb mode in place on up to two output channels. Mode 0 runs the matrix hall engine,
 * mode 1 the shimmer reverb, and any other value leaves the signal unreverbed. Each block is cut
 * into slices of at most maxSliceSize samples. Each slice fills the size glides into per-sample
 * buffers, keeps a dry copy, runs the chosen reverb, then hands the wet and dry signals to
 * FilterThenMix for high-pass, low-pass and the dry/wet blend. A change of mode clears both
 * reverbs and all four filters.
 */
#include "engine/modes/MoonModeProcessor.h"

#include "engine/blocks/FilterThenMix.h"

#include <algorithm>
#include <cmath>

MoonModeProcessor::MoonModeProcessor()
{
    // The shimmer engines get their lines at once, so they can run before the first prepare.
    shimmerReverb.prepare ((float) sampleRate);
    // Starting in mode 0 also clears both reverbs and the filters.
    setMode (0);

    // No glide steps are set yet, so both values are reached at once.
    mixProcessor.mix.setTargetValue (0.0f);
    // 60 % gives a hall size of 0.6 and a shimmer size of 6.0.
    setHallSize (60.0f);
    setShimmerSize (60.0f);
}

MoonModeProcessor::~MoonModeProcessor() = default;

void MoonModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);

    matrixEngine.prepare (spec.sampleRate);
    shimmerReverb.prepare ((float) spec.sampleRate);

    for (auto* filters : { reverbLowPassFilters, reverbHighPassFilters })
        for (int c = 0; c < 2; ++c)
            filters[c].prepare (spec.sampleRate);

    mixProcessor.prepare (spec);

    // Hall size glides over 50 ms, shimmer size over 100 ms.
    hallSizeSmoother.reset (spec.sampleRate, (double) 0.05f);
    shimmerSizeSmoother.reset (spec.sampleRate, (double) 0.1f);
}

void MoonModeProcessor::silenceReverbs() noexcept
{
    matrixEngine.clear();
    shimmerReverb.restart();
}

void MoonModeProcessor::setMode (int newMode)
{
    mode = newMode;
    // Both reverbs are cleared, not only the one being left.
    silenceReverbs();

    // The old reverb's tail must not ring on in the filters either.
    for (auto* filters : { reverbLowPassFilters, reverbHighPassFilters })
        for (int c = 0; c < 2; ++c)
            filters[c].reset();
}

void MoonModeProcessor::fadeOutFinished()
{
    silenceReverbs();
}

void MoonModeProcessor::setHallSize (float percent)
{
    if (std::isfinite (percent))
        hallSizeSmoother.setTargetValue (percent / 100.0f);
}

void MoonModeProcessor::setShimmerSize (float percent)
{
    // Maps 0..100 % to 0..10, for example 60 % to 6.0.
    if (std::isfinite (percent))
        shimmerSizeSmoother.setTargetValue (percent * 10.0f / 100.0f);
}

void MoonModeProcessor::processBlock (const float* const*, float* const* outputs, int numSamples,
                                      int, int numOutputChannels)
{
    const auto numChannels = std::min (numOutputChannels, 2);

    // With no samples or no channels, the outputs stay untouched.
    if (numSamples <= 0 || numChannels <= 0)
        return;

    // A non-finite value keeps the last applied pitch; it is read once per block, so it holds for
    // every slice.
    if (std::isfinite (shimmerPitch))
        appliedShimmerPitch = shimmerPitch;

    if (std::isfinite (shimmerBrightness))
        appliedShimmerBrightness = shimmerBrightness;

    // The last slice takes the remainder through the min below.
    for (int start = 0; start < numSamples; start += maxSliceSize)
    {
        // In mono the right pointer is nullptr.
        float* block[2] = { outputs[0] + start, numChannels > 1 ? outputs[1] + start : nullptr };
        processSlice (block, std::min (maxSliceSize, numSamples - start), numChannels);
    }
}

void MoonModeProcessor::processSlice (float* const* block, int numSamples, int numChannels)
{
    // Both ramps step every slice, whichever reverb runs, so a glide never stalls.
    fillFromRamp (shimmerSizeSmoother, shimmerSizeBuffer, numSamples);
    fillFromRamp (hallSizeSmoother, hallSizeBuffer, numSamples);

    // The dry copy is taken before the reverb overwrites the block in place.
    for (int c = 0; c < numChannels; ++c)
        std::copy (block[c], block[c] + numSamples, dryScratch[c]);

    if (mode == 0)
    {
        matrixEngine.process (block[0], block[1], preDelay, hallSizeBuffer, hallDecayBuffer.data (numSamples),
                              hallLfoRateBuffer.data (numSamples), hallModDepthBuffer.data (numSamples), hallDampingBuffer.data (numSamples),
                              block[0], block[1], numSamples);

        // +5 dB, a gain of about 1.78, applied only on the hall path.
        const auto gain = juce::Decibels::decibelsToGain (5.0f);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                block[c][i] *= gain;
    }
    else if (mode == 1)
    {
        shimmerReverb.process (block[0], block[1], preDelay, shimmerSizeBuffer, shimmerDecayBuffer.data (numSamples),
                               shimmerLfoRateBuffer.data (numSamples), shimmerLfoDepthBuffer.data (numSamples),
                               appliedShimmerPitch, appliedShimmerBrightness, numSamples);
    }

    StateVariableFilter* highPass[2] = { &reverbHighPassFilters[0], &reverbHighPassFilters[1] };
    StateVariableFilter* lowPass[2] = { &reverbLowPassFilters[0], &reverbLowPassFilters[1] };
    const float* dry[2] = { dryScratch[0], dryScratch[1] };

    FilterThenMix::process (block, dry, numChannels, numSamples,
                            highPass, reverbHighPassCutoffBuffer.getValue(), reverbHighPassResonanceBuffer.getValue(),
                            lowPass, reverbLowPassCutoffBuffer.getValue(), reverbLowPassResonanceBuffer.getValue(),
                            mixProcessor);
}
