/*
 * Runs a wow stage and then a flutter stage over the output channels in place, in slices of at
 * most maxSliceSamples. Each slice first fills the per-sample wow depth, flutter depth and stereo
 * offset from their 10 ms glides. Each stage writes into workBuffer and is copied back, so the
 * flutter stage reads the wow stage's output. setBlend turns a percent into the two weights, and
 * updateDepths multiplies them by depth to set the depth glides' targets.
 */
#include "engine/modes/ZirnaModeProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Ramp length of the depth and stereo glides: 10 ms, the float time widened to double.
constexpr float glideSeconds = 0.01f;
} // namespace

ZirnaModeProcessor::ZirnaModeProcessor()
{
    // Defaults: 3 ms base delay, both depth targets 0 since depth starts at 0, wow 1.5 Hz, flutter
    // 7 Hz, no stereo offset, and a blend of 10 % giving weights 1 and 0.2.
    baseDelay.fill (0.003f);
    updateDepths();
    wowRate.fill (1.5f);
    flutterRate.fill (7.0f);
    setModStereo (0.0f);
    setBlend (10.0f);

    // Sized once here: the audio thread never allocates.
    workBuffer.setSize (2, maxSliceSamples);
}

ZirnaModeProcessor::~ZirnaModeProcessor() = default;

void ZirnaModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);

    wowEngine.prepare (spec.sampleRate);
    flutterEngine.prepare (spec.sampleRate);

    for (auto* ramp : { &wowDepthRamp, &flutterDepthRamp, &stereoRamp })
    {
        ramp->reset (spec.sampleRate, (double) glideSeconds);
        // Snaps each glide to its target, so a freshly prepared mode starts without a glide in
        // progress.
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());
    }
}

void ZirnaModeProcessor::fadeOutFinished()
{
    wowEngine.clear();
    flutterEngine.clear();
}

void ZirnaModeProcessor::setModStereo (float percent)
{
    if (! std::isfinite (percent))
        return;

    // Half a cycle at most: 100 % becomes 0.5 cycles and 40 % becomes 0.2.
    stereoRamp.setTargetValue ((percent * 0.5f) / 100.0f);
}

void ZirnaModeProcessor::setBlend (float percent)
{
    if (! std::isfinite (percent))
        return;

    // Below 50 the flutter weight rises from 0, above 50 the wow weight falls toward 0: 25 gives 1
    // and 0.5, 75 gives 0.5 and 1.
    if (percent < 50.0f)
    {
        wowWeight = 1.0f;
        flutterWeight = percent / 50.0f;
    }
    else if (percent > 50.0f)
    {
        wowWeight = 1.0f - (percent - 50.0f) / 50.0f;
        flutterWeight = 1.0f;
    }
    else
    {
        wowWeight = 1.0f;
        flutterWeight = 1.0f;
    }

    updateDepths();
}

void ZirnaModeProcessor::updateDepths()
{
    // A depth that is not a number is refused; the glides keep their targets.
    if (! std::isfinite (depth))
        return;

    // e.g. depth 0.8 with a blend of 25: wow target 0.8, flutter target 0.4.
    wowDepthRamp.setTargetValue (wowWeight * depth);
    flutterDepthRamp.setTargetValue (flutterWeight * depth);
}

// The inputs are not read: the stages work on the output arrays in place.
void ZirnaModeProcessor::processBlock (const float* const*, float* const* outputs, int numSamples,
                                       int, int numOutputChannels)
{
    const int numChannels = std::min (numOutputChannels, 2);
    if (numChannels <= 0 || numSamples <= 0)
        return;

    for (int start = 0; start < numSamples; start += maxSliceSamples)
    {
        float* slice[2] = { outputs[0] + start, numChannels > 1 ? outputs[1] + start : nullptr };
        processSlice (slice, std::min (maxSliceSamples, numSamples - start), numChannels);
    }
}

void ZirnaModeProcessor::processSlice (float* const* channels, int n, int numChannels) noexcept
{
    fillFromRamp (wowDepthRamp, wowDepthBuffer, n);
    fillFromRamp (flutterDepthRamp, flutterDepthBuffer, n);
    fillFromRamp (stereoRamp, stereoBuffer, n);

    const bool stereoBlock = numChannels > 1;
    float* workLeft = workBuffer.getWritePointer (0);
    float* workRight = stereoBlock ? workBuffer.getWritePointer (1) : nullptr;

    auto runStage = [&] (WowFlutterEngine& engine, const PerSampleParameterBuffer& rate, const float* stageDepth)
    {
        engine.process (channels[0], stereoBlock ? channels[1] : nullptr,
                        baseDelay.data (n), rate.data (n), stageDepth, stereoBuffer,
                        workLeft, workRight, n);

        std::copy (workLeft, workLeft + n, channels[0]);
        if (stereoBlock)
            std::copy (workRight, workRight + n, channels[1]);
    };

    // Wow first, then flutter on the wow stage's output; both stages use the same per-sample
    // stereo offsets.
    runStage (wowEngine, wowRate, wowDepthBuffer);
    runStage (flutterEngine, flutterRate, flutterDepthBuffer);
}
