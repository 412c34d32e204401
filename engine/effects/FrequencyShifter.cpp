#include "engine/effects/FrequencyShifter.h"

#include <cmath>

namespace
{
// Pole constants of the two all-pass chains, in stage order.
constexpr double chainAConstants[FrequencyShifter::numStages] { 0.3609, 2.7412, 11.1573, 44.7581, 179.6242, 798.4578 };
constexpr double chainBConstants[FrequencyShifter::numStages] { 1.2524, 5.5671, 22.3423, 89.6271, 364.7914, 2770.1114 };

// Kept out of line: GCC 12 at -O3 vectorizes the caller's loop and, for one of its
// elements, drops the rounding of b to single precision.
[[gnu::noinline]] float allPassCoefficient (float a, double k) noexcept
{
    const auto b = (float) ((double) a * k);
    return (float) (((double) b - 1.0) / ((double) b + 1.0));
}

inline float runChain (float x, const float* coefficients, float* states) noexcept
{
    float u = x;
    for (int k = 0; k < FrequencyShifter::numStages; ++k)
    {
        const float w = u - coefficients[k] * states[k];
        u = coefficients[k] * w + states[k];
        states[k] = w;
    }
    return u;
}

bool needsFlush (float state) noexcept
{
    const float magnitude = std::abs (state);
    return ! (magnitude > 1.0e-15f && magnitude < 1.0e15f);
}
} // namespace

void FrequencyShifter::prepare (double sampleRate) noexcept
{
    phaseIncrement = 6.2831855f / (float) sampleRate;
    pi = 3.1415927f;
    twoPi = 6.2831855f;

    // 15 pi over the rate.
    const auto a = (float) (47.1238911151886 / (double) sampleRate);

    for (int k = 0; k < numStages; ++k)
    {
        coefficientsA[k] = allPassCoefficient (a, chainAConstants[k]);
        coefficientsB[k] = allPassCoefficient (a, chainBConstants[k]);
    }
}

inline float FrequencyShifter::step (float input, float frequency, float amount, const float* phaseOffset) noexcept
{
    const auto x = (float) ((double) amount * 0.7 * (double) lastOutput + (double) input);

    const float chainA = runChain (x, coefficientsA, statesA);
    const float chainB = runChain (x, coefficientsB, statesB);

    if (phase >= twoPi)
        phase = phase - twoPi;
    else if (phase < 0.0f)
        phase = phase + twoPi;

    // A phase that is not a number or far outside one cycle (from a bad
    // frequency value) restarts the oscillator instead of reading off the table.
    if (! (phase >= 0.0f && phase <= twoPi))
        phase = 0.0f;

    float theta = phase;
    if (phaseOffset != nullptr)
    {
        theta = *phaseOffset * pi + theta;
        if (theta >= twoPi)
            theta = theta - twoPi;
        if (! (theta >= 0.0f && theta <= twoPi))
            theta = phase;
    }

    // Linear lookup; a phase of exactly 2 pi reads the table's guard entry.
    const float t = theta * table.indexScale;
    const auto k = (int) t;
    const float fraction = t - (float) k;
    const float cosine = table.cosine[k] + (table.cosine[k + 1] - table.cosine[k]) * fraction;
    const float sine = table.sine[k] + (table.sine[k + 1] - table.sine[k]) * fraction;

    const float y = (cosine * chainA + sine * chainB) + input;
    lastOutput = y;

    phase = frequency * phaseIncrement + phase;
    return y;
}

void FrequencyShifter::process (float* io, const float* frequency, const float* amount,
                                const float* phaseOffsets, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        io[i] = step (io[i], frequency[i], amount[i], phaseOffsets != nullptr ? phaseOffsets + i : nullptr);

    flushStates();
}

void FrequencyShifter::processPair (FrequencyShifter& left, FrequencyShifter& right, float* ioLeft, float* ioRight,
                                    const float* frequency, const float* amount, const float* rightPhaseOffsets,
                                    int numSamples) noexcept
{
    // The two channels' feedback loops are independent: worked side by side, each shifter
    // sees exactly the samples it sees running alone.
    for (int i = 0; i < numSamples; ++i)
    {
        ioLeft[i] = left.step (ioLeft[i], frequency[i], amount[i], nullptr);
        ioRight[i] = right.step (ioRight[i], frequency[i], amount[i], rightPhaseOffsets != nullptr ? rightPhaseOffsets + i : nullptr);
    }

    left.flushStates();
    right.flushStates();
}

void FrequencyShifter::clear() noexcept
{
    for (int k = 0; k < numStages; ++k)
    {
        statesA[k] = 0.0f;
        statesB[k] = 0.0f;
    }

    lastOutput = 0.0f;
}

void FrequencyShifter::flushStates() noexcept
{
    for (int k = 0; k < numStages; ++k)
    {
        if (needsFlush (statesA[k]))
            statesA[k] = 0.0f;
        if (needsFlush (statesB[k]))
            statesB[k] = 0.0f;
    }

    // A feedback sample that is not finite would poison every following block.
    if (! std::isfinite (lastOutput))
        lastOutput = 0.0f;
}
