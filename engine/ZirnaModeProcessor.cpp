/*
 * Holds the mode's control state. setBlend turns a percent into wow and flutter weights, and
 * updateDepths turns weight times depth into ramp targets, so a change of depth reaches the ramps
 * only through updateDepths().
 */
#include "ZirnaModeProcessor.h"

ZirnaModeProcessor::ZirnaModeProcessor()
{
    updateDepths();
    setModStereo (0.0f);
    setBlend (10.0f);
}

ZirnaModeProcessor::~ZirnaModeProcessor() = default;

void ZirnaModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);

    for (auto* ramp : { &wowDepthRamp, &flutterDepthRamp, &stereoRamp })
        ramp->reset (spec.sampleRate, 0.0099999998);
}

void ZirnaModeProcessor::setModStereo (float percent)
{
    // Percent 0..100 maps to 0..0.5 cycles; for example, 50 gives 0.25.
    stereoRamp.setTargetValue (percent * 0.5f / 100.0f);
}

void ZirnaModeProcessor::setBlend (float percent)
{
    // For example, 25 gives wow 1 and flutter 0.5, and 75 gives wow 0.5 and flutter 1.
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
        wowWeight = flutterWeight = 1.0f;
    }

    updateDepths();
}

void ZirnaModeProcessor::updateDepths()
{
    wowDepthRamp.setTargetValue (wowWeight * depth);
    flutterDepthRamp.setTargetValue (flutterWeight * depth);
}
