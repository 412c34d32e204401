/*
 * Runs one channel of the tape saturator: drive gain, zero-stuffed upsampling through a
 * three-stage filter cascade, tanh soft clip, a second cascade, then decimation by keeping every
 * oversampling-th sample. Blocks are cut into slices that fit both fixed buffers. The cascade
 * states carry over between slices and calls. processPair goes through processPairWith with an
 * output stage that writes the two arrays.
 */
#include "engine/effects/TapeSaturator.h"

#include <algorithm>
#include <cmath>
#include <iterator>


void TapeSaturator::prepare (double sampleRate) noexcept
{
    // Factors below 2 are raised to 2.
    oversampling = std::max (2, requestedOversampling);

    // At 48 kHz the oversampled rate is 96 kHz; cutoffFor gives 20 kHz, and the coefficient is sin
    // (20000 x pi / 96000) ≈ 0.609.
    const float rate = (float) oversampling * (float) sampleRate;
    upOmega = (float) (3.141592653589793 / (double) rate);
    downOmega = upOmega;
    upCoefficient = std::sin (cutoffFor (rate) * upOmega);
    downCoefficient = upCoefficient;

    reset();
}

void TapeSaturator::reset() noexcept
{
    std::fill (std::begin (upState), std::end (upState), 0.0f);
    std::fill (std::begin (downState), std::end (downState), 0.0f);
}

void TapeSaturator::process (const float* input, const float* drive, float* output, int numSamples) noexcept
{
    // With factor 2 a slice is min (16384, 16384) = 16384 input samples.
    const int sliceLength = std::min (stagingSize, oversampledSize / oversampling);

    for (int start = 0; start < numSamples; start += sliceLength)
    {
        const int n = std::min (sliceLength, numSamples - start);
        const float* in = input + start;
        const float* dr = drive + start;

        for (int i = 0; i < n; ++i)
            stagingBuffer[i] = (dr[i] * 59.0f + 1.0f) * in[i];

        upsample (stagingBuffer, oversampledBuffer, n);

        const int count = n * oversampling;

        TanhSoftClip::processBlock (oversampledBuffer, count);

        filter (oversampledBuffer, count, downCoefficient, downState);

        float* out = output + start;

        // Decimation keeps the filtered sample at each input position, the first of every group of
        // oversampling samples.
        for (int i = 0; i < n; ++i)
            out[i] = oversampledBuffer[i * oversampling];
    }
}

void TapeSaturator::upsample (const float* input, float* oversampled, int numSamples) noexcept
{
    const int count = numSamples * oversampling;
    // Zeroing first leaves the samples between the stuffed inputs at zero.
    std::fill (oversampled, oversampled + count, 0.0f);

    for (int i = 0; i < numSamples; ++i)
        oversampled[i * oversampling] = (float) oversampling * input[i];

    filter (oversampled, count, upCoefficient, upState);
}

void TapeSaturator::filter (float* samples, int count, float f, float* state) noexcept
{
    float l1 = state[0], h1 = state[1], b1 = state[2];
    float l2 = state[3], h2 = state[4], b2 = state[5];
    float l3 = state[6], h3 = state[7], b3 = state[8];

    for (int i = 0; i < count; ++i)
    {
        const float x = samples[i];

        for (int pass = 0; pass < 2; ++pass)
        {
            l1 = l1 + f * b1;
            h1 = x - l1 - b1;
            b1 = b1 + f * h1;
        }

        for (int pass = 0; pass < 2; ++pass)
        {
            l2 = l2 + f * b2;
            h2 = l1 - l2 - b2;
            b2 = b2 + f * h2;
        }

        // The third stage runs once and takes the second stage's next band value.
        const float c = b2 + f * h2;
        l3 = (l3 + f * b3) + f * c;
        h3 = l2 - l3 - c;
        b3 = c + f * h3;

        samples[i] = l3;
    }

    state[0] = l1; state[1] = h1; state[2] = b1;
    state[3] = l2; state[4] = h2; state[5] = b2;
    state[6] = l3; state[7] = h3; state[8] = b3;
}

void TapeSaturator::processPair (TapeSaturator& left, TapeSaturator& right, const float* inLeft, const float* inRight,
                                 const float* drive, float* outLeft, float* outRight, int numSamples) noexcept
{
    processPairWith (left, right, inLeft, inRight, drive, numSamples,
                     [outLeft, outRight] (int i, float yLeft, float yRight) noexcept
                     {
                         outLeft[i] = yLeft;
                         outRight[i] = yRight;
                     });
}
