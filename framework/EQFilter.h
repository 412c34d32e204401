// One equaliser band: a biquad whose frequency, Q and gain glide linearly over
// 500 samples (the coefficients are redesigned per sample while they move) and
// that fades in and out across one block when switched on or off.
#pragma once

#include "framework/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce
{
class EQFilter : public Biquad
{
public:
    /** Writes the five coefficients for a frequency in Hz, a Q and a linear gain. */
    using Designer = void (EQFilter::*) (float frequency, float q, float gain);

    /** Length of the parameter glides, in samples, whatever the sample rate. */
    static constexpr int rampSteps = 500;

    /** Limits the designers keep their arguments in: the frequency stays above
        zero and below the Nyquist frequency (so that the sine, cosine and tangent
        approximations are used where they hold), Q and gain stay above zero and
        finite, so that no designer divides by zero. The lower frequency limit
        follows the sample rate: below it, the poles lie so close to 1 that
        single-precision coefficients can no longer keep the band stable. */
    static constexpr float minimumFrequencyRatio = 0.0004f; // of the sample rate (19.2 Hz at 48 kHz)
    static constexpr float maximumFrequencyRatio = 0.49f;   // of the sample rate
    static constexpr float minimumQ = 0.1f;
    static constexpr float maximumQ = 40.0f;
    static constexpr float minimumGain = 0.01f;             // -40 dB
    static constexpr float maximumGain = 100.0f;            // +40 dB

    EQFilter();
    ~EQFilter() override;

    /** Clears the state, takes the sample rate in Hz (rates that are not
        positive and finite keep the previous one), lets the glides skip 500
        steps and designs the coefficients for the current values. */
    void prepare (double rate) override;

    /** Filters n samples in place, redesigning while a glide moves and fading
        across the block when a switch is pending. */
    void processBlock (float* samples, int n) override;

    /** Glide targets; values that are not finite are ignored. */
    void setFrequency (float hz) noexcept;
    void setQ (float newQ) noexcept;
    void setGain (float linearGain) noexcept;

    /** Chooses the response (a null designer is ignored); takes effect at the next design. */
    void setDesigner (Designer newDesigner) noexcept
    {
        if (newDesigner != nullptr)
            designer = newDesigner;
    }

    /** Switches the band in or out of the signal path; the change is faded
        across the next processed block. */
    void setActive (bool shouldBeActive) noexcept { togglePending = (shouldBeActive != active); }

    bool isActive() const noexcept { return active; }
    bool isTogglePending() const noexcept { return togglePending; }
    float getDesignRate() const noexcept { return designRate; }

    // The designers (frequency in Hz, Q, linear gain).
    void designPeak (float frequency, float q, float gain);
    void designNotch (float frequency, float q, float gain);
    void designLowShelf (float frequency, float q, float gain);
    void designHighShelf (float frequency, float q, float gain);
    void designLowPass (float frequency, float q, float gain);
    void designHighPass (float frequency, float q, float gain);

private:
    void redesignIfMoving();
    void writeCoefficients (float a0, float b0, float b1, float b2, float a1, float a2) noexcept;
    float angularFrequency (float frequency) const noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> frequency;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> q;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;
    Designer designer = &EQFilter::designPeak;
    bool active = false;
    bool togglePending = false;
    float designRate = 48000.0f;
};
} // namespace juce
