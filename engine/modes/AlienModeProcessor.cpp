#include "engine/modes/AlienModeProcessor.h"

#include "engine/simd/WideRegisters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Glide of the amount and the stereo widths: 10 ms, the float time widened to double.
constexpr float glideSeconds = 0.01f;
// Length of the sub-mode crossfade.
constexpr double modeFadeSeconds = 0.5;

void copyChannels (float* const* destination, const float* const* source, int numSamples, int numChannels) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        std::copy (source[ch], source[ch] + numSamples, destination[ch]);
}

#if ZIRNA_SVF_SSE2
// The flanger's half-dry blend, with each blended sample passed on to the chain's output
// stage (a copy of its lanes, local to the flanger's loop).
struct BlendAndPassOn
{
    float* left;
    float* right;
    float dryShare, wetShare;
    FusedOutputStage::Lanes output;
    int next;

    void operator() (int j, float dryLeft, float dryRight, float wetLeft, float wetRight) noexcept
    {
        left[j] = dryShare * dryLeft + wetShare * wetLeft;
        right[j] = dryShare * dryRight + wetShare * wetRight;
        output.push (next++);
    }
};
#endif
} // namespace

AlienModeProcessor::AlienModeProcessor()
{
    chorusBaseDelay.fill (0.005f);
    flangerBaseDelay.fill (0.0001f);

    // Before prepare the mix ramp has no steps: the target is taken at once.
    flangerMix.mix.setTargetValue (0.5f);

    // The sub-mode state as a request for chorus leaves it: the crossfade rests at 1,
    // so the first change after construction switches without a crossfade.
    requestedMode = targetMode = currentMode = chorusMode;

    setModulationAmount (0.0f);
    chorusRate.fill (1.5f);
    phaserFrequency.fill (1.5f);
    flangerRate.fill (1.5f);
    chorusFeedback.fill (0.0f);
    flangerFeedback.fill (0.0f);
    setChorusStereo (0.0f);
    setPhaserStereo (0.0f);
    setFlangerStereo (0.0f);
    setPhaserMix (100.0f);

    // Sized once here: neither a block nor a sub-mode crossfade allocates.
    for (auto* buffer : { &subModeBuffer, &newModeBuffer, &oldModeBuffer, &fadeMixBuffer })
        buffer->setSize (2, maxSliceSamples);
}

AlienModeProcessor::~AlienModeProcessor() = default;

void AlienModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);

    chorus.prepare (spec.sampleRate);
    phaserLeft.prepare (spec.sampleRate);
    phaserRight.prepare (spec.sampleRate);
    flanger.prepare (spec.sampleRate);
    phaserMix.prepare (spec);
    flangerMix.prepare (spec);

    for (auto* ramp : { &amount, &chorusStereo, &phaserStereo, &flangerStereo })
    {
        ramp->reset (spec.sampleRate, (double) glideSeconds);
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());
    }

    modeFade.reset (spec.sampleRate, modeFadeSeconds);
    modeFade.setCurrentAndTargetValue (modeFade.getTargetValue());
}

void AlienModeProcessor::fadeOutFinished()
{
    chorus.clear();
    phaserLeft.clear();
    phaserRight.clear();
    flanger.clear();
}

void AlienModeProcessor::setModulationAmount (float value)
{
    if (std::isfinite (value))
        amount.setTargetValue (value / 100.0f);
}

void AlienModeProcessor::setChorusStereo (float percent)
{
    if (std::isfinite (percent))
        chorusStereo.setTargetValue ((percent * 0.5f) / 100.0f);
}

void AlienModeProcessor::setPhaserStereo (float percent)
{
    if (std::isfinite (percent))
        phaserStereo.setTargetValue ((percent * 0.5f) / 100.0f);
}

void AlienModeProcessor::setFlangerStereo (float percent)
{
    if (std::isfinite (percent))
        flangerStereo.setTargetValue ((percent * 0.5f) / 100.0f);
}

void AlienModeProcessor::setPhaserMix (float percent)
{
    if (std::isfinite (percent))
        phaserMix.mix.setTargetValue (percent / 100.0f);
}

