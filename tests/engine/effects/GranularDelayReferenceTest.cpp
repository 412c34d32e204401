// The granular delay against a plain reference that plays one grain at a time,
// sample by sample, exactly as the engine is meant to compute: the engine's
// wide paths (eight or four grains side by side, whichever this machine runs)
// must give the same output bit for bit.
#include <gtest/gtest.h>

#include "engine/effects/GranularDelayEngine.h"

#include <algorithm>
#include <vector>

namespace
{
/** The granular engine written plainly: a zeroed one-second buffer, grains in order. */
class ReferenceGranular
{
public:
    /** Takes the drawn grains, the length and the fade of a prepared engine. */
    explicit ReferenceGranular (const GranularDelayEngine& engine)
        : buffer ((size_t) engine.length, 0.0f),
          length (engine.length),
          fadeLength (engine.fadeLength),
          fadeScale (engine.fadeScale)
    {
        std::copy (std::begin (engine.minLength), std::end (engine.minLength), minLength);
        std::copy (std::begin (engine.maxLength), std::end (engine.maxLength), maxLength);
        std::copy (std::begin (engine.readOffset), std::end (engine.readOffset), readOffset);
    }

    void clear()
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
        std::fill (std::begin (phase), std::end (phase), 0.0f);
    }

    void process (const float* input, int grainCount, const float* grainSize, bool reverse,
                  const float* detune, const float* feedback, float* output, int numSamples)
    {
        const int grains = std::min (grainCount, 64);
        const float half = (float) grains * 0.5f;
        const float spreadScale = grains > 0 ? 1.0f / (float) grains : 0.0f;
        const float dir = reverse ? -1.0f : 1.0f;

        for (int i = 0; i < numSamples; ++i)
        {
            const float in = input[i];
            output[i] = 0.0f;

            buffer[(size_t) writeIndex] = feedback[i] * buffer[(size_t) writeIndex] + in;

            if (++writeIndex >= length)
                writeIndex = 0;

            const float spread = spreadScale * detune[i];

            for (int k = 0; k < grains; ++k)
            {
                const float grainLength = (1.0f - grainSize[i]) * minLength[k] + grainSize[i] * maxLength[k];

                float p = phase[k] + readOffset[k];
                if (p > (float) length)
                    p = p - (float) length;

                float d = (float) writeIndex - p;
                if (d < 0.0f)
                    d = d + (float) length;

                float w = 1.0f;
                if (d < (float) fadeLength)
                    w = d * fadeScale;
                else if (d > (float) (length - fadeLength))
                    w = ((float) length - d) * fadeScale;

                const int j = (int) p;
                const float u = p - (float) j;
                const float ym1 = at (j - 1), y0 = at (j), y1 = at (j + 1), y2 = at (j + 2);
                const float v = (((ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2) + ((y2 - ym1) * 0.5f + (y0 - y1) * 1.5f) * u) * u
                                 + (y1 - ym1) * 0.5f) * u + y0;

                const float r = phase[k] / grainLength;
                const float envelope = r < 0.5f ? 2.0f * r : 2.0f - 2.0f * r;

                output[i] = output[i] + v * w * envelope;

                float next = (((float) k - half) * spread + dir) + phase[k];
                if (next >= grainLength)
                    next = next - grainLength;
                else if (next < 0.0f)
                    next = next + grainLength;
                phase[k] = next;
            }
        }
    }

private:
    float at (int index) const
    {
        if (index < 0)
            index += length;
        else if (index >= length)
            index -= length;
        return buffer[(size_t) index];
    }

    std::vector<float> buffer;
    int length = 0, writeIndex = 0, fadeLength = 0;
    float fadeScale = 0.0f;
    float phase[64] {}, minLength[64] {}, maxLength[64] {}, readOffset[64] {};
};
} // namespace

TEST (GranularDelayReference, WidePathsMatchTheOneGrainReferenceBitForBit)
{
    struct Case
    {
        float rate;
        int grains;
        bool reverse;
        float detune;   // the rate spread, 0..1
        float feedback; // 0..1
    };

    // Grain counts that fill the wide groups exactly, leave remainders and exceed the limit.
    const Case cases[] = {
        { 44100.0f, 1, false, 0.0f, 0.5f },    { 44100.0f, 3, true, 0.37f, 0.0f },
        { 44100.0f, 8, false, 1.0f, 1.0f },    { 48000.0f, 13, true, 0.0f, 0.9f },
        { 44100.0f, 30, false, 0.37f, 0.5f },  { 48000.0f, 30, true, 1.0f, 0.25f },
        { 22050.0f, 45, false, 0.6f, 0.7f },   { 44100.0f, 64, true, 0.37f, 1.0f },
        { 96000.0f, 64, false, 0.0f, 0.3f },   { 44100.0f, 70, false, 1.0f, 0.5f },
        { 44100.0f, 0, false, 0.5f, 0.5f },
    };

    for (const auto& c : cases)
    {
        GranularDelayEngine engine (7);
        engine.prepare (c.rate);
        ReferenceGranular reference (engine);

        // A second and a half (the recording wraps and the grains wrap many times), with
        // the grain size sweeping, the controls moving per block and a clear on the way.
        // Blocks of 512 and 37 samples in turn (batches of samples cut short at block
        // ends), the size sweeping in the first half and held in the second (grain shapes
        // reused from sample to sample).
        const int total = (int) (c.rate * 1.5f), block = 512;
        juce::Random random (11);
        std::vector<float> input ((size_t) block), size ((size_t) block), detune ((size_t) block), feedback ((size_t) block);
        std::vector<float> fromEngine ((size_t) block), fromReference ((size_t) block);

        for (int start = 0, count = 0, n = 0; start < total; start += n, ++count)
        {
            n = std::min (count % 2 == 0 ? block : 37, total - start);
            const float wobble = (float) (count % 5) * 0.05f;

            for (int i = 0; i < n; ++i)
            {
                input[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
                size[(size_t) i] = start < total / 2 ? (float) (start + i) / (float) total : 0.3f;
                detune[(size_t) i] = std::max (0.0f, c.detune - wobble);
                feedback[(size_t) i] = std::max (0.0f, c.feedback - wobble);
            }

            if (count == 100)
            {
                engine.clear();
                reference.clear();
            }

            engine.process (input.data(), c.grains, size.data(), c.reverse, detune.data(), feedback.data(), fromEngine.data(), n);
            reference.process (input.data(), c.grains, size.data(), c.reverse, detune.data(), feedback.data(), fromReference.data(), n);

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (fromEngine[(size_t) i], fromReference[(size_t) i])
                    << "rate " << c.rate << ", " << c.grains << " grains, reverse " << c.reverse << ", detune " << c.detune
                    << ", feedback " << c.feedback << ": sample " << start + i;
        }
    }
}
