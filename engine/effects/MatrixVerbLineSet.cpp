#include "engine/effects/MatrixVerbLineSet.h"

#include "engine/blocks/HadamardMatrix.h"

#include <algorithm>

MatrixVerbLineSet::MatrixVerbLineSet() noexcept
{
    for (auto& line : lines)
    {
        line.maxDelaySeconds = 1.0f;
        line.dcBlockerOn = false;
    }
}

void MatrixVerbLineSet::prepare (float sampleRate)
{
    for (int k = 0; k < numLines; ++k)
    {
        lines[k].maxDelaySeconds = 1.0f;
        lines[k].prepare (sampleRate);
        lines[k].writeIndex = 0;
        fresh[k].markValid();
    }

    outputDamping.prepare ((double) sampleRate);

    const auto seconds = (float) lines[0].maxDelaySamples / lines[0].sampleRate;
    sizeScale = std::min (1.0f, seconds * 0.1f / 0.031f);

    clear();
}

void MatrixVerbLineSet::clear() noexcept
{
    for (int k = 0; k < numLines; ++k)
    {
        lines[k].lastOutput = 0.0f;
        fresh[k].markCleared();
        feedback[k] = 0.0f;
    }

    outputDamping.reset();
}

// Must run after process has written this sample at writeIndex, because it reads relative to that
// position and then advances it.
float MatrixVerbLineSet::readLine (int k, float delaySeconds) noexcept
{
    auto& line = lines[k];
    auto* const data = line.buffer.get();
    const auto size = line.size;

    // The linear read of the modulated delay line: one sample before the
    // interpolated position, so the effective delay is d + 1 samples.
    const auto place = ModulatedDelayLine::readPlaceIn (delaySeconds, line.writeIndex, line.sampleRate,
                                                        line.maxDelaySamples, size);
    const auto a = fresh[k].read (data, place.previous, line.writeIndex, size);
    const auto b = fresh[k].read (data, place.index, line.writeIndex, size);
    // Linear interpolation between the two neighbours: fraction 0.25 gives 0.75 a + 0.25 b.
    const auto y = (b - a) * place.fraction + a;

    line.lastOutput = y;

    if (++line.writeIndex >= size)
        line.writeIndex = 0;

    return y;
}

void MatrixVerbLineSet::process (const float* input, const float* size, const float* decayCoefficients,
                                 const float* modulation, const float* damping, float offsetSeconds,
                                 float* output, int numSamples) noexcept
{
    const auto o = offsetSeconds;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = input[i];
        const auto g = decayCoefficients[i];
        const auto m = modulation[i];
        const auto d = 9.0f * sizeScale * size[i] + 1.0f;

        for (int k = 0; k < numLines; ++k)
        {
            // Reads feedback, which still holds the previous sample's outputs, so every line sees
            // the same past state whatever the order of k.
            lineInputs[k] = hadamardMatrix.row (k, feedback) * g + x;

            auto& line = lines[k];

            // A line without a buffer, as before prepare, contributes silence and its write
            // position does not advance.
            if (line.buffer == nullptr)
            {
                lineOutputs[k] = 0.0f;
                continue;
            }

            line.buffer[(size_t) line.writeIndex] = lineInputs[k];
            fresh[k].noteWrite (line.size);

            // Even lines take the stereo offset and the modulation with +, odd lines with -.
            const auto delaySeconds = (k & 1) == 0 ? (baseTimes[k] * d + o) + m
                                                   : (baseTimes[k] * d - o) - m;
            lineOutputs[k] = readLine (k, delaySeconds);
        }

        lineOutputs[0] = outputDamping.processSample (lineOutputs[0], damping[i]);

        for (int k = 0; k < numLines; ++k)
            feedback[k] = lineOutputs[k];

        output[i] = 0.35f * feedback[0];
    }
}
