/*
 * Builds each table once, inside a function-local static, and hands out const references to it;
 * the init functions only force that first build. The log table stores, for each of 2048 mantissa
 * steps, ln of the step's start and a slope, together with the per-lane masks and constants that
 * the lookup uses.
 */
#include "framework/FastMathTables.h"

#include <cmath>
#include <cstring>

namespace
{
void buildLogTable (FastMathTables::LogTable& t)
{
    const int n = FastMathTables::logTableSize;

    for (int i = 0; i < n; ++i)
    {
        // Entry i starts at 1 + i/2048; for i = 1024 that is 1.5, with value ln 1.5 ≈ 0.405.
        const double x = 1.0 + (double) i / 2048.0;
        const double value = std::log (x);
        const double slope = i < n - 1
                                 ? (std::log (x + 1.0 / 2048.0 - std::ldexp (1.0, -24)) - value) / 4095.5
                                 : 1.0 / ((1.0 + 2047.0 / 2048.0) * 8388608.0);
        t.entries[2 * i] = (float) value;
        t.entries[2 * i + 1] = (float) slope;
    }

    const float scale = std::log (2.0f) * (1.0f / 8388608.0f);

    for (int lane = 0; lane < 4; ++lane)
    {
        t.exponentMask[lane] = 0x7f800000;
        t.indexMask[lane] = 0x007ff000;
        t.fractionMask[lane] = 0x00000fff;
        t.one[lane] = 1.0f;
        t.scale[lane] = scale;
    }
}

void buildExp2Table (FastMathTables::Exp2Table& t)
{
    constexpr std::uint64_t mantissaMask = (std::uint64_t (1) << 52) - 1;

    for (int i = 0; i < FastMathTables::exp2TableSize; ++i)
    {
        const double v = std::exp2 ((double) i / 2048.0);
        std::uint64_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        // Only the 52 mantissa bits are kept: every 2^(i/2048) here lies in [1, 2), so all entries
        // share the same exponent.
        t.mantissas[i] = bits & mantissaMask;
    }

    t.scale = 2048.0 / std::log (2.0);
    t.inverseScale = std::log (2.0) / 2048.0;
}
} // namespace

const FastMathTables::LogTable& FastMathTables::getLogTable()
{
    // A function-local static is initialised exactly once, even when several
    // threads arrive together.
    static const LogTable table = [] { LogTable t {}; buildLogTable (t); return t; }();
    return table;
}

const FastMathTables::Exp2Table& FastMathTables::getExp2Table()
{
    static const Exp2Table table = [] { Exp2Table t {}; buildExp2Table (t); return t; }();
    return table;
}

void initFastLogTable()  { (void) FastMathTables::getLogTable(); }
void initFastExp2Table() { (void) FastMathTables::getExp2Table(); }
