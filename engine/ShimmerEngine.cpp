#include "ShimmerEngine.h"

#include "HadamardMatrix.h"

#include <algorithm>
#include <iterator>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{
// The primes below 1000 in milliseconds, as seconds: 168 line times.
struct PrimeTimes
{
    static constexpr int count = 168;

    // Trial division over 2..999; each prime p is stored as p / 1000 seconds in rising order, so
    // entry 0 is 0.002 and entry 7 is 0.019.
    constexpr PrimeTimes()
    {
        int n = 0;

        for (int candidate = 2; candidate < 1000; ++candidate)
        {
            auto isPrime = true;

            for (int divisor = 2; divisor * divisor <= candidate; ++divisor)
                if (candidate % divisor == 0)
                    isPrime = false;

            if (isPrime)
                seconds[n++] = (float) candidate / 1000.0f;
        }
    }

    float seconds[count] {};
};

constexpr PrimeTimes primeTimes;

// Bit-for-bit equality, so a size of -0 after 0 still counts as a change.
bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return x == y;
}
static_assert (primeTimes.seconds[167] == 997.0f / 1000.0f, "168 primes below 1000");
} // namespace

ShimmerEngine::ShimmerEngine()
{
    allocatePreDelay();
}

ShimmerEngine::~ShimmerEngine() = default;

void ShimmerEngine::allocatePreDelay()
{
    preDelayBuffer.reset();
    // At least one sample, so a length of 0 or less still gets a one-sample buffer.
    preDelayBuffer = ZeroedSamples::allocate ((size_t) std::max (preDelayLength, 1));

    preDelayWriteIndex = 0;
    preDelayFresh.markValid();
}

void ShimmerEngine::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    const auto twoSeconds = 2.0 * (double) newSampleRate;
    // Two seconds of pre-delay: at 48000 Hz this is 96000 samples; rates under 0.5 Hz fall back to
    // one sample.
    preDelayLength = twoSeconds >= 1.0 ? (int) twoSeconds : 1;
    allocatePreDelay();

    for (auto& line : lines)
        line.prepare (newSampleRate);

    brightnessSampleRate = newSampleRate;
    pitchShifter.prepare (newSampleRate);

    // The fresh buffers start silent; so must the loop's memory of the old ones.
    std::fill (std::begin (feedback), std::end (feedback), 0.0f);
    brightnessState1 = 0.0f;
    brightnessState2 = 0.0f;
}

void ShimmerEngine::clear() noexcept
{
    for (int k = 0; k < numLines; ++k)
    {
        lines[k].clear();
        feedback[k] = 0.0f;
    }

    preDelayFresh.markCleared();
    brightnessState1 = 0.0f;
    brightnessState2 = 0.0f;
}

// Runs clear first, then sends the write positions and the pitch shifter back to the start and
// sets the per-line scratch values to 0.
void ShimmerEngine::restart() noexcept
{
    clear();

    for (int k = 0; k < numLines; ++k)
    {
        lines[k].restart();
        lineInputs[k] = 0.0f;
        lineOutputs[k] = 0.0f;
    }

    preDelayWriteIndex = 0;
    preDelayReadIndex = 0;
    pitchShifter.restart();
}

// Blends the two table entries around index: 7.5 gives half of 0.019 plus half of 0.023, which is
// 0.021 s. NaN fails the test too and becomes 0, and an index between 167 and 168 blends with
// entry 0 through the modulo.
float ShimmerEngine::primeTime (float index) noexcept
{
    // Sizes outside 0..10 (only from bad input) must not index outside the table.
    if (! (index >= 0.0f && index < (float) PrimeTimes::count))
        index = 0.0f;

    const auto whole = std::floor (index);
    const auto fraction = index - whole;
    const auto i = (int) whole;
    return (1.0f - fraction) * primeTimes.seconds[i] + fraction * primeTimes.seconds[(i + 1) % PrimeTimes::count];
}

void ShimmerEngine::processDelay (const float* input, float* output, int numSamples) noexcept
{
    if (preDelayBuffer == nullptr)
    {
        if (input != output)
            std::copy (input, input + numSamples, output);

        return;
    }

    auto* const data = preDelayBuffer.get();

    for (int i = 0; i < numSamples; ++i)
    {
        // Writing before reading lets a pre-delay of 0 return the sample just written.
        data[preDelayWriteIndex] = input[i];
        preDelayFresh.noteWrite (preDelayLength);
        const auto newest = preDelayWriteIndex;

        // E.g. write index 10 with a 100-sample pre-delay and length 96000 reads index 95910.
        preDelayReadIndex = preDelayWriteIndex - preDelaySamples;

        if (preDelayReadIndex < 0)
            preDelayReadIndex += preDelayLength;

        if (++preDelayWriteIndex >= preDelayLength)
            preDelayWriteIndex = 0;

        output[i] = preDelayFresh.read (data, preDelayReadIndex, newest, preDelayLength);
    }
}

