/*
 * Checks juce::EQFilter, a band that takes its coefficients from a chosen designer and glides its
 * frequency, Q and gain towards new settings. The designers are compared with a double-precision
 * reference and swept through zero and extreme settings for finite, stable results. Switching the
 * band on or off is checked as a one-block linear crossfade from a cleared filter, and the glides
 * are checked to redesign only while moving and to be skipped by prepare. makeBand builds a band
 * at rest, and noise gives seeded blocks so the exact comparisons repeat.
 */
#include <gtest/gtest.h>

#include "framework/EQFilter.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using juce::EQFilter;

namespace
{
struct Coeffs
{
    // Kept in double so the reference is never rounded before the comparison.
    double b0, b1, b2, a1, a2;
};

Coeffs coefficientsOf (const juce::Biquad& f)
{
    return { f.getB0(), f.getB1(), f.getB2(), f.getA1(), f.getA2() };
}

enum class Shape { peak, notch, lowShelf, highShelf, lowPass, highPass };

// A Designer is a pointer to an EQFilter member taking frequency, Q and gain; the sweep calls it
// as (band.*designer)(f, q, g).
EQFilter::Designer designerFor (Shape s)
{
    switch (s)
    {
        case Shape::peak:      return &EQFilter::designPeak;
        case Shape::notch:     return &EQFilter::designNotch;
        case Shape::lowShelf:  return &EQFilter::designLowShelf;
        case Shape::highShelf: return &EQFilter::designHighShelf;
        case Shape::lowPass:   return &EQFilter::designLowPass;
        case Shape::highPass:  return &EQFilter::designHighPass;
    }
    // Reached only for a value outside the enum.
    return &EQFilter::designPeak;
}

const char* nameOf (Shape s)
{
    // The index order must follow the order in which the enum is declared.
    static const char* names[] = { "peak", "notch", "lowShelf", "highShelf", "lowPass", "highPass" };
    return names[(int) s];
}

// The textbook formulas in double precision with exact trigonometry, for
// settings inside the band's limits.
Coeffs referenceDesign (Shape s, double f, double q, double gain, double rate)
{
    // The frequency limits are fractions of the rate, while the Q and gain limits are fixed.
    f = std::clamp (f, (double) EQFilter::minimumFrequencyRatio * rate, (double) EQFilter::maximumFrequencyRatio * rate);
    q = std::clamp (q, (double) EQFilter::minimumQ, (double) EQFilter::maximumQ);
    gain = std::clamp (gain, (double) EQFilter::minimumGain, (double) EQFilter::maximumGain);
    const double w = 2.0 * M_PI * f / rate;
    // n = cot(w/2) is the prewarp factor for the peak and pass forms; the notch and shelves use
    // cos and sin of w instead.
    const double n = 1.0 / std::tan (w / 2.0);
    const double A = std::sqrt (gain);
    const double c = std::cos (w), sn = std::sin (w);
    const double r = std::sqrt (A) * sn / q;
    double a0 = 1, b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    switch (s)
    {
        case Shape::peak:
        {
            // A cut puts the gain into the denominator term e, and a boost puts it into the
            // numerator term g. For gain 4, g = 4n/q and e = n/q; for gain 0.25, e = 4n/q and g =
            // n/q, so boost and cut swap numerator and denominator.
            const double e = gain < 1 ? n / q / gain : n / q;
            const double g = gain > 1 ? n / q * gain : n / q;
            a0 = e + n * n + 1; b0 = g + n * n + 1; b1 = 2 * (1 - n * n); b2 = n * n - g + 1;
            a1 = 2 * (1 - n * n); a2 = n * n - e + 1;
            break;
        }
        case Shape::notch:
        {
            const double alpha = sn / (2 * q);
            a0 = 1 + alpha; b0 = 1; b1 = -2 * c; b2 = 1; a1 = -2 * c; a2 = 1 - alpha;
            break;
        }
        case Shape::lowShelf:
            a0 = (A + 1) + (A - 1) * c + r;
            b0 = A * ((A + 1) - (A - 1) * c + r); b1 = 2 * A * ((A - 1) - (A + 1) * c); b2 = A * ((A + 1) - (A - 1) * c - r);
            a1 = -2 * ((A - 1) + (A + 1) * c); a2 = (A + 1) + (A - 1) * c - r;
            break;
        case Shape::highShelf:
            a0 = (A + 1) - (A - 1) * c + r;
            b0 = A * ((A + 1) + (A - 1) * c + r); b1 = -2 * A * ((A - 1) + (A + 1) * c); b2 = A * ((A + 1) + (A - 1) * c - r);
            a1 = 2 * ((A - 1) - (A + 1) * c); a2 = (A + 1) - (A - 1) * c - r;
            break;
        case Shape::lowPass:
            a0 = n / q + n * n + 1; b0 = 1; b1 = 2; b2 = 1; a1 = 2 * (1 - n * n); a2 = n * n - n / q + 1;
            break;
        case Shape::highPass:
            a0 = n / q + n * n + 1; b0 = n * n; b1 = -2 * n * n; b2 = n * n; a1 = 2 * (1 - n * n); a2 = n * n - n / q + 1;
            break;
    }

    // Everything is divided by a0, the normalised form the band's getters return.
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

bool isFinite (const Coeffs& c)
{
    return std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2) && std::isfinite (c.a1) && std::isfinite (c.a2);
}

// Both poles strictly inside the unit circle (the stability triangle).
bool isStable (const Coeffs& c)
{
    // For z² + a1 z + a2 this needs |a2| < 1 and |a1| < 1 + a2: a1 = -1.9 with a2 = 0.95 passes
    // (1.9 < 1.95), while any a2 of 1 fails.
    return std::abs (c.a2) < 1.0 && std::abs (c.a1) < 1.0 + c.a2;
}

const Shape allShapes[] = { Shape::peak, Shape::notch, Shape::lowShelf, Shape::highShelf, Shape::lowPass, Shape::highPass };

EQFilter makeBand (Shape s, float f, float q, float gain, double rate)
{
    EQFilter band;
    band.setDesigner (designerFor (s));
    band.setFrequency (f);
    band.setQ (q);
    band.setGain (gain);
    band.prepare (rate); // the glides skip their 500 steps: the band rests at its targets
    return band;
}

// Uniform noise in -1..1 from a seeded Mersenne Twister, so each seed gives the same block on
// every run.
std::vector<float> noise (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v ((size_t) n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}
} // namespace

TEST (EQFilter, DesignersMatchDoublePrecisionFormulas)
{
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const float frequencies[] = { 20.0f, 100.0f, 1000.0f, 5000.0f, 10000.0f };
    const float qs[] = { 0.1f, 0.707f, 2.0f, 10.0f };
    const float gains[] = { 0.05f, 0.5f, 1.0f, 2.0f, 20.0f };

    // 6 shapes × 5 rates × 5 frequencies × 4 Qs × 5 gains make 3000 designs.
    for (auto shape : allShapes)
        for (auto rate : rates)
            for (auto f : frequencies)
                for (auto q : qs)
                    for (auto g : gains)
                    {
                        const auto band = makeBand (shape, f, q, g, rate);
                        const auto got = coefficientsOf (band);
                        // The rate is rounded through float before the reference uses it.
                        const auto want = referenceDesign (shape, f, q, g, (double) (float) rate);
                        const double tolerance = 1e-4; // single precision and the fast trigonometry near the Nyquist frequency
                        const double got5[] = { got.b0, got.b1, got.b2, got.a1, got.a2 };
                        const double want5[] = { want.b0, want.b1, want.b2, want.a1, want.a2 };

                        // The tolerance is absolute for coefficients up to 1 in size and relative
                        // above that.
                        for (int i = 0; i < 5; ++i)
                            ASSERT_NEAR (got5[i], want5[i], tolerance * std::max (1.0, std::abs (want5[i])))
                                << nameOf (shape) << " coefficient " << i << " at " << rate << " Hz, f " << f
                                << ", Q " << q << ", gain " << g;
                    }
}

TEST (EQFilter, PeakAtUnityGainIsTransparentAndCutMirrorsBoost)
{
    const auto flat = coefficientsOf (makeBand (Shape::peak, 1000.0f, 1.0f, 1.0f, 48000.0));
    // Unity gain makes e equal g, so numerator and denominator match and the band passes the
    // signal unchanged.
    EXPECT_NEAR (flat.b0, 1.0, 1e-6);
    EXPECT_NEAR (flat.b1, flat.a1, 1e-6);
    EXPECT_NEAR (flat.b2, flat.a2, 1e-6);

    // A cut by 1/g is the exact inverse of a boost by g: numerator and denominator swap.
    const auto boost = coefficientsOf (makeBand (Shape::peak, 1000.0f, 1.0f, 4.0f, 48000.0));
    const auto cut = coefficientsOf (makeBand (Shape::peak, 1000.0f, 1.0f, 0.25f, 48000.0));
    // The cut's numerator, normalised by its b0, must equal the boost's denominator, and the
    // boost's normalised numerator must equal the cut's denominator.
    EXPECT_NEAR (cut.b1 / cut.b0, boost.a1, 1e-5);
    EXPECT_NEAR (cut.b2 / cut.b0, boost.a2, 1e-5);
    EXPECT_NEAR (cut.a1, boost.b1 / boost.b0, 1e-5);
}

TEST (EQFilter, PreparedWithNothingSetYieldsAFiniteFilter)
{
    // A fresh band has frequency, Q and gain at 0: no designer may divide by zero.
    for (auto shape : allShapes)
    {
        EQFilter band;
        band.setDesigner (designerFor (shape));
        band.prepare (48000.0);
        const auto c = coefficientsOf (band);
        EXPECT_TRUE (isFinite (c)) << nameOf (shape);
        // The coefficients are checked first, and then noise runs through twice: the first block
        // fades the band in and the second runs it fully on.
        EXPECT_TRUE (isStable (c)) << nameOf (shape);

        auto x = noise (256, 1);
        band.setActive (true);
        band.processBlock (x.data(), (int) x.size());
        band.processBlock (x.data(), (int) x.size());
        for (float v : x)
            ASSERT_TRUE (std::isfinite (v)) << nameOf (shape);
    }
}

TEST (EQFilter, SweepFromZeroToTheLimitsGivesFiniteStableFilters)
{
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    std::vector<float> frequencies { 0.0f, 1.0f, 5.0f };
    // Frequencies run from 0 past 192 kHz, beyond every Nyquist frequency, and Q and gain run from
    // 0 to far past their maximums (1e6 and 1e9).
    for (float f = 10.0f; f < 200000.0f; f *= 1.25f)
        frequencies.push_back (f);
    std::vector<float> qs { 0.0f, 0.001f, 0.01f };
    for (float q = 0.02f; q < 100.0f; q *= 1.5f)
        qs.push_back (q);
    qs.push_back (EQFilter::maximumQ);
    qs.push_back (1.0e6f);
    std::vector<float> gains { 0.0f, 1.0e-6f };
    for (float g = 0.0005f; g < 2000.0f; g *= 2.0f)
        gains.push_back (g);
    gains.push_back (EQFilter::maximumGain);
    gains.push_back (1.0e9f);

    EQFilter band;

    for (auto shape : allShapes)
    {
        band.setDesigner (designerFor (shape));

        for (auto rate : rates)
        {
            // One band is reused throughout; prepare for each rate sets the rate the designers
            // work with.
            band.prepare (rate);

            // The designer is called directly, without the glide, so each setting is designed
            // exactly as listed.
            for (auto f : frequencies)
                for (auto q : qs)
                    for (auto g : gains)
                    {
                        (band.*designerFor (shape)) (f, q, g);
                        const auto c = coefficientsOf (band);
                        ASSERT_TRUE (isFinite (c) && isStable (c))
                            << nameOf (shape) << " at " << rate << " Hz, f " << f << ", Q " << q << ", gain " << g
                            << ": a1 " << c.a1 << " a2 " << c.a2;
                    }
        }
    }
}

TEST (EQFilter, SwitchingOnFadesInAcrossOneBlockFromAClearedFilter)
{
    const double rate = 44100.0;
    const int n = 300;
    auto band = makeBand (Shape::highShelf, 3000.0f, 0.8f, 3.0f, rate);
    auto reference = makeBand (Shape::highShelf, 3000.0f, 0.8f, 3.0f, rate);

    // Leave some state behind in the band: switching on must start cleared.
    auto junk = noise (64, 9);
    // processSample filters whether or not the band is active, so this leaves state behind; the
    // reference also relies on it without ever being switched on.
    band.processSample (junk[0]);
    band.processSample (junk[1]);

    EXPECT_FALSE (band.isActive());
    // The switch stays pending until the next block starts the fade.
    band.setActive (true);
    EXPECT_TRUE (band.isTogglePending());

    const auto input = noise (n, 2);
    auto block = input;
    band.processBlock (block.data(), n);

    for (int i = 0; i < n; ++i)
    {
        const float x = input[(size_t) i];
        const float y = reference.processSample (x);
        // t = i/n starts at 0 and never reaches 1 within the block; with n = 300, sample 150 is an
        // even mix of dry and filtered.
        const float t = (float) i / (float) n;
        // The filtered part matches a band whose state started at zero, so switching on cleared
        // the leftovers.
        ASSERT_EQ (block[(size_t) i], t * y + (1.0f - t) * x) << "sample " << i;
    }

    EXPECT_TRUE (band.isActive());
    EXPECT_FALSE (band.isTogglePending());

    // Fully on afterwards: plain filtering.
    const auto more = noise (n, 3);
    block = more;
    band.processBlock (block.data(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (block[(size_t) i], reference.processSample (more[(size_t) i]));
}

TEST (EQFilter, SwitchingOffFadesOutAcrossOneBlockAndClears)
{
    const double rate = 48000.0;
    const int n = 200;
    auto band = makeBand (Shape::lowPass, 800.0f, 0.7f, 1.0f, rate);
    auto reference = makeBand (Shape::lowPass, 800.0f, 0.7f, 1.0f, rate);

    band.setActive (true);
    const auto warm = noise (n, 4);
    auto warmBlock = warm;
    band.processBlock (warmBlock.data(), n);
    // prepare clears the reference so it can be warmed with the same noise the band saw while
    // active.
    reference.prepare (rate);
    for (float x : warm)
        reference.processSample (x);

    band.setActive (false);
    const auto input = noise (n, 5);
    auto block = input;
    band.processBlock (block.data(), n);

    for (int i = 0; i < n; ++i)
    {
        const float x = input[(size_t) i];
        const float y = reference.processSample (x);
        const float t = (float) i / (float) n;
        // The fade runs the other way: the dry weight is t = i/n and the filtered weight is 1 - t,
        // with the filter state carried on from the warm block.
        ASSERT_EQ (block[(size_t) i], t * x + (1.0f - t) * y) << "sample " << i;
    }

    EXPECT_FALSE (band.isActive());
    EXPECT_FALSE (band.isTogglePending());

    // Off: the signal passes untouched, and the filter state was cleared (an impulse
    // through the bare biquad starts from zero).
    block = input;
    band.processBlock (block.data(), n);
    EXPECT_EQ (block, input);
    reference.prepare (rate);
    // From cleared state the first output is b0 × 1 for both, so equality shows the band's state
    // was cleared.
    EXPECT_EQ (band.processSample (1.0f), reference.processSample (1.0f));
}

TEST (EQFilter, EmptyBlockKeepsTheSwitchForTheNextBlock)
{
    auto band = makeBand (Shape::peak, 1000.0f, 1.0f, 4.0f, 48000.0);
    band.setActive (true);
    // A null pointer with zero samples is accepted and does not use up the pending switch.
    band.processBlock (nullptr, 0);
    EXPECT_TRUE (band.isTogglePending());
    EXPECT_FALSE (band.isActive());

    std::vector<float> x (10, 1.0f);
    band.processBlock (x.data(), 10);
    EXPECT_EQ (x[0], 1.0f); // the fade starts from the dry signal
    EXPECT_TRUE (band.isActive());
}

TEST (EQFilter, RedesignsOnlyWhileAGlideMoves)
{
    const double rate = 48000.0;
    auto band = makeBand (Shape::peak, 1000.0f, 1.0f, 2.0f, rate);
    band.setActive (true);
    std::vector<float> block (64, 0.25f);
    band.processBlock (block.data(), 64);

    // At rest nothing redesigns: coefficients set by hand stay in place.
    band.setCoefficients (0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    // b0 = 0.5 serves as a marker, since any redesign during this block would overwrite it.
    band.processBlock (block.data(), 64);
    EXPECT_EQ (band.getB0(), 0.5f);

    // A glide redesigns on every sample, along the ramp, for exactly 500 samples.
    band.setFrequency (4000.0f);
    // A twin linear ramp from 1000 to 4000 over rampSteps samples, stepped once per sample like
    // the band's.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp (1000.0f);
    ramp.reset (EQFilter::rampSteps);
    ramp.setTargetValue (4000.0f);
    EQFilter twin = makeBand (Shape::peak, 1000.0f, 1.0f, 2.0f, rate);

    float x = 0.1f;
    for (int i = 0; i < EQFilter::rampSteps; ++i)
    {
        // With one sample per call, each call redesigns once; the first redesign already uses the
        // first step past 1000, not 1000 itself.
        band.processBlock (&x, 1);
        twin.designPeak (ramp.getNextValue(), 1.0f, 2.0f);
        ASSERT_EQ (band.getB0(), twin.getB0()) << "sample " << i;
        ASSERT_EQ (band.getA1(), twin.getA1()) << "sample " << i;
    }

    twin.designPeak (4000.0f, 1.0f, 2.0f);
    // The ramp ends exactly on 4000, so the last design equals a design at the target.
    EXPECT_EQ (band.getA2(), twin.getA2());

    band.setCoefficients (0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Once the glide has ended the band is at rest again and keeps the marker.
    band.processBlock (&x, 1);
    EXPECT_EQ (band.getB0(), 0.5f);
}

TEST (EQFilter, PrepareSkipsFiveHundredStepsOfTheGlides)
{
    // No designer is set, yet b0 matches that of a peak band.
    EQFilter band;
    band.setFrequency (1000.0f);
    band.setQ (1.0f);
    band.setGain (2.0f);
    band.prepare (48000.0);
    EXPECT_EQ (coefficientsOf (band).b0, coefficientsOf (makeBand (Shape::peak, 1000.0f, 1.0f, 2.0f, 48000.0)).b0);

    // Part-way through a glide, prepare jumps 500 steps, which ends any glide.
    band.setFrequency (2000.0f);
    band.setActive (true);
    std::vector<float> block (100, 0.0f);
    // 100 of the 500 glide steps have run, and prepare must take the remaining 400 at once.
    band.processBlock (block.data(), 100);
    band.prepare (48000.0);
    EXPECT_EQ (band.getB0(), makeBand (Shape::peak, 2000.0f, 1.0f, 2.0f, 48000.0).getB0());
}

TEST (EQFilter, IgnoresNonFiniteSettingsAndRates)
{
    auto band = makeBand (Shape::lowShelf, 500.0f, 0.7f, 2.0f, 44100.0);
    const auto before = coefficientsOf (band);
    // Each non-finite setting, and the zero and NaN rates, must be ignored, keeping the design at
    // 44100.
    band.setFrequency (std::nanf (""));
    band.setQ (INFINITY);
    band.setGain (-INFINITY);
    band.prepare (0.0);
    band.prepare (std::nan (""));
    EXPECT_EQ (band.getDesignRate(), 44100.0f);
    EXPECT_EQ (coefficientsOf (band).b0, before.b0);
    EXPECT_EQ (coefficientsOf (band).a1, before.a1);
}

TEST (EQFilter, ProcessingAllocatesNothing)
{
    auto band = makeBand (Shape::notch, 1000.0f, 2.0f, 1.0f, 48000.0);
    auto block = noise (4096, 6);

    // The scope covers switching on, a glide from two setters, a fade out, and a block while
    // inactive.
    AllocationCounter::Scope scope;
    band.setActive (true);
    band.processBlock (block.data(), 1024);
    band.setFrequency (3000.0f);
    band.setQ (0.5f);
    band.processBlock (block.data(), 1024);
    band.setActive (false);
    band.processBlock (block.data(), 1024);
    band.processBlock (block.data(), 1024);
    EXPECT_EQ (scope.count(), 0u);
}
