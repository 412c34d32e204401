// Lookup tables for fast natural logarithms and base-2 exponentials. They are
// built once, on first use, safely from any thread; initFastLogTable and
// initFastExp2Table build them ahead (at start-up) so no audio thread pays for it.
#pragma once

#include <cstdint>

class FastMathTables
{
public:
    static constexpr int logTableSize = 2048;
    static constexpr int exp2TableSize = 2048;

    /** ln over one mantissa interval: value and slope per low mantissa step. */
    struct LogTable
    {
        alignas (16) float entries[logTableSize * 2]; // pairs (value, slope)
        alignas (16) std::int32_t exponentMask[4];    // bits 23..30
        alignas (16) std::int32_t indexMask[4];       // mantissa bits 12..22: the entry
        alignas (16) std::int32_t fractionMask[4];    // mantissa bits 0..11: position in the entry
        alignas (16) float one[4];
        alignas (16) float scale[4];                  // ln 2 × 2^-23
    };

    /** 2^(i/2048) as the 52-bit mantissa field of a double, with its scales. */
    struct Exp2Table
    {
        std::uint64_t mantissas[exp2TableSize];
        double scale;        // 2048 / ln 2
        double inverseScale; // ln 2 / 2048
    };

    static const LogTable& getLogTable();
    static const Exp2Table& getExp2Table();
};

/** Builds the logarithm table if it is not built yet. */
void initFastLogTable();
/** Builds the exponential table if it is not built yet. */
void initFastExp2Table();
