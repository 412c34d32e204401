/*
 * Runs each channel through its own sine oscillator, turns that output into per-sample delay times
 * and feeds them to a delay line with zero feedback. Both channels share the two scratch arrays,
 * so the left channel is finished before the right one refills them.
 */
#include "engine/WowFlutterEngine.h"

#include <algorithm>
#include <initializer_list>

namespace
{
// The wow/flutter lines run without feedback: a feedback of 0 for every sample.
const float noFeedback[WowFlutterEngine::maxBlockSamples] {};
} // namespace

WowFlutterEngine::WowFlutterEngine()
{
    for (auto* line : { &delayLeft, &delayRight })
    {
        // Must be set before prepare(), which sizes each buffer from it: at 48 kHz, 0.05 s gives
        // 2400 samples plus 2.
        line->maxDelaySeconds = 0.05f;
        line->dcBlockerOn = true;
    }
}

void WowFlutterEngine::prepare (double sampleRate)
{
    const auto rate = (float) sampleRate;
    delayLeft.prepare (rate);
    delayRight.prepare (rate);
    lfoLeft.phaseIncrementScale = 1.0f / rate;
    lfoRight.phaseIncrementScale = 1.0f / rate;
}

void WowFlutterEngine::computeDelayTimes (const float* baseDelay, const float* depth, int numSamples) noexcept
{
    // 4 ms +/- 1.5 ms x depth with the 3 ms base delay.
    for (int j = 0; j < numSamples; ++j)
        delayTimes[j] = ((baseDelay[j] * 0.5f) * lfoOutput[j]) * depth[j] + (baseDelay[j] + 0.001f);
}

void WowFlutterEngine::process (const float* inputLeft, const float* inputRight,
                                const float* baseDelay, const float* rate, const float* depth, const float* stereo,
                                float* outputLeft, float* outputRight, int numSamples) noexcept
{
    // The scratch arrays bound a call; the owner slices longer blocks.
    numSamples = std::min (numSamples, maxBlockSamples);

    // The left oscillator gets no phase offset; only the right one takes the stereo array.
    lfoLeft.process (rate, nullptr, lfoOutput, numSamples);
    computeDelayTimes (baseDelay, depth, numSamples);
    // delayTimes is consumed here, before the right channel overwrites it.
    delayLeft.process (inputLeft, delayTimes, noFeedback, outputLeft, numSamples);

    // In mono the right oscillator is not stepped, so its phase stays where it was.
    if (inputRight == nullptr || outputRight == nullptr)
        return;

    lfoRight.process (rate, stereo, lfoOutput, numSamples);
    computeDelayTimes (baseDelay, depth, numSamples);
    delayRight.process (inputRight, delayTimes, noFeedback, outputRight, numSamples);
}
