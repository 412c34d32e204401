#include "engine/ChorusEngine.h"

#include <algorithm>
#include <initializer_list>

ChorusEngine::ChorusEngine()
{
    for (int v = 0; v < numVoices; ++v)
    {
        voiceLinesLeft[v].dcBlockerOn = true;
        voiceLinesRight[v].dcBlockerOn = true;
    }
}

void ChorusEngine::prepare (double sampleRate)
{
    const auto rate = (float) sampleRate;

    for (int v = 0; v < numVoices; ++v)
    {
        voiceLinesLeft[v].maxDelaySeconds = 0.05f;
        voiceLinesLeft[v].prepare (rate);
        voiceLinesRight[v].maxDelaySeconds = 0.05f;
        voiceLinesRight[v].prepare (rate);
    }

    for (int v = 0; v < numVoices; ++v)
    {
        voiceLfosLeft[v].phaseIncrementScale = 1.0f / rate;
        voiceLfosRight[v].phaseIncrementScale = 1.0f / rate;
    }
}

void ChorusEngine::clear() noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        voiceLinesLeft[v].clearLazily();
        voiceLinesRight[v].clearLazily();
    }
}

void ChorusEngine::runVoice (ModulatedDelayLine& line, SineLfo& lfo, const float* input,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, float* output, int numSamples) noexcept
{
    lfo.process (rate, phaseOffsets, lfoOutput, numSamples);

    // 5 ms +/- 4 ms x amount with the 5 ms base delay.
    for (int j = 0; j < numSamples; ++j)
        delayTimes[j] = ((baseDelay[j] - 0.001f) * amount[j]) * lfoOutput[j] + baseDelay[j];

    line.process (input, delayTimes, feedback, voiceOutput, numSamples);

    for (int j = 0; j < numSamples; ++j)
        output[j] += voiceOutput[j];
}

void ChorusEngine::process (const float* inputLeft, const float* inputRight,
                            const float* baseDelay, const float* feedback, const float* rate,
                            const float* amount, const float* stereo,
                            float* outputLeft, float* outputRight, int numSamples) noexcept
{
    // The scratch arrays bound a call; the owner slices longer blocks.
    numSamples = std::min (numSamples, maxBlockSamples);

    const bool hasRight = inputRight != nullptr && outputRight != nullptr;

    std::fill (outputLeft, outputLeft + numSamples, 0.0f);
    if (hasRight)
        std::fill (outputRight, outputRight + numSamples, 0.0f);

    for (int v = 0; v < numVoices; ++v)
    {
        // The voices sit 0.333 of a cycle apart.
        const float voiceOffset = (float) v * 0.333f;
        std::fill (phaseOffsets, phaseOffsets + numSamples, voiceOffset);

        runVoice (voiceLinesLeft[v], voiceLfosLeft[v], inputLeft, baseDelay, feedback, rate, amount,
                  outputLeft, numSamples);

        if (! hasRight)
            continue;

        // The stereo setting moves the right voices by up to 0.5 x 0.333 of a cycle.
        for (int j = 0; j < numSamples; ++j)
        {
            phaseOffsets[j] = stereo[j] * 0.333f + phaseOffsets[j];
            if (phaseOffsets[j] >= 1.0f)
                phaseOffsets[j] -= 1.0f;
        }

        runVoice (voiceLinesRight[v], voiceLfosRight[v], inputRight, baseDelay, feedback, rate, amount,
                  outputRight, numSamples);
    }

    for (int j = 0; j < numSamples; ++j)
        outputLeft[j] *= 0.5f;

    if (hasRight)
        for (int j = 0; j < numSamples; ++j)
            outputRight[j] *= 0.5f;
}