void AlienModeProcessor::setMode (int mode)
{
    requestedMode = mode;

    // A running crossfade completes first; the request is taken up when it ends.
    if (modeFade.isSmoothing())
        return;

    // Asking for the sub-mode that already runs alone changes nothing: a crossfade
    // of a sub-mode into itself would run its engine twice per block.
    if (mode == currentMode && targetMode == currentMode)
        return;

    targetMode = mode;
    modeFade.setTargetValue (1.0f);
}

void AlienModeProcessor::processBlock (const float* const*, float* const* outputs, int numSamples,
                                       int, int numOutputChannels)
{
    const int numChannels = std::min (numOutputChannels, 2);
    if (numChannels <= 0)
        return;

    int start = 0;
    do
    {
        const int n = std::min (maxSliceSamples, numSamples - start);
        float* slice[2] = { outputs[0] + start, numChannels > 1 ? outputs[1] + start : nullptr };
        processSlice (slice, n, numChannels);
        start += n;
    }
    while (start < numSamples);
}

void AlienModeProcessor::processSlice (float* const* channels, int n, int numChannels) noexcept
{
    // The buffers of the sub-modes that run in this slice; a ramp that is moving steps on
    // in any case, so that it stands where it would have.
    const bool fading = currentMode != targetMode || modeFade.isSmoothing();
    float* const amountBuffers[] = { chorusAmountBuffer, phaserAmountBuffer, flangerAmountBuffer };
    float* const stereoBuffers[] = { chorusStereoBuffer, phaserStereoBuffer, flangerStereoBuffer };
    decltype (amount)* const stereoRamps[] = { &chorusStereo, &phaserStereo, &flangerStereo };
    const float* amountFilled = nullptr;

    for (int m = chorusMode; m <= flangerMode; ++m)
    {
        const bool runs = m == currentMode || (fading && m == targetMode);

        if (runs && amountFilled == nullptr)
        {
            fillFromRamp (amount, amountBuffers[m], n);
            amountFilled = amountBuffers[m];
        }
        else if (runs)
        {
            std::copy (amountFilled, amountFilled + n, amountBuffers[m]);
        }

        if (runs || stereoRamps[m]->isSmoothing())
            fillFromRamp (*stereoRamps[m], stereoBuffers[m], n);
    }

    if (amountFilled == nullptr && amount.isSmoothing())
        fillFromRamp (amount, chorusAmountBuffer, n);

    if (currentMode == targetMode && ! modeFade.isSmoothing())
    {
        runSubMode (currentMode, channels, n, numChannels);
        return;
    }

    const float fadeStart = modeFade.getNextValue();
    float fadeEnd = fadeStart;
    for (int j = 0; j < n; ++j)
        fadeEnd = modeFade.getNextValue();

    if (modeFade.isSmoothing())
    {
        float* newMode[2] = { newModeBuffer.getWritePointer (0), newModeBuffer.getWritePointer (1) };
        float* oldMode[2] = { oldModeBuffer.getWritePointer (0), oldModeBuffer.getWritePointer (1) };
        copyChannels (newMode, channels, n, numChannels);
        copyChannels (oldMode, channels, n, numChannels);

        runSubMode (targetMode, newMode, n, numChannels);
        runSubMode (currentMode, oldMode, n, numChannels);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            fadeMixBuffer.copyFromWithRamp (ch, 0, oldMode[ch], n, 1.0f - fadeStart, 1.0f - fadeEnd);
            fadeMixBuffer.addFromWithRamp (ch, 0, newMode[ch], n, fadeStart, fadeEnd);
            std::copy (fadeMixBuffer.getReadPointer (ch), fadeMixBuffer.getReadPointer (ch) + n, channels[ch]);
        }
        return;
    }

    // The fade has ended within this slice: the new sub-mode runs alone, and a request
    // collected during the fade starts the next one.
    modeFade.setCurrentAndTargetValue (0.0f);
    currentMode = targetMode;
    runSubMode (currentMode, channels, n, numChannels);

    if (requestedMode != currentMode)
    {
        targetMode = requestedMode;
        modeFade.setTargetValue (1.0f);
    }
}

