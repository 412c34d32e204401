// Second-order IIR filter (transposed direct form II) with a pluggable state
// function: every new state value passes through it, so a waveshaper placed
// there saturates the filter's feedback.
#pragma once

#include <array>
#include <functional>

namespace juce
{
class Biquad
{
public:
    /** Applied to each new state value; an empty function leaves the value as it is. */
    using StateFunction = std::function<float (float)>;

    Biquad();
    virtual ~Biquad();

    /** Clears the filter state and takes the sample rate in Hz. */
    virtual void prepare (double rate);

    /** Filters one sample and returns the output; a sample that is not finite is taken as silence. */
    virtual float processSample (float x);

    /** Filters n samples in place. */
    virtual void processBlock (float* samples, int n);

    /** Sets the coefficients, already normalised so that a0 is 1. */
    void setCoefficients (float b0, float b1, float b2, float a1, float a2) noexcept;

    /** Replaces the state function (not on the audio thread: it may allocate). */
    void setStateFunction (StateFunction newFunction);

    /** The coefficients in use. */
    float getB0() const noexcept { return numerator[0]; }
    float getB1() const noexcept { return numerator[1]; }
    float getB2() const noexcept { return numerator[2]; }
    float getA1() const noexcept { return denominator[1]; }
    float getA2() const noexcept { return denominator[2]; }

    /** Sample rate in Hz given to the last prepare (48,000 until then). */
    float getSampleRate() const noexcept { return sampleRate; }

protected:
    static constexpr int order = 2;

    void clearState() noexcept;
    float applyStateFunction (float v) const;

    float sampleRate = 48000.0f;
    std::array<float, order + 1> denominator {}; // a0 (not read), a1, a2
    std::array<float, order + 1> numerator {};   // b0, b1, b2
    std::array<float, order + 1> state {};       // entries 1 and 2 hold the filter states
    StateFunction stateFunction;
};
} // namespace juce
