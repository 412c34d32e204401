#include "engine/FlangerEngine.h"

#include <algorithm>
#include <initializer_list>

FlangerEngine::FlangerEngine()
{
    for (auto* line : { &delayLeft, &delayRight })
    {
        line->maxDelaySeconds = 0.05f;
        line->dcBlockerOn = true;
    }
}

void FlangerEngine::prepare (double sampleRate)
{
    const auto rate = (float) sampleRate;
    delayLeft.prepare (rate);
    delayRight.prepare (rate);
    lfoLeft.phaseIncrementScale = 1.0f / rate;
    lfoRight.phaseIncrementScale = 1.0f / rate;
}

void FlangerEngine::computeDelayTimes (const float* baseDelay, const float* amount, int numSamples) noexcept
{
    // 0.1 ms to 10.1 ms at full amount.
    for (int j = 0; j < numSamples; ++j)
        delayTimes[j] = ((lfoOutput[j] * 0.005f) + 0.005f) * amount[j] + baseDelay[j];
}

void FlangerEngine::process (const float* inputLeft, const float* inputRight,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, const float* stereo,
                             float* outputLeft, float* outputRight, int numSamples) noexcept
{
    // The scratch arrays bound a call; the owner slices longer blocks.
    numSamples = std::min (numSamples, maxBlockSamples);

    lfoLeft.process (rate, nullptr, lfoOutput, numSamples);
    computeDelayTimes (baseDelay, amount, numSamples);
    delayLeft.process (inputLeft, delayTimes, feedback, outputLeft, numSamples);

    if (inputRight == nullptr || outputRight == nullptr)
        return;

    lfoRight.process (rate, stereo, lfoOutput, numSamples);
    computeDelayTimes (baseDelay, amount, numSamples);
    delayRight.process (inputRight, delayTimes, feedback, outputRight, numSamples);
}
