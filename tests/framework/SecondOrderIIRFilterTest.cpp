/*
 * Checks a two-pole, two-zero stage built from coefficients given for 48 kHz. prepareToPlay keeps
 * those coefficients untouched at exactly 48 kHz and derives new ones at any other rate. The
 * derived ones must match near 48 kHz, keep the DC and Nyquist gains, stay within 0.1 dB in the
 * audible band and stay stable on long noise without allocating. Unprepared channels and invalid
 * rates must pass samples through or keep the coefficients finite.
 */
#include <gtest/gtest.h>

#include "framework/SecondOrderIIRFilter.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <complex>
#include <cstring>

using Coefficients = SecondOrderIIRFilter::Coefficients;

namespace
{
// Compares stored bits rather than values, so +0.0 and -0.0 count as different where == would call
// them equal.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// z holds e^(-j·2π·hz/rate), so num and den are the two polynomials in z^-1 on the unit circle,
// and the result is the linear gain at hz, e.g. 1.0 where the stage leaves that frequency
// unchanged.
double magnitudeAt (const Coefficients& c, double hz, double rate)
{
    const auto z = std::polar (1.0, -2.0 * M_PI * hz / rate); // z^-1
    const auto num = c.b0 + c.b1 * z + c.b2 * z * z;
    const auto den = 1.0 + c.a1 * z + c.a2 * z * z;
    return std::abs (num / den);
}

const Coefficients stages[] = { SecondOrderIIRFilter::kWeightingShelf48k, SecondOrderIIRFilter::kWeightingHighPass48k };
const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
} // namespace

TEST (SecondOrderIIRFilter, At48kHzKeepsTheGivenCoefficientsBitForBit)
{
    for (const auto& given : stages)
    {
        SecondOrderIIRFilter stage (given);
        stage.prepareToPlay (44100.0, 2);
        stage.prepareToPlay (48000.0, 2);
        const auto& c = stage.getCoefficients();
        EXPECT_TRUE (sameBits (c.b0, given.b0));
        EXPECT_TRUE (sameBits (c.b1, given.b1));
        EXPECT_TRUE (sameBits (c.b2, given.b2));
        EXPECT_TRUE (sameBits (c.a1, given.a1));
        EXPECT_TRUE (sameBits (c.a2, given.a2));
        EXPECT_EQ (stage.getNumChannels(), 2);
    }
}

TEST (SecondOrderIIRFilter, RederivationReproducesTheGivenStageNear48kHz)
{
    for (const auto& given : stages)
    {
        SecondOrderIIRFilter stage (given);
        stage.prepareToPlay (48000.0 * (1.0 + 1e-12), 1); // takes the re-derivation path
        const auto& c = stage.getCoefficients();
        EXPECT_NEAR (c.b0, given.b0, 1e-9);
        EXPECT_NEAR (c.b1, given.b1, 1e-9);
        EXPECT_NEAR (c.b2, given.b2, 1e-9);
        EXPECT_NEAR (c.a1, given.a1, 1e-9);
        EXPECT_NEAR (c.a2, given.a2, 1e-9);
    }
}

TEST (SecondOrderIIRFilter, OtherRatesKeepTheResponseAndStayStable)
{
    for (const auto& given : stages)
        for (double rate : rates)
        {
            SecondOrderIIRFilter stage (given);
            stage.prepareToPlay (rate, 2);
            const auto& c = stage.getCoefficients();

            // Poles inside the unit circle.
            EXPECT_LT (std::abs (c.a2), 1.0) << rate;
            EXPECT_LT (std::abs (c.a1), 1.0 + c.a2) << rate;

            // Gains at DC and at the Nyquist frequency are those of the prototype.
            const double dc = (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2);
            // DC is z = 1, where every coefficient adds; Nyquist is z = -1, where the odd-order
            // terms b1 and a1 change sign.
            const double nyquist = (c.b0 - c.b1 + c.b2) / (1.0 - c.a1 + c.a2);
            EXPECT_NEAR (dc, (given.b0 + given.b1 + given.b2) / (1.0 + given.a1 + given.a2), 1e-9) << rate;
            EXPECT_NEAR (nyquist, (given.b0 - given.b1 + given.b2) / (1.0 - given.a1 + given.a2), 1e-9) << rate;

            // In the audible band the response moves by less than 0.1 dB from the 48 kHz one.
            for (double hz : { 20.0, 100.0, 1000.0, 1700.0, 5000.0, 9000.0 })
                EXPECT_NEAR (20.0 * std::log10 (magnitudeAt (c, hz, rate) / magnitudeAt (given, hz, 48000.0)), 0.0, 0.1)
                    << rate << " Hz, at " << hz;

            // Long noise stays finite, and processing allocates nothing.
            AllocationCounter::Scope scope;
            // A linear congruential generator gives the same noise on every run. seed >> 8 keeps
            // the top 24 bits, 0 to 16777215, and dividing by 2^23 and subtracting 1 maps them to
            // [-1, 1), e.g. 8388608 gives 0.0.
            unsigned seed = 1;
            double peak = 0.0;
            for (int i = 0; i < 100000; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                const double x = (double) (seed >> 8) / 8388608.0 - 1.0;
                peak = std::max (peak, std::abs (stage.processSample (i & 1, x)));
            }
            EXPECT_EQ (scope.count(), 0u);
            EXPECT_TRUE (std::isfinite (peak));
            EXPECT_LT (peak, 10.0);
        }
}

TEST (SecondOrderIIRFilter, HighPassRemovesDirectCurrent)
{
    SecondOrderIIRFilter stage (SecondOrderIIRFilter::kWeightingHighPass48k);
    stage.prepareToPlay (48000.0, 1);
    double y = 1.0;
    // One second of constant 1.0 at 48 kHz, so a high-pass with zero gain at DC must have decayed
    // to within 1e-6 of zero by the last sample.
    for (int i = 0; i < 48000; ++i)
        y = stage.processSample (0, 1.0);
    EXPECT_NEAR (y, 0.0, 1e-6);
}

TEST (SecondOrderIIRFilter, UnpreparedChannelsAndBadRatesAreHarmless)
{
    SecondOrderIIRFilter stage (SecondOrderIIRFilter::kWeightingShelf48k);
    EXPECT_EQ (stage.processSample (0, 0.5), 0.5); // not prepared: passes through
    // A zero rate and a negative channel count leave no channels and the 48 kHz coefficients in
    // place.
    stage.prepareToPlay (0.0, -3);
    EXPECT_EQ (stage.getNumChannels(), 0);
    EXPECT_TRUE (sameBits (stage.getCoefficients().a1, SecondOrderIIRFilter::kWeightingShelf48k.a1));
    // A NaN rate must not reach the coefficients, and channel 5 lies outside the single prepared
    // channel, so it passes through unchanged.
    stage.prepareToPlay (std::nan (""), 1);
    EXPECT_TRUE (std::isfinite (stage.getCoefficients().b0));
    EXPECT_EQ (stage.processSample (5, 0.25), 0.25);
}
