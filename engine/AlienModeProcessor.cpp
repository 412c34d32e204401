/*
 * Holds the modulation mode's controls as smoothed targets. Each setter turns a percent into the
 * range the ramps hold: the amount and the phaser mix go to 0..1, and each stereo width goes to
 * 0..0.5. The constructor sets every control through those same setters, and prepare sizes the
 * base, the phaser mixer and the four ramps for the sample rate.
 */
#include "AlienModeProcessor.h"

AlienModeProcessor::AlienModeProcessor()
{
    setMode (0);
    setModulationAmount (0.0f);
    setChorusStereo (0.0f);
    setPhaserStereo (0.0f);
    setFlangerStereo (0.0f);
    setPhaserMix (100.0f);
}

AlienModeProcessor::~AlienModeProcessor() = default;

void AlienModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    phaserMix.prepare (spec);

    for (auto* ramp : { &amount, &chorusStereo, &phaserStereo, &flangerStereo })
        ramp->reset (spec.sampleRate, 0.0099999998);
}

void AlienModeProcessor::setModulationAmount (float value) { amount.setTargetValue (value / 100.0f); }
// Half of the percent, so 100 % gives 0.5.
void AlienModeProcessor::setChorusStereo (float percent) { chorusStereo.setTargetValue (percent * 0.5f / 100.0f); }
void AlienModeProcessor::setPhaserStereo (float percent) { phaserStereo.setTargetValue (percent * 0.5f / 100.0f); }
void AlienModeProcessor::setFlangerStereo (float percent) { flangerStereo.setTargetValue (percent * 0.5f / 100.0f); }
void AlienModeProcessor::setPhaserMix (float percent) { phaserMix.mix.setTargetValue (percent / 100.0f); }

void AlienModeProcessor::setMode (int newMode)
{
    // All three mode fields take the new value together, so nothing is left pending between
    // request and use.
    requestedMode = newMode;
    targetMode = newMode;
    currentMode = newMode;
}
