#include "engine/effects/WowFlutterEngine.h"

namespace
{
// The wow/flutter lines run without feedback: a feedback of 0 for every sample.
const float noFeedback[WowFlutterEngine::maxBlockSamples] {};
} // namespace

void WowFlutterEngine::process (const float* inputLeft, const float* inputRight,
                                const float* baseDelay, const float* rate, const float* depth, const float* stereo,
                                float* outputLeft, float* outputRight, int numSamples) noexcept
{
    ModulatedDelayPair::process (inputLeft, inputRight, rate, stereo, noFeedback, outputLeft, outputRight, numSamples,
                                 [baseDelay, depth] (float lfo, int j) noexcept
                                 {
                                     // 4 ms +/- 1.5 ms x depth with the 3 ms base delay.
                                     return ((baseDelay[j] * 0.5f) * lfo) * depth[j] + (baseDelay[j] + 0.001f);
                                 });
}
