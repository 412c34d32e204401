// The chain's output stage (the cutoff filters after the modes, the dry/wet blend
// against the chain's input, the output gain and the left channel's peak) in a form
// that the last mode of the chain can feed sample by sample.
#pragma once

#include "engine/blocks/StateVariableFilter.h"

#include <cmath>
#include <optional>

#if ZIRNA_SVF_SSE2
/**
    The output stage of one slice of the chain, two channels. The chain opens it when its
    output stage is at rest and the last mode that runs is neither fading nor followed by a
    fading one; that mode may then pass on each sample of the slice as soon as the sample is
    final, so that the filters' recursion runs in the mode's own loop. The blend, gain and
    meter follow in a pass of their own over the filtered slice, four samples at a time.
    Every sample gets exactly the arithmetic of the chain's own pass over the slice.

    A mode takes a copy of the lanes, pushes sample next, next + 1 ... on it (each already
    written to the slice's channels) and hands the copy back with carryOn(); the chain
    pushes whatever the modes did not and closes the pass. Audio thread only.
*/
class FusedOutputStage
{
public:
    /** The blend against the chain's input and the output gain. */
    struct Blend
    {
        const float* dryLeft = nullptr;
        const float* dryRight = nullptr;
        float dryShare = 1.0f;   // 1 - mix
        float wetShare = 0.0f;   // mix, 0..1
        float gain = 1.0f;       // output gain at rest, linear
    };

    // The filters leave their outputs as they are; the blend pass takes them from there.
    struct Unchanged
    {
        float operator() (int, int, float filtered) const noexcept { return filtered; }
    };

    using Lanes = StateVariableFilter::PairInLanes<Unchanged>;

    /** Opens the pass over the slice held in left and right, on copies of the filters
        (*highPass[0..1], *lowPass[0..1]), which close() writes back. */
    void open (float* left, float* right, StateVariableFilter* const* highPass, float highCutoffHz,
               StateVariableFilter* const* lowPass, float lowCutoffHz, const Blend& blend) noexcept
    {
        for (int c = 0; c < 2; ++c)
        {
            high[c] = *highPass[c];
            low[c] = *lowPass[c];
        }

        lanes.emplace (left, right, high, highCutoffHz, 0.0f, low, lowCutoffHz, 0.0f, Unchanged());
        channels[0] = left;
        channels[1] = right;
        mix = blend;
        pushed = 0;
    }

    /** True while a pass is open. */
    bool isOpen() const noexcept { return lanes.has_value(); }

    /** The lanes where the last pusher left them: a copy for a mode's loop. */
    Lanes current() const noexcept { return *lanes; }

    /** The index of the next sample to push. */
    int next() const noexcept { return pushed; }

    /** Takes the pass back from a mode that pushed every sample below nextSample on its copy. */
    void carryOn (const Lanes& advanced, int nextSample) noexcept
    {
        lanes.emplace (advanced);
        pushed = nextSample;
    }

    /** Pushes the samples from next() up to numSamples (> 0) and finishes the pass: the
        filters go back to *highPass[0..1] and *lowPass[0..1]; then blends the slice and
        returns the left channel's peak after the gain. */
    float close (int numSamples, StateVariableFilter* const* highPass, StateVariableFilter* const* lowPass) noexcept
    {
        // On a copy local to the loop, so that the filter states stay in registers.
        Lanes rest = *lanes;
        lanes.reset();

        for (int t = pushed; t < numSamples; ++t)
            rest.push (t);

        rest.end (numSamples);

        for (int c = 0; c < 2; ++c)
        {
            *highPass[c] = high[c];
            *lowPass[c] = low[c];
        }

        return blendAndMeter (numSamples);
    }

private:
    // out = (dryShare x dry + wetShare x filtered) x gain for every sample of the slice, and
    // the largest absolute value of the left channel's (0 at least; a value that is not a
    // number never counts), as one sample at a time would find it.
    float blendAndMeter (int numSamples) const noexcept;

    StateVariableFilter high[2], low[2];
    std::optional<Lanes> lanes;
    float* channels[2] = { nullptr, nullptr };
    Blend mix;
    int pushed = 0;
};
#endif
