/*
 * Runs the stereo shimmer in slices of at most maxBlockSize samples. For each slice it fills the
 * per-sample feedback gains from decay and advances the shared modulation once. Both engines get
 * the same gains and modulation. The right engine gets a 0.0001 s time offset and is skipped when
 * right is null.
 */
#include "engine/effects/ShimmerReverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ShimmerReverb::ShimmerReverb()
    : modulationBuffer (new float[maxBlockSize]()),
      decayCoefficientBuffer (new float[maxBlockSize]())
{
}

ShimmerReverb::~ShimmerReverb() = default;

void ShimmerReverb::prepare (float sampleRate)
{
    for (auto& engine : engines)
        engine.prepare (sampleRate);

    modulation.prepare (sampleRate);
}

void ShimmerReverb::clear() noexcept
{
    for (auto& engine : engines)
        engine.clear();
}

void ShimmerReverb::restart() noexcept
{
    for (auto& engine : engines)
        engine.restart();
}

void ShimmerReverb::process (float* left, float* right, float preDelaySeconds, const float* size, const float* decay,
                             const float* lfoRate, const float* lfoDepth, float pitch, float brightness, int numSamples) noexcept
{
    // A 40000-sample call runs as slices of 16384, 16384 and 7232 samples.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const auto n = std::min (maxBlockSize, numSamples - start);

        for (int i = 0; i < n; ++i)
        {
            // The coefficient is worked out again only when the decay changes (bit for bit).
            if (! coefficientKnown || std::memcmp (&decay[start + i], &coefficientDecay, sizeof (float)) != 0)
            {
                coefficientKnown = true;
                coefficientDecay = decay[start + i];
                // Decay 1 gives 0.3535; decay 0.5 gives 0.5^0.2 ≈ 0.871, so about 0.308.
                coefficient = (float) ((double) std::pow (coefficientDecay, 0.2f) * 0.3535);
            }

            decayCoefficientBuffer[(size_t) i] = coefficient;
        }

        // The modulation is worked out once per slice and shared, so both channels swing their
        // lines in step.
        modulation.process (lfoRate + start, lfoDepth + start, modulationBuffer.get(), n);

        engines[0].process (left + start, preDelaySeconds, size + start, decayCoefficientBuffer.get(),
                            pitch, modulationBuffer.get(), brightness, 0.0f, n);

        if (right != nullptr)
            engines[1].process (right + start, preDelaySeconds, size + start, decayCoefficientBuffer.get(),
                                pitch, modulationBuffer.get(), brightness, 0.0001f, n);
    }
}
