#include <gtest/gtest.h>

#include "framework/EnvelopeGainComputer.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <limits>

namespace
{
EnvelopeGainComputer makeComputer()
{
    EnvelopeGainComputer g;
    g.setAttackTable ({ 0.1, 0.2, 0.3, 0.4 });
    g.setReleaseTable ({ 0.9, 0.8, 0.7, 0.6 });
    g.setResolution (4.0); // entry per quarter of level
    return g;
}
} // namespace

TEST (EnvelopeGainComputer, AttackOrReleaseCoefficientByLevel)
{
    struct Case
    {
        double envelope, level;
        double coefficient;
    };

    const Case cases[] = {
        { 0.0, 0.3, 0.2 },     // rising: attack entry int(4 × 0.3) = 1
        { 0.0, 0.6, 0.3 },     // rising: entry 2
        { 1.0, 0.1, 0.9 },     // falling: release entry 0
        { 1.0, 0.5, 0.7 },     // falling: release entry 2
        { 0.0, 100.0, 0.4 },   // far beyond the table: last entry
        { 0.0, 1.0e300, 0.4 }, // a level that would overflow an int
        { 1.0, -5.0, 0.9 },    // negative level: entry 0
    };

    for (const auto& c : cases)
    {
        auto g = makeComputer();
        g.setEnvelope (c.envelope);
        const double expected = (1.0 - c.coefficient) * c.level + c.coefficient * c.envelope;
        EXPECT_EQ (g.process (c.level, -1.0e301), expected) << c.level;
        EXPECT_EQ (g.getEnvelope(), expected) << c.level;
    }
}

TEST (EnvelopeGainComputer, ShorterTableGivesZeroCoefficientBeyondItsEnd)
{
    EnvelopeGainComputer g;
    g.setAttackTable ({ 0.5 });
    g.setReleaseTable ({ 0.5, 0.5, 0.5, 0.5 });
    g.setResolution (4.0);
    g.setEnvelope (0.0);
    EXPECT_EQ (g.process (0.75, 0.0), 0.75); // rising, entry 3 lies beyond the attack table: follows at once
    EXPECT_EQ (g.process (0.25, 0.0), 0.5);  // falling, release entry 1
}

TEST (EnvelopeGainComputer, SoftKneeBelowTheThreshold)
{
    EnvelopeGainComputer g; // no tables: the envelope follows the level at once
    for (double level : { 0.0, 0.5, 3.0, 10.0 })
        for (double threshold : { 1.0, 6.0, 30.0 })
        {
            const double out = g.process (level, threshold);
            if (threshold > level)
            {
                const double d = threshold - level;
                EXPECT_EQ (out, threshold - (24.0 - 24.0 / (d / 24.0 + 1.0)));
                EXPECT_NEAR (out, level + d * d / (24.0 + d), 1e-12);
                EXPECT_GT (out, level);
                EXPECT_LT (out, threshold);
            }
            else
            {
                EXPECT_EQ (out, level); // at or above the threshold: the envelope itself
            }
        }
}

TEST (EnvelopeGainComputer, NonFiniteLevelsLeaveTheEnvelopeAlone)
{
    auto g = makeComputer();
    g.setEnvelope (0.5);

    AllocationCounter::Scope scope;
    EXPECT_EQ (g.process (std::numeric_limits<double>::quiet_NaN(), 0.0), 0.5);
    EXPECT_EQ (g.process (std::numeric_limits<double>::infinity(), 0.0), 0.5);
    EXPECT_EQ (g.process (-std::numeric_limits<double>::infinity(), 0.0), 0.5);
    EXPECT_EQ (scope.count(), 0u);
}
