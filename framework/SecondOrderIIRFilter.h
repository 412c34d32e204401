// Second-order filter stage in double precision whose coefficients are given
// for 48 kHz and re-derived for any other sample rate by warping the analogue
// prototype they came from (the method used for loudness weighting filters).
#pragma once

#include <vector>

class SecondOrderIIRFilter
{
public:
    /** Normalised coefficients (a0 = 1). */
    struct Coefficients
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** Loudness weighting at 48 kHz: the high-shelving pre-filter and the high-pass. */
    static constexpr Coefficients kWeightingShelf48k { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                                       -1.69065929318241, 0.73248077421585 };
    static constexpr Coefficients kWeightingHighPass48k { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

    /** A stage from its coefficients at 48 kHz; works out the prototype
        (Q, high, band and low gains, warped corner) they describe. */
    explicit SecondOrderIIRFilter (const Coefficients& coefficientsAt48k);
    virtual ~SecondOrderIIRFilter();

    /** Sizes the per-channel state (cleared) and sets the coefficients for the
        rate in Hz: at 48,000 Hz (and for rates that are not positive and
        finite) the given ones, otherwise re-derived. Allocates. */
    virtual void prepareToPlay (double rate, int channels);

    /** Does nothing: the state is cleared by prepareToPlay. */
    virtual void reset();

    /** Filters one sample of a channel; channels outside the prepared ones pass
        unchanged, and a sample that is not finite is taken as silence. */
    double processSample (int channel, double x) noexcept;

    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    int getNumChannels() const noexcept { return numChannels; }

private:
    Coefficients coefficients48k;
    Coefficients coefficients;
    double q = 0.0, vh = 0.0, vb = 0.0, vl = 0.0, atanK = 0.0;
    int numChannels = 0;
    std::vector<double> z1, z2; // per-channel states
};
