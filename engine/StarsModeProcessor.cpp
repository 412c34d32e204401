/*
 * Sets up the delay mode's controls. The time and note setters fill the tape time buffer with a
 * value clamped to 0.001..16 s, and each one refreshes the right line's smoothed target to that
 * time plus the stereo offset; sync decides which of the two setters takes effect.
 */
#include "StarsModeProcessor.h"

StarsModeProcessor::StarsModeProcessor()
{
    fadeOutFinished();
    mixProcessor.mix.setTargetValue (0.0f);
    // Cleared before the time is set, since setTapeDelayTime returns early while sync is on.
    sync = false;
    setTapeDelayTime (0.3f);
    setTapeDelayStereoOffset (0.0f);
    setGrainSize (150.0f);
}

StarsModeProcessor::~StarsModeProcessor() = default;

void StarsModeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    juce::ZEKProcessorBase::prepare (spec.sampleRate, (int) spec.maximumBlockSize);
    mixProcessor.prepare (spec);
    // Both smoothers ramp over 10 ms at the new rate.
    grainSizeSmoother.reset (spec.sampleRate, 0.009999999776482582);
    rightTimeSmoother.reset (spec.sampleRate, 0.009999999776482582);
}

void StarsModeProcessor::fadeOutFinished() {}

void StarsModeProcessor::setTapeDelayTime (float seconds)
{
    delayTime = seconds;

    if (sync)
        return;

    const auto t = juce::jlimit (0.001f, 16.0f, seconds);
    tapeTimeBuffer.fill (t);
    delayTime = t;
    setTapeDelayStereoOffset (stereoOffset);
}

void StarsModeProcessor::setTapeDelayNote (int index)
{
    noteIndex = index;

    if (! sync)
        return;

    // Beats per note index: at 120 bpm, index 7 (1/4) gives 0.5 × 0.25 = 0.125 s, and an index
    // outside 0..18 gives 0, which is raised to 0.001 s.
    static constexpr double beats[] = { 1.0 / 24, 1.0 / 16, 3.0 / 32, 1.0 / 12, 1.0 / 8, 3.0 / 16, 1.0 / 6,
                                        1.0 / 4, 3.0 / 8, 1.0 / 3, 1.0 / 2, 3.0 / 4, 2.0 / 3, 1.0,
                                        3.0 / 2, 4.0 / 3, 2.0, 3.0, 4.0 };
    const double beat = 60.0 / bpm;
    const auto seconds = index >= 0 && index < 19 ? (float) (beats[index] * beat) : 0.0f;
    const auto t = juce::jlimit (0.001f, 16.0f, seconds);
    tapeTimeBuffer.fill (t);
    delayTime = t;
    setTapeDelayStereoOffset (stereoOffset);
}

void StarsModeProcessor::setTapeDelayStereoOffset (float seconds)
{
    stereoOffset = seconds;
    rightTimeSmoother.setTargetValue (seconds + delayTime);
    pingPongMode = seconds == 0.03f ? 1 : 0;
}

void StarsModeProcessor::setGrainSize (float milliseconds)
{
    // Maps 50..250 ms onto 0..1, so 150 ms gives 0.5.
    grainSizeSmoother.setTargetValue ((milliseconds - 50.0f) / 200.0f);
}
