// Envelope follower with a soft-knee gain computer: the envelope follows the
// level with attack and release coefficients looked up by level, and below a
// threshold the output bends smoothly up towards it.
#pragma once

#include <vector>

class EnvelopeGainComputer
{
public:
    EnvelopeGainComputer();
    ~EnvelopeGainComputer();

    /** Coefficient tables, indexed by level × resolution (they allocate: set them outside the audio thread). */
    void setAttackTable (std::vector<double> coefficients) { attackTable = std::move (coefficients); }
    void setReleaseTable (std::vector<double> coefficients) { releaseTable = std::move (coefficients); }

    /** Table entries per unit of level. */
    void setResolution (double entriesPerUnit) noexcept { resolution = entriesPerUnit; }

    /** Sets the envelope value directly. */
    void setEnvelope (double value) noexcept { envelope = value; }
    double getEnvelope() const noexcept { return envelope; }

    /** Follows one level value and returns the computed value for the
        threshold; levels that are not finite leave the envelope unchanged. */
    double process (double level, double threshold) noexcept;

private:
    double envelope = 0.0;
    std::vector<double> attackTable;
    std::vector<double> releaseTable;
    double resolution = 1.0;
};