void AlienModeProcessor::runSubMode (int mode, float* const* channels, int n, int numChannels) noexcept
{
    switch (mode)
    {
        case chorusMode:  runChorus (channels, n, numChannels); break;
        case phaserMode:  runPhaser (channels, n, numChannels); break;
        case flangerMode: runFlanger (channels, n, numChannels); break;
        default: break;   // an unknown sub-mode leaves the block unchanged
    }
}

void AlienModeProcessor::runChorus (float* const* channels, int n, int numChannels) noexcept
{
    const bool stereo = numChannels > 1;
    float* work[2] = { subModeBuffer.getWritePointer (0), subModeBuffer.getWritePointer (1) };

    chorus.process (channels[0], stereo ? channels[1] : nullptr,
                    chorusBaseDelay.data (n), chorusFeedback.data (n), chorusRate.data (n),
                    chorusAmountBuffer, chorusStereoBuffer,
                    work[0], stereo ? work[1] : nullptr, n);

    const float gain = juce::Decibels::decibelsToGain (-3.0f);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int j = 0; j < n; ++j)
            channels[ch][j] = work[ch][j] * gain;
}

void AlienModeProcessor::runPhaser (float* const* channels, int n, int numChannels) noexcept
{
    float* dry[2] = { subModeBuffer.getWritePointer (0), subModeBuffer.getWritePointer (1) };
    copyChannels (dry, channels, n, numChannels);

    if (numChannels > 1)
        FrequencyShifter::processPair (phaserLeft, phaserRight, channels[0], channels[1], phaserFrequency.data (n),
                                       phaserAmountBuffer, phaserStereoBuffer, n);
    else
        phaserLeft.process (channels[0], phaserFrequency.data (n), phaserAmountBuffer, nullptr, n);

    const float gain = juce::Decibels::decibelsToGain (-10.0f);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int j = 0; j < n; ++j)
            channels[ch][j] *= gain;

    phaserMix.process (dry, channels, n, numChannels, numChannels);
}

void AlienModeProcessor::runFlanger (float* const* channels, int n, int numChannels) noexcept
{
    if (numChannels == 2 && flangerMix.isSteady() && flanger.canRunInStages())
    {
        // The half-dry blend at rest, as flangerMix makes it, taking each flanged sample as it is made.
        const float m = flangerMix.mix.getTargetValue();
        const float dryShare = 1.0f - m;
        float* const left = channels[0];
        float* const right = channels[1];

       #if ZIRNA_SVF_SSE2
        if (outputStage != nullptr && outputStage->isOpen() && currentMode == targetMode && ! modeFade.isSmoothing())
        {
            // These samples are final: the chain's output stage takes each one as it is blended.
            const BlendAndPassOn start { left, right, dryShare, m, outputStage->current(), outputStage->next() };
            const auto done = WideRegisters::run ([&]
            {
                return flanger.processInStages (left, right, flangerBaseDelay.data (n), flangerFeedback.data (n), flangerRate.data (n),
                                                flangerAmountBuffer, flangerStereoBuffer, n, start);
            });
            outputStage->carryOn (done.output, done.next);
            return;
        }
       #endif

        flanger.processInStages (left, right, flangerBaseDelay.data (n), flangerFeedback.data (n), flangerRate.data (n),
                                 flangerAmountBuffer, flangerStereoBuffer, n,
                                 [=] (int j, float dryLeft, float dryRight, float wetLeft, float wetRight) noexcept
                                 {
                                     left[j] = dryShare * dryLeft + m * wetLeft;
                                     right[j] = dryShare * dryRight + m * wetRight;
                                 });
        return;
    }

    float* dry[2] = { subModeBuffer.getWritePointer (0), subModeBuffer.getWritePointer (1) };
    copyChannels (dry, channels, n, numChannels);

    const bool stereo = numChannels > 1;
    flanger.process (channels[0], stereo ? channels[1] : nullptr,
                     flangerBaseDelay.data (n), flangerFeedback.data (n), flangerRate.data (n),
                     flangerAmountBuffer, flangerStereoBuffer,
                     channels[0], stereo ? channels[1] : nullptr, n);

    flangerMix.process (dry, channels, n, numChannels, numChannels);
}
