#include "engine/FlangerEngine.h"

void FlangerEngine::process (const float* inputLeft, const float* inputRight,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, const float* stereo,
                             float* outputLeft, float* outputRight, int numSamples) noexcept
{
    ModulatedDelayPair::process (inputLeft, inputRight, rate, stereo, feedback, outputLeft, outputRight, numSamples,
                                 [baseDelay, amount] (float lfo, int j) noexcept
                                 {
                                     return delayTime (lfo, baseDelay[j], amount[j]);
                                 });
}
