/*
 * Prepares the reverb mode's base node and its mixer, starts the mix target at 0, and maps the
 * mode and size controls onto their fields and smoothers.
 */
#include "MoonModeProcessor.h"

MoonModeProcessor::MoonModeProcessor()
{
    mixProcessor.mix.setTargetValue (0.0f);
}

MoonModeProcessor::~MoonModeProcessor() = default;

void MoonModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    mixProcessor.prepare (spec);
}

void MoonModeProcessor::setMode (int newMode) { mode = newMode; }
void MoonModeProcessor::setHallSize (float percent) { hallSizeSmoother.setTargetValue (percent / 100.0f); }
// Divides by 10, so 60 percent gives 6.0, the smoother's starting value.
void MoonModeProcessor::setShimmerSize (float percent) { shimmerSizeSmoother.setTargetValue (percent / 10.0f); }
