#include "framework/Biquad.h"

#include <cmath>

namespace juce
{
Biquad::Biquad()
    : stateFunction ([] (float v) { return v; })
{
    denominator[0] = 1.0f;
}

Biquad::~Biquad() = default;

void Biquad::prepare (double rate)
{
    clearState();
    sampleRate = (float) rate;
}

float Biquad::processSample (float x)
{
    if (! std::isfinite (x))
        x = 0.0f; // a broken input sample must not poison the filter state for good

    const float y = x * numerator[0] + state[1];
    state[1] = applyStateFunction (x * numerator[1] + state[2] - y * denominator[1]);
    state[2] = applyStateFunction (x * numerator[2] - y * denominator[2]);
    return y;
}

void Biquad::processBlock (float* samples, int n)
{
    for (int i = 0; i < n; ++i)
        samples[i] = processSample (samples[i]);
}

void Biquad::setCoefficients (float b0, float b1, float b2, float a1, float a2) noexcept
{
    numerator[0] = b0;
    numerator[1] = b1;
    numerator[2] = b2;
    denominator[1] = a1;
    denominator[2] = a2;
}

void Biquad::setStateFunction (StateFunction newFunction)
{
    stateFunction = std::move (newFunction);
}

void Biquad::clearState() noexcept
{
    for (int i = 0; i <= order; ++i)
        state[(size_t) i] = 0.0f;
}

float Biquad::applyStateFunction (float v) const
{
    // An empty function means "no shaping": never throw on the audio thread.
    return stateFunction ? stateFunction (v) : v;
}
} // namespace juce
