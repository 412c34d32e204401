/*
 * Implements the blend, gain and peak pass of the output stage. Whole sixteen-wide registers, when
 * the CPU has them, take samples from the start of the slice, four-wide lanes take the whole
 * groups that remain, and a scalar loop finishes the tail, all raising one running peak.
 */
#include "engine/blocks/FusedOutputStage.h"

#include "engine/simd/Avx512Lanes.h"

#if ZIRNA_SVF_SSE2
 #if defined (__GNUC__)
  #pragma GCC diagnostic ignored "-Wpsabi"
 #endif
namespace
{
// The blend of whole registers of samples from the start of the slice: returns how many
// samples it blended, and raises peak to the largest magnitude of the left channel's.
template <typename L>
inline int blendInLanes (float* const* channels, const FusedOutputStage::Blend& mix, int numSamples, float& peak) noexcept
{
    using Float = typename L::Float;

    // Shares and gain are broadcast to every lane once per call.
    const Float dryShare = L::set (mix.dryShare);
    const Float wetShare = L::set (mix.wetShare);
    const Float gain = L::set (mix.gain);
    const float* const dry[2] = { mix.dryLeft, mix.dryRight };
    Float peaks = L::set (0.0f);
    int i = 0;

    // Stops at the last whole register: with width 4 and 10 samples it blends 0..7 and returns 8.
    for (; i + L::width <= numSamples; i += L::width)
    {
        for (int c = 0; c < 2; ++c)
        {
            const Float out = L::mul (L::add (L::mul (dryShare, L::load (dry[c] + i)), L::mul (wetShare, L::load (channels[c] + i))), gain);
            L::store (channels[c] + i, out);

            // max (a, b) gives b where either is not a number: peak < |out| ? |out| : peak.
            if (c == 0)
                peaks = L::max (L::mask (L::both (L::bitsOf (out), L::set (0x7fffffff))), peaks);
        }
    }

    // A lane that holds a value that is not a number never raises peak, since the comparison is
    // false.
    alignas (64) float lanePeaks[L::width];
    L::store (lanePeaks, peaks);

    for (const float p : lanePeaks)
        peak = peak < p ? p : peak;

    return i;
}

 #if ZIRNA_AVX512_LANES
// The AVX-512 target applies only to this function; flatten inlines the lane template into it.
[[gnu::target ("avx512f,avx512dq"), gnu::flatten]] int blendInSixteenLanes (float* const* channels, const FusedOutputStage::Blend& mix,
                                                                          int numSamples, float& peak) noexcept
{
    return blendInLanes<Avx512Lanes> (channels, mix, numSamples, peak);
}
 #endif
} // namespace

float FusedOutputStage::blendAndMeter (int numSamples) const noexcept
{
    float peak = 0.0f;
    int done = 0;

   #if ZIRNA_AVX512_LANES
    // The runtime check comes first, so the AVX-512 code runs only on CPUs that have it.
    if (Avx512Lanes::available)
        done = blendInSixteenLanes (channels, mix, numSamples, peak);
   #endif

    float* const rest[2] = { channels[0] + done, channels[1] + done };
    // The dry pointers move by done as well, so dry and wet samples stay paired.
    const Blend restMix { mix.dryLeft + done, mix.dryRight + done, mix.dryShare, mix.wetShare, mix.gain };
    const int fourWide = blendInLanes<Sse2Lanes> (rest, restMix, numSamples - done, peak);
    // The scalar tail indexes from the slice start, so it takes the unshifted dry pointers.
    const float* const dry[2] = { mix.dryLeft, mix.dryRight };

    for (int i = done + fourWide; i < numSamples; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            // Same order of operations as the lanes (two products, their sum, then the gain), so
            // each sample matches the vector result.
            auto out = mix.dryShare * dry[c][i] + mix.wetShare * channels[c][i];
            out *= mix.gain;
            channels[c][i] = out;

            if (c == 0)
            {
                const float magnitude = std::abs (out);
                peak = peak < magnitude ? magnitude : peak;
            }
        }
    }

    return peak;
}
#endif
