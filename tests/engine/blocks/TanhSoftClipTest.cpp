#include "engine/blocks/TanhSoftClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#if defined (__SSE2__) || defined (_M_X64)
 #include <xmmintrin.h>
 #define ZIRNA_TEST_MXCSR 1
#else
 #define ZIRNA_TEST_MXCSR 0
#endif

namespace
{
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

float fromBits (std::uint32_t b)
{
    float x;
    std::memcpy (&x, &b, sizeof (x));
    return x;
}

using Width = TanhSoftClip::Width;

const char* nameOf (Width width)
{
    return width == Width::sixteen ? "sixteen-wide" : (width == Width::eight ? "eight-wide" : "four-wide");
}

// Every input of the lane form (at most `widest` lanes) against the one-value form, bit for
// bit (NaNs included); returns the number of differences and reports the first few.
long compareAll (const std::vector<float>& inputs, Width widest)
{
    std::vector<float> lanes (inputs);

    // Odd lengths reach the wide body, the narrower rests and the one-value tail.
    for (size_t start = 0; start < lanes.size(); start += 4099)
        TanhSoftClip::processBlock (lanes.data() + start, (int) std::min<size_t> (4099, lanes.size() - start), widest);

    long differences = 0;

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const float expected = TanhSoftClip::process (inputs[i]);

        if (bitsOf (lanes[i]) != bitsOf (expected))
        {
            if (++differences <= 5)
                ADD_FAILURE() << nameOf (widest) << ", input bits 0x" << std::hex << bitsOf (inputs[i]) << ": 0x" << bitsOf (lanes[i])
                              << " instead of 0x" << bitsOf (expected);
        }
    }

    return differences;
}

// Inputs x whose product e x lands within `spread` float steps of the argument a.
void addAround (std::vector<float>& inputs, float a, int spread)
{
    const auto centre = (std::int64_t) bitsOf (a / 2.7182817f);

    for (std::int64_t b = centre - spread; b <= centre + spread; ++b)
        if (b >= 0 && b < 0x7f800000)
        {
            inputs.push_back (fromBits ((std::uint32_t) b));
            inputs.push_back (-fromBits ((std::uint32_t) b));
        }
}

std::vector<float> testInputs()
{
    std::vector<float> inputs;

    // Every sign, exponent and a spread of mantissas: a stride through all bit patterns.
    for (std::uint64_t b = 0; b <= 0xffffffffu; b += 1021)
        inputs.push_back (fromBits ((std::uint32_t) b));

    // Where the cases of tanh change: 2^-55, 1 and 22 for its argument; for expm1 of twice
    // that, 2^-25, ln2 / 2 and 1.5 ln2, and the steps of its exponent k (every half ln2).
    for (float a : { 0x1p-55f, 0x1p-26f, 0.1732868f, 0.5198603f, 1.0f, 22.0f })
        addAround (inputs, a, 3000);

    for (int k = -3; k <= 64; ++k)
        addAround (inputs, ((float) k + 0.5f) * 0.6931472f * 0.5f, 300);

    const float specials[] = { 0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                               fromBits (0x7fa00001u), fromBits (0xffc12345u) };
    inputs.insert (inputs.end(), std::begin (specials), std::end (specials));
    return inputs;
}

#if ZIRNA_TEST_MXCSR
// Sets the processor's flush-to-zero and denormals-are-zero modes for a scope.
struct DenormalModes
{
    explicit DenormalModes (bool on) : saved (_mm_getcsr())
    {
        _mm_setcsr (on ? (saved | 0x8040u) : (saved & ~0x8040u));
    }

    ~DenormalModes() { _mm_setcsr (saved); }

    unsigned int saved;
};
#endif

// Runs check() with denormals kept and (where the processor has the modes) with denormals
// flushed and read as zero, as the plug-in runs.
template <typename Check>
void inEachDenormalMode (Check&& check)
{
   #if ZIRNA_TEST_MXCSR
    for (bool denormalsAsZero : { false, true })
    {
        SCOPED_TRACE (denormalsAsZero ? "denormals as zero" : "denormals kept");
        const DenormalModes modes (denormalsAsZero);
        check();
    }
   #else
    check();
   #endif
}
} // namespace

TEST (TanhSoftClip, ManyValuesAtOnceMatchOneAtATimeBitForBit)
{
    const auto inputs = testInputs();

    inEachDenormalMode ([&]
    {
        for (const auto widest : { Width::sixteen, Width::eight, Width::four })
            EXPECT_EQ (compareAll (inputs, widest), 0) << nameOf (widest);
    });
}

// Every one of the 2^32 inputs, for a manual check on a new platform or C library:
// ZIRNA_EVERY_TANH_INPUT=1 (about twelve minutes in a release build).
TEST (TanhSoftClip, EveryInputWhenAskedFor)
{
    if (std::getenv ("ZIRNA_EVERY_TANH_INPUT") == nullptr)
        GTEST_SKIP() << "set ZIRNA_EVERY_TANH_INPUT=1 to compare every input";

    std::vector<float> inputs (1u << 24);

    inEachDenormalMode ([&]
    {
        long differences = 0;

        for (std::uint64_t high = 0; high < 256; ++high)
        {
            for (std::uint32_t low = 0; low < (1u << 24); ++low)
                inputs[low] = fromBits ((std::uint32_t) (high << 24) | low);

            for (const auto widest : { Width::sixteen, Width::eight, Width::four })
                differences += compareAll (inputs, widest);
        }

        EXPECT_EQ (differences, 0);
    });
}
