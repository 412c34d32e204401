#include "engine/FlangerEngine.h"

void FlangerEngine::process (const float* inputLeft, const float* inputRight,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, const float* stereo,
                             float* outputLeft, float* outputRight, int numSamples) noexcept
{
    ModulatedDelayPair::process (inputLeft, inputRight, rate, stereo, feedback, outputLeft, outputRight, numSamples,
                                 [baseDelay, amount] (float lfo, int j) noexcept
                                 {
                                     // 0.1 ms to 10.1 ms at full amount.
                                     return ((lfo * 0.005f) + 0.005f) * amount[j] + baseDelay[j];
                                 });
}
