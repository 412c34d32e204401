/*
 * A six-voice stereo chorus. Each voice pairs a modulated delay line with a sine oscillator on
 * each side, and the voices sit 0.333 of a cycle apart. process sums the voices and halves the
 * result. When both sides are present and every line reports settled, it runs all voices side by
 * side per sample through cursors. Otherwise it runs voice by voice through runVoice, which adds
 * into the output. prepare must run before process. clear empties only the lines, so the
 * oscillators keep their phases.
 */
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
        // The oscillators take the reciprocal of the sample rate to turn a rate in Hz into a
        // per-sample phase step.
        voiceLfosLeft[v].phaseIncrementScale = 1.0f / rate;
        voiceLfosRight[v].phaseIncrementScale = 1.0f / rate;
    }
}

void ChorusEngine::clear() noexcept
{
    for (int v = 0; v < numVoices; ++v)
    {
        // Only the lines are cleared; the oscillator phases run on.
        voiceLinesLeft[v].clearLazily();
        voiceLinesRight[v].clearLazily();
    }
}

void ChorusEngine::runVoice (ModulatedDelayLine& line, SineLfo& lfo, const float* input,
                             const float* baseDelay, const float* feedback, const float* rate,
                             const float* amount, float* output, int numSamples) noexcept
{
    // Reads phaseOffsets, so the caller must fill that array for this voice first.
    lfo.process (rate, phaseOffsets, lfoOutput, numSamples);

    // 5 ms +/- 4 ms x amount with the 5 ms base delay.
    for (int j = 0; j < numSamples; ++j)
        delayTimes[j] = ((baseDelay[j] - 0.001f) * amount[j]) * lfoOutput[j] + baseDelay[j];

    // The line writes into the voiceOutput scratch, which is then added to output. The caller must
    // zero output before the first voice.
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

    // The fused path needs the right side and all twelve lines settled; anything else takes the
    // voice-by-voice path.
    bool settled = hasRight;

    for (int v = 0; v < numVoices; ++v)
        settled = settled && voiceLinesLeft[v].isSettled() && voiceLinesRight[v].isSettled();

    if (settled)
    {
        // All six voices side by side, sample by sample: each oscillator and line sees
        // exactly what it sees running alone, and each side adds its voices in voice order.
        ModulatedDelayLine::Cursor linesLeft[numVoices], linesRight[numVoices];
        SineLfo::Cursor lfosLeft[numVoices], lfosRight[numVoices];

        for (int v = 0; v < numVoices; ++v)
        {
            linesLeft[v] = voiceLinesLeft[v].cursor();
            linesRight[v] = voiceLinesRight[v].cursor();
            lfosLeft[v] = voiceLfosLeft[v].cursor();
            lfosRight[v] = voiceLfosRight[v].cursor();
        }

        for (int j = 0; j < numSamples; ++j)
        {
            const float inLeft = inputLeft[j];
            const float inRight = inputRight[j];
            const float base = baseDelay[j];
            // Example: a 5 ms base at full amount gives a 4 ms swing, so the delay moves between 1
            // ms and 9 ms.
            const float swing = (base - 0.001f) * amount[j];
            float sumLeft = 0.0f, sumRight = 0.0f;

            for (int v = 0; v < numVoices; ++v)
            {
                const float voiceOffset = (float) v * 0.333f;
                // Example: voice 1 with stereo 0.5 gives 0.333 + 0.1665 = 0.4995 cycles on the
                // right.
                float rightOffset = stereo[j] * 0.333f + voiceOffset;

                if (rightOffset >= 1.0f)
                    rightOffset -= 1.0f;

                const float left = lfosLeft[v].next (rate[j], voiceOffset);
                const float right = lfosRight[v].next (rate[j], rightOffset);
                sumLeft += linesLeft[v].step (inLeft, swing * left + base, feedback[j]);
                sumRight += linesRight[v].step (inRight, swing * right + base, feedback[j]);
            }

            // The sum of the six voices is halved, the same scaling as the other path.
            outputLeft[j] = sumLeft * 0.5f;
            outputRight[j] = sumRight * 0.5f;
        }

        for (int v = 0; v < numVoices; ++v)
        {
            // The advanced cursors are written back so the next block continues from this state.
            voiceLinesLeft[v].setCursor (linesLeft[v]);
            voiceLinesRight[v].setCursor (linesRight[v]);
            voiceLfosLeft[v].setCursor (lfosLeft[v]);
            voiceLfosRight[v].setCursor (lfosRight[v]);
        }

        return;
    }

    // Zeroed because runVoice adds each voice into the output.
    std::fill (outputLeft, outputLeft + numSamples, 0.0f);
    if (hasRight)
        std::fill (outputRight, outputRight + numSamples, 0.0f);

    for (int v = 0; v < numVoices; ++v)
    {
        // The voices sit 0.333 of a cycle apart.
        const float voiceOffset = (float) v * 0.333f;
        // The left oscillator of this voice uses the same offset for every sample.
        std::fill (phaseOffsets, phaseOffsets + numSamples, voiceOffset);

        runVoice (voiceLinesLeft[v], voiceLfosLeft[v], inputLeft, baseDelay, feedback, rate, amount,
                  outputLeft, numSamples);

        if (! hasRight)
            continue;

        // The stereo setting moves the right voices by up to 0.5 x 0.333 of a cycle.
        for (int j = 0; j < numSamples; ++j)
        {
            // The left offsets are reused in place, so this must follow the left runVoice.
            phaseOffsets[j] = stereo[j] * 0.333f + phaseOffsets[j];
            if (phaseOffsets[j] >= 1.0f)
                phaseOffsets[j] -= 1.0f;
        }

        runVoice (voiceLinesRight[v], voiceLfosRight[v], inputRight, baseDelay, feedback, rate, amount,
                  outputRight, numSamples);
    }

    // The same 0.5 scaling as the fused path.
    for (int j = 0; j < numSamples; ++j)
        outputLeft[j] *= 0.5f;

    if (hasRight)
        for (int j = 0; j < numSamples; ++j)
            outputRight[j] *= 0.5f;
}
