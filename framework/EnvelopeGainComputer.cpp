/*
 * Runs one step of the follower. The level picks a table index, rises use the attack table and
 * everything else the release table, and the envelope moves towards the level by one minus that
 * coefficient.
 */
#include "framework/EnvelopeGainComputer.h"

#include <algorithm>
#include <cmath>

EnvelopeGainComputer::EnvelopeGainComputer() = default;
EnvelopeGainComputer::~EnvelopeGainComputer() = default;

double EnvelopeGainComputer::process (double level, double threshold) noexcept
{
    if (std::isfinite (level))
    {
        // Clamp in floating point before converting, so that no level can
        // produce an out-of-range integer.
        const auto tableLength = std::max (attackTable.size(), releaseTable.size());
        const double position = resolution * level;
        size_t k = 0;

        if (position > 0.0 && tableLength > 0)
            k = (size_t) (int) std::min (position, (double) (tableLength - 1));

        double c = 0.0;

        if (level > envelope)
            c = k < attackTable.size() ? attackTable[k] : 0.0;
        else
            c = k < releaseTable.size() ? releaseTable[k] : 0.0;

        envelope = (1.0 - c) * level + c * envelope;
    }

    if (threshold > envelope)
    {
        const double d = threshold - envelope;
        // With threshold 0 and envelope -24, d = 24 and the result is 0 - (24 - 12) = -12; as d
        // grows, the result approaches threshold - 24.
        return threshold - (24.0 - 24.0 / (d / 24.0 + 1.0));
    }

    return envelope;
}
