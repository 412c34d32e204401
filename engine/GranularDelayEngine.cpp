#include "GranularDelayEngine.h"

#include <cmath>

GranularDelayEngine::GranularDelayEngine (std::int64_t seed) : random (seed) {}

GranularDelayEngine::~GranularDelayEngine() = default;

void GranularDelayEngine::prepare (float sampleRate)
{
    // A rate that is not a usable number leaves the engine without a buffer (silent).
    if (! (sampleRate >= 1000.0f && sampleRate <= 1.0e7f))
    {
        buffer.reset();
        length = 0;
        return;
    }

    // A buffer of the same length is reused, so re-preparing at an unchanged rate never
    // allocates; its old contents are never read (see clear()).
    const auto newLength = (int) sampleRate;

    if (buffer == nullptr || newLength != length)
    {
        buffer.reset();
        buffer.reset (new float[(size_t) newLength]);
    }

    length = newLength;

    fadeLength = (int) (sampleRate * 0.02f);
    fadeScale = 1.0f / (float) fadeLength;

    const auto l = (float) length;

    for (int k = 0; k < maxGrains; ++k)
    {
        const auto r1 = (float) random.nextInt (32768);
        const auto r2 = (float) random.nextInt (32768);
        const auto r3 = (float) random.nextInt (32768);

        minLength[k] = l * 0.08f * r1 / 32767.0f + l * 0.02f;
        maxLength[k] = l * 0.4f * r2 / 32767.0f + l * 0.1f;
        readOffset[k] = l * r3 / 32767.0f;
    }

    clear();
}

void GranularDelayEngine::clear() noexcept
{
    // The recording is not zeroed here: everything at or beyond `recorded` reads as
    // silence, which is the same as an emptied buffer.
    recorded = 0;
    writeIndex = 0;

    for (auto& p : phase)
        p = 0.0f;
}

void GranularDelayEngine::process (const float* input, int grainCount, const float* grainSize, bool reverse,
                                   const float* detune, const float* feedback, float* output, int numSamples) noexcept
{
    if (! hasBuffer())
        return;

    const int grains = juce::jmin (grainCount, maxGrains);
    const float half = (float) grains * 0.5f;
    const float spreadScale = grains > 0 ? 1.0f / (float) grains : 0.0f;
    const float dir = reverse ? -1.0f : 1.0f;
    const auto fLength = (float) length;
    const auto fFade = (float) fadeLength;
    const auto fFadeEnd = (float) (length - fadeLength);

    for (int i = 0; i < numSamples; ++i)
    {
        const float in = input[i];
        output[i] = 0.0f;

        // Record: the new sample lands on what was recorded one second ago, scaled by the feedback.
        buffer[(size_t) writeIndex] = feedback[i] * sampleAt (writeIndex) + in;

        if (recorded < length)
            ++recorded;

        if (++writeIndex >= length)
            writeIndex = 0;

        const float spread = spreadScale * detune[i];
        const float size = grainSize[i];
        const auto writePos = (float) writeIndex;
        float sum = 0.0f;

        for (int k = 0; k < grains; ++k)
        {
            const float grainLength = (1.0f - size) * minLength[k] + size * maxLength[k];

            float p = phase[k] + readOffset[k];

            if (p > fLength)
                p = p - fLength;

            // Fade the grain where its read position comes close to the write position.
            float d = writePos - p;

            if (d < 0.0f)
                d = d + fLength;

            float w = 1.0f;

            if (d < fFade)
                w = d * fadeScale;
            else if (d > fFadeEnd)
                w = (fLength - d) * fadeScale;

            // Four-point Catmull-Rom read around p.
            const int j = (int) p;
            const float u = p - (float) j;

            auto wrap = [this] (int index) noexcept
            {
                if (index < 0)
                    return index + length;

                if (index >= length)
                    return index - length;

                return index;
            };

            const float ym1 = sampleAt (wrap (j - 1));
            const float y0 = sampleAt (wrap (j));
            const float y1 = sampleAt (wrap (j + 1));
            const float y2 = sampleAt (wrap (j + 2));

            const float v = (((ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2)
                              + ((y2 - ym1) * 0.5f + (y0 - y1) * 1.5f) * u) * u
                             + (y1 - ym1) * 0.5f) * u
                            + y0;

            // Triangular envelope over the grain's length.
            const float r = phase[k] / grainLength;
            const float env = r < 0.5f ? 2.0f * r : 2.0f - 2.0f * r;

            sum = sum + v * w * env;

            float next = ((float) k - half) * spread + dir + phase[k];

            if (next >= grainLength)
                next = next - grainLength;
            else if (next < 0.0f)
                next = next + grainLength;

            // A detune or size that is not a number must never reach the read index.
            if (! std::isfinite (next))
                next = 0.0f;

            phase[k] = next;
        }

        output[i] = sum;
    }
}