float ShimmerEngine::pitchStep (float semitones) const noexcept
{
    // 0.0833333358 is 1/12 as a float, so +12 semitones gives ratio 2 and a step of sampleTime,
    // while 0 semitones gives a step of 0 and leaves the taps' delays fixed.
    const auto ratio = std::pow (2.0f, semitones * 0.0833333358f);
    return (float) (((double) ratio - 1.0) * (double) pitchShifter.sampleTime);
}

float ShimmerEngine::readPitchShifted (float sample, float semitones) noexcept
{
    return readPitchShiftedWithStep (sample, pitchStep (semitones));
}

float ShimmerEngine::readPitchShiftedWithStep (float sample, float step) noexcept
{
    auto& shifter = pitchShifter;

    if (! shifter.hasBuffer())
        return 0.0f;

    // Triangular crossfade over the window: tap A is fully heard half way through it.
    const auto r = shifter.windowScale * shifter.phaseA;
    float gainA = 1.0f;

    // E.g. r 0.25 gives gainA 0.5, r 0.5 gives 1, and r 0.75 gives 0.5; gainB takes the rest, so
    // the two gains sum to 1.
    if (r < 0.5f)
        gainA = (float) (2.0 * (double) r);
    else if (r > 0.5f)
        gainA = (float) (1.0 - 2.0 * ((double) r - 0.5));

    const auto gainB = 1.0f - gainA;

    shifter.write (sample);
    const auto a = shifter.readTap (shifter.phaseA);
    const auto b = shifter.readTap (shifter.phaseB);
    const auto result = a * gainA + b * gainB;
    shifter.advance();

    // The taps' delays shrink for a rising pitch and grow for a falling one.
    for (auto* phase : { &shifter.phaseA, &shifter.phaseB })
    {
        *phase = *phase - step;

        // A single add or subtract keeps each phase in 0..window as long as the step is smaller
        // than one window.
        if (*phase < 0.0f)
            *phase = *phase + shifter.window;
        else if (*phase >= shifter.window)
            *phase = *phase - shifter.window;
    }

    return result;
}

void ShimmerEngine::process (float* inOut, float preDelaySeconds, const float* size, const float* decayCoefficients,
                             float pitch, const float* modulation, float brightness, float timeOffset, int numSamples) noexcept
{
    // Any line without a buffer leaves the block as it was.
    for (const auto& line : lines)
        if (! line.hasBuffer())
            return;

    // Two-pole low-pass from 20 Hz (brightness 0) to 25 kHz (brightness 1).
    const auto cutoff = 20.0f + 24980.0f * (brightness * brightness);
    // One-pole coefficient 1 − e^(−2π fc / fs); brightness 0.5 gives fc = 20 + 24980 × 0.25 = 6265
    // Hz.
    brightnessCoefficient = 1.0f - std::exp (-6.2831855f * cutoff / brightnessSampleRate);

    const auto delay = preDelaySeconds * sampleRate;
    preDelaySamples = delay >= 1.0f ? (int) std::min (delay, (float) preDelayLength) : 0;
    processDelay (inOut, inOut, numSamples);

    const auto c = timeOffset;
    const auto t0 = primeTime (7.0f) + c;
    const auto step = pitchStep (pitch);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = inOut[i];
        const auto s = size[i];
        const auto g = decayCoefficients[i];
        const auto m = modulation[i];

        // The lines' table times follow the size alone: worked out again only when it changes.
        if (! (timesKnown && sameBits (s, timesSize)))
        {
            for (int k = 1; k < numLines; ++k)
                lineTimes[k] = primeTime ((float) k * s + 7.0f);

            timesSize = s;
            timesKnown = true;
        }

        for (int k = 0; k < numLines; ++k)
        {
            // Each line takes the Hadamard row of the previous sample's outputs, held in feedback,
            // times the decay, plus the pre-delayed input.
            lineInputs[k] = hadamardMatrix.row (k, feedback) * g + x;
            lines[k].write (lineInputs[k]);

            const auto t = k == 0 ? t0 : lineTimes[k] + c;
            // Even lines move by +m and odd lines by −m, so the modulation pushes neighbouring
            // lines apart.
            const auto delaySamples = (k & 1) == 0 ? (t + m) * sampleRate : (t - m) * sampleRate;
            lineOutputs[k] = lines[k].read (delaySamples);
            lines[k].advance();
        }

        // Line 0 is shifted and darkened inside the loop, once more on every pass.
        const auto v = lineOutputs[0];
        const auto p = readPitchShiftedWithStep (v, step);
        // 15% of the line's own output and 85% of the shifted one enter the filter.
        const auto a = (float) (0.15 * (double) v + 0.85 * (double) p);
        brightnessState1 = (a - brightnessState1) * brightnessCoefficient + brightnessState1;
        brightnessState2 = (brightnessState1 - brightnessState2) * brightnessCoefficient + brightnessState2;
        lineOutputs[0] = brightnessState2;

        auto sum = 0.0f;

        for (int k = 0; k < numLines; ++k)
        {
            feedback[k] = lineOutputs[k];
            sum = k == 0 ? feedback[0] : sum + feedback[k];
        }

        inOut[i] = (float) (0.2 * (double) sum);
    }
}
