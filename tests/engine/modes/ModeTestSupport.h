// Helpers shared by the mode tests: a stereo signal held in two vectors, fed
// block by block through a node's crossfading process.
#pragma once

#include "engine/blocks/ModulatedDelayLine.h"
#include "framework/ZEKProcessorBase.h"

#include <cmath>
#include <random>
#include <vector>

namespace modetest
{
constexpr double rate = 44100.0;

inline juce::dsp::ProcessSpec spec (int blockSize = 512)
{
    return { rate, (juce::uint32) blockSize, 2 };
}

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (size_t n = 0) : left (n), right (n) {}
    size_t size() const { return left.size(); }
};

inline Stereo noise (size_t n, unsigned seed, float level = 0.5f)
{
    std::mt19937 gen (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = dist (gen);
        s.right[i] = dist (gen);
    }
    return s;
}

/** Prepares a line as the modes set theirs up: 50 ms, DC blocker on, 44.1 kHz. */
inline void prepareModeLine (ModulatedDelayLine& line)
{
    line.maxDelaySeconds = 0.05f;
    line.dcBlockerOn = true;
    line.prepare ((float) rate);
}

/** Runs the node in place over the signal in blocks of blockSize, stereo or mono. */
inline void run (juce::ZEKProcessorBase& node, Stereo& s, int blockSize, int channels = 2)
{
    for (size_t start = 0; start < s.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, s.size() - start);
        float* ch[2] = { s.left.data() + start, s.right.data() + start };
        node.process (ch, ch, n, channels, channels);
    }
}

/** Magnitude of the frequency component f (Hz) of x, as an amplitude (Goertzel). */
inline double toneAmplitude (const float* x, size_t n, double f)
{
    const double w = 2.0 * juce::MathConstants<double>::pi * f / rate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double s0 = (double) x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt (std::max (power, 0.0)) / (double) n;
}
} // namespace modetest
