/*
 * Implements the band's per-sample path. The setters only move glide targets, and processBlock
 * calls redesignIfMoving before each sample; that advances all three glides together and runs the
 * chosen designer through its member pointer. Each designer clamps its inputs, computes
 * coefficients that are not yet normalised and hands them to writeCoefficients, which divides them
 * by a0 before storing them in the Biquad. A pending switch takes one block whose output
 * crossfades linearly between input and filter output, and prepare then clears the state and snaps
 * the glides.
 */
#include "framework/EQFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace juce
{
namespace
{
using Fast = juce::dsp::FastMathApproximations;

// Clamp that also maps NaN into the range (to the upper limit).
float limit (float value, float lo, float hi) noexcept
{
    return std::fmax (lo, std::fmin (hi, value));
}

float limitQ (float value) noexcept    { return limit (value, EQFilter::minimumQ, EQFilter::maximumQ); }
float limitGain (float value) noexcept { return limit (value, EQFilter::minimumGain, EQFilter::maximumGain); }
} // namespace

// The glide length is set here once, as a count of samples, so prepare's sample rate never changes
// it.
EQFilter::EQFilter()
{
    frequency.reset (rampSteps);
    q.reset (rampSteps);
    gain.reset (rampSteps);
}

EQFilter::~EQFilter() = default;

void EQFilter::prepare (double rate)
{
    // A rate that is zero, negative, NaN or infinite falls back to the last design rate, so
    // angularFrequency never divides by it.
    if (! (std::isfinite (rate) && rate > 0.0))
        rate = (double) designRate;

    clearState();
    sampleRate = (float) rate;
    designRate = (float) rate;

    // Skipping the whole ramp lands each glide on its target, so a freshly prepared band starts
    // from its settled response and not from a half-finished glide.
    frequency.skip (rampSteps);
    q.skip (rampSteps);
    gain.skip (rampSteps);

    (this->*designer) (frequency.getCurrentValue(), q.getCurrentValue(), gain.getCurrentValue());
}

void EQFilter::redesignIfMoving()
{
    // All three glides advance on the same sample, even those at rest (they then return their
    // target), so each design sees values from one instant.
    if (gain.isSmoothing() || q.isSmoothing() || frequency.isSmoothing())
    {
        const float nextGain = gain.getNextValue();
        const float nextQ = q.getNextValue();
        const float nextFrequency = frequency.getNextValue();
        (this->*designer) (nextFrequency, nextQ, nextGain);
    }
}

void EQFilter::processBlock (float* samples, int n)
{
    if (n <= 0)
        return; // an empty block leaves a pending switch for the next one, so it still fades

    // With no switch pending, an inactive band leaves the block untouched and an active one
    // filters it sample by sample.
    if (! togglePending)
    {
        if (! active)
            return;

        for (int i = 0; i < n; ++i)
        {
            redesignIfMoving();
            samples[i] = processSample (samples[i]);
        }
        return;
    }

    if (active)
    {
        // Switching off: from the filtered signal back to the input.
        for (int i = 0; i < n; ++i)
        {
            redesignIfMoving();
            const float x = samples[i];
            const float y = processSample (x);
            // t runs from 0 to (n-1)/n, so the first sample is all filter output and the last is
            // nearly all input; with n = 4 the input weights are 0, 0.25, 0.5 and 0.75.
            const float t = (float) i / (float) n;
            samples[i] = t * x + (1.0f - t) * y;
        }

        active = false;
        togglePending = false;
        // Clearing the state after fading out means a later switch-on starts from an empty filter
        // and not from this block's tail.
        prepare ((double) designRate);
    }
    else
    {
        // Switching on: from the input to the filtered signal, from a cleared filter.
        prepare ((double) designRate);

        // The filter was just prepared, so its output starts from a cleared state while its weight
        // rises from 0 to (n-1)/n.
        for (int i = 0; i < n; ++i)
        {
            redesignIfMoving();
            const float x = samples[i];
            const float y = processSample (x);
            const float t = (float) i / (float) n;
            samples[i] = t * y + (1.0f - t) * x;
        }

        active = true;
        togglePending = false;
    }
}

void EQFilter::setFrequency (float hz) noexcept
{
    if (std::isfinite (hz))
        frequency.setTargetValue (hz);
}

void EQFilter::setQ (float newQ) noexcept
{
    if (std::isfinite (newQ))
        q.setTargetValue (newQ);
}

void EQFilter::setGain (float linearGain) noexcept
{
    if (std::isfinite (linearGain))
        gain.setTargetValue (linearGain);
}

float EQFilter::angularFrequency (float f) const noexcept
{
    // The frequency is kept between 0.0004 and 0.49 of the design rate and then turned into
    // radians per sample; at 48 kHz a 10 Hz request becomes 19.2 Hz, giving w = 2π·19.2/48000 ≈
    // 0.00251.
    const float limited = limit (f, minimumFrequencyRatio * designRate, maximumFrequencyRatio * designRate);
    return 6.2831855f * limited / designRate;
}

void EQFilter::writeCoefficients (float a0, float b0, float b1, float b2, float a1, float a2) noexcept
{
    // a0 is kept before normalising, and dividing every term by it lets the Biquad run with a0
    // equal to 1.
    denominator[0] = a0;
    setCoefficients (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0);
}

void EQFilter::designPeak (float f, float qValue, float gainValue)
{
    const float w = angularFrequency (f);
    const float g0 = limitGain (gainValue);
    // n is cot(w/2); a gain below 1 enlarges the denominator term e and a gain above 1 the
    // numerator term g, so the response for gain G is the inverse of the one for 1/G, and at G = 1
    // numerator and denominator match and the band passes the signal unchanged.
    const float n = 1.0f / Fast::tan (w / 2.0f);
    const float nn = n * n;
    const float nq = n / limitQ (qValue);
    const float e = g0 < 1.0f ? nq / g0 : nq;
    const float g = g0 > 1.0f ? nq * g0 : nq;

    writeCoefficients (e + nn + 1.0f,
                       g + nn + 1.0f, 2.0f * (1.0f - nn), nn - g + 1.0f,
                       2.0f * (1.0f - nn), nn - e + 1.0f);
}

void EQFilter::designNotch (float f, float qValue, float)
{
    const float w = angularFrequency (f);
    // The gain argument is ignored: the numerator's zeros lie on the unit circle at w, and Q sets
    // the width of the notch through alpha.
    const float alpha = Fast::sin (w) / (2.0f * limitQ (qValue));
    const float c = Fast::cos (w);

    writeCoefficients (1.0f + alpha,
                       1.0f, -2.0f * c, 1.0f,
                       -2.0f * c, 1.0f - alpha);
}

void EQFilter::designLowShelf (float f, float qValue, float gainValue)
{
    const float w = angularFrequency (f);
    // With A = 1 every numerator term equals its denominator term, so a gain of 1 leaves the
    // signal unchanged.
    const float A = std::sqrt (limitGain (gainValue));
    const float c = Fast::cos (w);
    const float s = Fast::sin (w);
    const float r = std::sqrt (A) * s / limitQ (qValue);

    writeCoefficients ((A + 1.0f) + (A - 1.0f) * c + r,
                       A * ((A + 1.0f) - (A - 1.0f) * c + r),
                       2.0f * A * ((A - 1.0f) - (A + 1.0f) * c),
                       A * ((A + 1.0f) - (A - 1.0f) * c - r),
                       -2.0f * ((A - 1.0f) + (A + 1.0f) * c),
                       (A + 1.0f) + (A - 1.0f) * c - r);
}

void EQFilter::designHighShelf (float f, float qValue, float gainValue)
{
    const float w = angularFrequency (f);
    const float A = std::sqrt (limitGain (gainValue));
    // The low shelf's formulas with the sign of every (A - 1) term flipped, which moves the gain
    // to the high frequencies.
    const float c = Fast::cos (w);
    const float s = Fast::sin (w);
    const float r = std::sqrt (A) * s / limitQ (qValue);

    writeCoefficients ((A + 1.0f) - (A - 1.0f) * c + r,
                       A * ((A + 1.0f) + (A - 1.0f) * c + r),
                       -2.0f * A * ((A - 1.0f) + (A + 1.0f) * c),
                       A * ((A + 1.0f) + (A - 1.0f) * c - r),
                       2.0f * ((A - 1.0f) - (A + 1.0f) * c),
                       (A + 1.0f) - (A - 1.0f) * c - r);
}

void EQFilter::designLowPass (float f, float qValue, float)
{
    const float w = angularFrequency (f);
    // The numerator 1, 2, 1 sums to 4, and so does the denominator (nq+nn+1 + 2-2nn + nn-nq+1), so
    // the gain at DC is exactly 1.
    const float n = 1.0f / Fast::tan (w / 2.0f);
    const float nn = n * n;
    const float nq = n / limitQ (qValue);

    writeCoefficients (nq + nn + 1.0f,
                       1.0f, 2.0f, 1.0f,
                       2.0f * (1.0f - nn), nn - nq + 1.0f);
}

void EQFilter::designHighPass (float f, float qValue, float)
{
    const float w = angularFrequency (f);
    // The numerator sums to zero, which removes DC; at z = -1 both numerator and denominator come
    // to 4nn, a gain of 1.
    const float n = 1.0f / Fast::tan (w / 2.0f);
    const float nn = n * n;
    const float nq = n / limitQ (qValue);

    writeCoefficients (nq + nn + 1.0f,
                       nn, -2.0f * nn, nn,
                       2.0f * (1.0f - nn), nn - nq + 1.0f);
}
} // namespace juce
