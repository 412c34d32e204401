// The tape delay's saturator for one channel: a drive gain, then a tanh soft clip
// run at twice the sample rate between an interpolation and a decimation filter
// cascade. Both working buffers live inside the object.
#pragma once

class TapeSaturator
{
public:
    /** Input samples one pass can hold; longer blocks are processed in slices. */
    static constexpr int stagingSize = 16384;
    /** Oversampled samples one pass can hold. */
    static constexpr int oversampledSize = 32768;

    TapeSaturator() = default;

    /** Sets the oversampling factor and the two cascades' coefficient for sampleRate (Hz)
        and clears the filter states. */
    void prepare (double sampleRate) noexcept;

    /** Clears the 18 filter states. */
    void reset() noexcept;

    /** Saturates numSamples of input into output; drive (0..1) is a per-sample array.
        input and output may be the same array. */
    void process (const float* input, const float* drive, float* output, int numSamples) noexcept;

    /** The same as left.process (inLeft, drive, outLeft, n) followed by right.process (inRight,
        drive, outRight, n), bit for bit, with the two channels' interpolation and decimation
        cascades run side by side in vector lanes. Inputs and outputs may be the same arrays. */
    static void processPair (TapeSaturator& left, TapeSaturator& right, const float* inLeft, const float* inRight,
                             const float* drive, float* outLeft, float* outRight, int numSamples) noexcept;

    /** Zero-stuffs numSamples of input into oversampled (numSamples x oversampling
        samples, gain equal to the factor) and runs the interpolation cascade over them. */
    void upsample (const float* input, float* oversampled, int numSamples) noexcept;

    /** Runs one three-stage cascade in place over count samples with the coefficient
        and the nine states (low, high, band of each stage) given. */
    static void filter (float* samples, int count, float coefficient, float* state) noexcept;

    //==============================================================================
    int oversampling = 2;            // factor in use
    float upOmega = 0.0f;            // pi / (oversampling x sample rate)
    float upCoefficient = 0.0f;      // sin (20000 x upOmega)
    float upState[9] {};             // interpolation cascade
    float downOmega = 0.0f;
    float downCoefficient = 0.0f;
    float downState[9] {};           // decimation cascade
    int requestedOversampling = 2;
    float stagingBuffer[stagingSize] {};
    float oversampledBuffer[oversampledSize] {};
};
