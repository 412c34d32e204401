#include "framework/SecondOrderIIRFilter.h"

#include <cmath>

SecondOrderIIRFilter::SecondOrderIIRFilter (const Coefficients& c)
    : coefficients48k (c), coefficients (c)
{
    // The bilinear-transformed prototype H(s) = (vh s² + vb s/Q + vl) / (s² + s/Q + 1)
    // with s warped by K = tan(pi f0 / fs) gives, with d = 1 / (K/Q + 1 + K²):
    //   1 + a1 + a2 = 4 K² d,  1 - a1 + a2 = 4 d,  1 - a2 = 2 d K/Q,
    //   b0 + b1 + b2 = 4 vl K² d,  b0 - b1 + b2 = 4 vh d,  b0 - b2 = 2 vb d K/Q.
    const double sumA = 1.0 + c.a1 + c.a2;
    const double diffA = 1.0 - c.a1 + c.a2;
    const double K = std::sqrt (sumA / diffA);
    const double d = diffA / 4.0;
    const double kOverQ = (1.0 - c.a2) / (2.0 * d);

    q = K / kOverQ;
    vh = (c.b0 - c.b1 + c.b2) / diffA;
    vb = (c.b0 - c.b2) / (1.0 - c.a2);
    vl = (c.b0 + c.b1 + c.b2) / sumA;
    atanK = std::atan (K);
}

SecondOrderIIRFilter::~SecondOrderIIRFilter() = default;

void SecondOrderIIRFilter::prepareToPlay (double rate, int channels)
{
    numChannels = channels > 0 ? channels : 0;
    z1.assign ((size_t) numChannels, 0.0);
    z2.assign ((size_t) numChannels, 0.0);

    if (rate == 48000.0 || ! (std::isfinite (rate) && rate > 0.0))
    {
        coefficients = coefficients48k;
        return;
    }

    const double K = std::tan (atanK * 48000.0 / rate);
    const double KK = K * K;
    const double d = 1.0 / (K / q + 1.0 + KK);

    coefficients.b0 = (vh + vb * K / q + vl * KK) * d;
    coefficients.b1 = 2.0 * (vl * KK - vh) * d;
    coefficients.b2 = (vh - vb * K / q + vl * KK) * d;
    coefficients.a1 = 2.0 * (KK - 1.0) * d;
    coefficients.a2 = (1.0 - K / q + KK) * d;
}

void SecondOrderIIRFilter::reset() {}

double SecondOrderIIRFilter::processSample (int channel, double x) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return x;

    if (! std::isfinite (x))
        x = 0.0; // a broken input sample must not poison the state for good

    auto& s1 = z1[(size_t) channel];
    auto& s2 = z2[(size_t) channel];
    const double y = coefficients.b0 * x + s1;
    s1 = coefficients.b1 * x - coefficients.a1 * y + s2;
    s2 = coefficients.b2 * x - coefficients.a2 * y;
    return y;
}
