/*
 * Runs the stereo matrix reverb. process cuts any block into slices of at most maxBlockSize
 * samples. processSlice runs the pre-delays into the output buffers, fills the two shared arrays
 * with per-sample feedback gains and with LFO modulation in seconds, then passes each channel's
 * buffer in place through its MatrixVerbLineSet. prepare must run before processing, so that the
 * lines and pre-delays have buffers and the LFO has its increment scale. clear silences the lines
 * and pre-delays but leaves the LFO phase where it is.
 */
#include "engine/effects/MatrixVerbEngine.h"

#include <algorithm>
#include <iterator>

namespace
{
// Truncates seconds to whole samples and caps them at the line's maxDelaySamples; anything under
// one sample gives no delay. Example: 0.0105 s at 48000 Hz gives 504 samples.
void setPreDelay (PreDelayLine& line, float seconds) noexcept
{
    const auto samples = seconds * line.sampleRate;

    // Negative and non-finite pre-delays act as none.
    line.delaySamples = samples >= 1.0f ? (int) std::min (samples, (float) line.maxDelaySamples) : 0;
}
} // namespace

MatrixVerbEngine::MatrixVerbEngine() noexcept
{
    std::fill (std::begin (decayCoefficients), std::end (decayCoefficients), 0.0f);
    std::fill (std::begin (modulation), std::end (modulation), 0.0f);
}

void MatrixVerbEngine::prepare (double sampleRate)
{
    const auto rate = (float) sampleRate;
    leftLines.prepare (rate);
    rightLines.prepare (rate);
    leftPreDelay.prepare (rate);
    rightPreDelay.prepare (rate);
    // The LFO's phase step is scaled by the sample period, 1/48000 at 48 kHz.
    lfo.phaseIncrementScale = (float) (1.0 / sampleRate);
}

void MatrixVerbEngine::clear() noexcept
{
    leftLines.clear();
    rightLines.clear();
    leftPreDelay.clear();
    rightPreDelay.clear();
}

void MatrixVerbEngine::process (const float* inLeft, const float* inRight, float preDelaySeconds,
                                const float* size, const float* decay, const float* lfoRate, const float* modDepth,
                                const float* damping, float* outLeft, float* outRight, int numSamples) noexcept
{
    const auto stereo = inRight != nullptr && outRight != nullptr;

    // Slicing keeps each processSlice within the maxBlockSize-sample decayCoefficients and
    // modulation arrays. Example: 40000 samples run as slices of 16384, 16384 and 7232.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const auto n = std::min (maxBlockSize, numSamples - start);
        processSlice (inLeft + start, stereo ? inRight + start : nullptr, preDelaySeconds,
                      size + start, decay + start, lfoRate + start, modDepth + start, damping + start,
                      outLeft + start, stereo ? outRight + start : nullptr, n);
    }
}

void MatrixVerbEngine::processSlice (const float* inLeft, const float* inRight, float preDelaySeconds,
                                     const float* size, const float* decay, const float* lfoRate, const float* modDepth,
                                     const float* damping, float* outLeft, float* outRight, int numSamples) noexcept
{
    const auto stereo = inRight != nullptr && outRight != nullptr;

    // The pre-delay is set once per slice from the single preDelaySeconds value. Its output lands
    // in outLeft, which the lines then process in place.
    setPreDelay (leftPreDelay, preDelaySeconds);
    leftPreDelay.process (inLeft, outLeft, numSamples);

    if (stereo)
    {
        setPreDelay (rightPreDelay, preDelaySeconds);
        rightPreDelay.process (inRight, outRight, numSamples);
    }

    // Feedback gain per matrix entry: 0 at decay 0, 0.35 at decay 1, so that a
    // row of eight unit entries keeps the loop gain below 1.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto remaining = 1.0f - decay[i];
        // Example: decay 0.5 gives remaining 0.5 and a gain of (1 - 0.25) x 0.35 = 0.2625; the
        // curve rises fastest near decay 0.
        decayCoefficients[i] = (1.0f - remaining * remaining) * 0.35f;
    }

    // Up to 1 ms of delay swing.
    lfo.process (lfoRate, nullptr, modulation, numSamples);

    // Scales the LFO output by depth and 0.001 s, so an LFO value of 1 at depth 0.5 gives 0.0005
    // s.
    for (int i = 0; i < numSamples; ++i)
        modulation[i] = modDepth[i] * 0.001f * modulation[i];

    // Both channels read the same gain and modulation arrays, so they decay and move together;
    // only the ±0.0005 s offsets passed here separate their line times.
    leftLines.process (outLeft, size, decayCoefficients, modulation, damping, -0.0005f, outLeft, numSamples);

    if (stereo)
        rightLines.process (outRight, size, decayCoefficients, modulation, damping, 0.0005f, outRight, numSamples);
}
