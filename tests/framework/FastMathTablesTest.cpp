/*
 * Checks the shared lookup tables for fast natural logarithms and base-2 exponentials. The log
 * table is read back through a local helper that splits a float's bits with the table's own masks
 * and compares the result with std::log. The exp2 table's mantissas are rebuilt into doubles and
 * compared with std::exp2. A threaded test checks that concurrent initialisation hands every
 * thread the same table objects, and each test calls the init function before using the getter.
 */
#include <gtest/gtest.h>

#include "framework/FastMathTables.h"

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// ln(x) for a positive normal float from the table: exponent times ln 2 plus
// the entry's value and slope times the position inside the entry.
double lookUpLog (const FastMathTables::LogTable& t, float x)
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    // The mask keeps the mantissa bits above the low 12, and the shift gives an entry index from 0
    // to 2047; for example, x = 1.5 has mantissa bits 0x400000, which gives index 1024, the entry
    // the test expects to hold ln 1.5.
    const int index = (bits & t.indexMask[0]) >> 12;
    const int fraction = bits & t.fractionMask[0];
    // Masked exponent bits times the scale, minus 127 ln 2, removes the float exponent bias so
    // that only the unbiased exponent's share of the logarithm remains.
    const double exponentPart = (double) (bits & t.exponentMask[0]) * (double) t.scale[0] - 127.0 * std::log (2.0);
    return exponentPart + (double) t.entries[2 * index] + (double) t.entries[2 * index + 1] * (double) fraction;
}
} // namespace

TEST (FastMathTables, LogTableGivesNaturalLogarithms)
{
    initFastLogTable();
    const auto& t = FastMathTables::getLogTable();

    EXPECT_EQ (t.entries[0], 0.0f);
    EXPECT_EQ (t.entries[2 * 1024], (float) std::log (1.5));
    // Each odd entry is a slope per unit of the 12 low fraction bits: the derivative of ln at the
    // entry's start, 1/(1 + i/2048), divided by 2^23.
    EXPECT_EQ (t.entries[2 * 2047 + 1], (float) (1.0 / ((1.0 + 2047.0 / 2048.0) * 8388608.0)));
    EXPECT_EQ (t.exponentMask[3], 0x7f800000);
    EXPECT_EQ (t.indexMask[2], 0x007ff000);
    EXPECT_EQ (t.fractionMask[1], 0x00000fff);
    EXPECT_EQ (t.one[0], 1.0f);

    // Stepping by a factor of 1.0137 across seven decades makes the samples fall at many different
    // positions inside the entries.
    for (float x = 1.0e-3f; x < 1.0e4f; x *= 1.0137f)
        ASSERT_NEAR (lookUpLog (t, x), std::log ((double) x), 1e-5) << x;

    // Continuous across entry boundaries: the last step of an entry meets the next entry.
    for (int i = 0; i < 2046; ++i)
        ASSERT_NEAR ((double) t.entries[2 * i] + (double) t.entries[2 * i + 1] * 4096.0, (double) t.entries[2 * i + 2], 1e-6) << i;
}

TEST (FastMathTables, Exp2TableHoldsExactMantissas)
{
    initFastExp2Table();
    const auto& t = FastMathTables::getExp2Table();

    for (int i = 0; i < FastMathTables::exp2TableSize; ++i)
    {
        // Exponent field 1023 puts the double in [1, 2), so the stored 52-bit mantissa alone
        // decides the value, which must equal 2^(i/2048) exactly.
        const std::uint64_t bits = (std::uint64_t (1023) << 52) | t.mantissas[i];
        double v;
        std::memcpy (&v, &bits, sizeof (v));
        ASSERT_EQ (v, std::exp2 ((double) i / 2048.0)) << i;
    }

    // Because e^x = 2^(x / ln 2), multiplying by 2048 / ln 2 turns a natural exponent into steps
    // of 1/2048 in base 2, and the inverse scale undoes this.
    EXPECT_DOUBLE_EQ (t.scale, 2048.0 / std::log (2.0));
    EXPECT_DOUBLE_EQ (t.inverseScale * t.scale, 1.0);
}

TEST (FastMathTables, BuiltOnceWhenManyThreadsAskTogether)
{
    // There is one slot per thread and each thread writes only its own index; join() makes those
    // writes visible before they are compared.
    std::vector<const void*> logTables (8), expTables (8);
    std::vector<std::thread> threads;

    for (size_t i = 0; i < 8; ++i)
        threads.emplace_back ([&, i] {
            initFastLogTable();
            initFastExp2Table();
            logTables[i] = &FastMathTables::getLogTable();
            expTables[i] = &FastMathTables::getExp2Table();
        });

    for (auto& th : threads)
        th.join();

    for (size_t i = 1; i < 8; ++i)
    {
        EXPECT_EQ (logTables[i], logTables[0]);
        EXPECT_EQ (expTables[i], expTables[0]);
    }
}
