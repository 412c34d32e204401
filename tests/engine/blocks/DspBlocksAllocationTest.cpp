/*
 * Runs a prepared chain of blocks over 1024 samples, and then a same-size clear and re-prepare,
 * while an AllocationCounter scope is open. The chain is LFO into damping, delay line,
 * state-variable filter, then damping filter. The test expects the scope to count zero
 * allocations.
 */
#include <gtest/gtest.h>

#include "engine/blocks/DampingFilter.h"
#include "engine/blocks/ModulatedDelayLine.h"
#include "engine/blocks/PerSampleParameterBuffer.h"
#include "engine/blocks/SineLfo.h"
#include "engine/blocks/StateVariableFilter.h"
#include "support/AllocationCounter.h"

#include <memory>
#include <vector>

TEST (DspBlocks, ProcessingNeverAllocates)
{
    // The parameter buffers and blocks are created and prepared before the scope opens, so their
    // own allocations are not counted; inside the scope the buffers are only refilled.
    auto rate = std::make_unique<PerSampleParameterBuffer> (1.5f);
    auto delay = std::make_unique<PerSampleParameterBuffer> (0.01f);
    auto feedback = std::make_unique<PerSampleParameterBuffer> (0.3f);
    auto lfo = std::make_unique<SineLfo>();
    auto line = std::make_unique<ModulatedDelayLine>();
    auto svf = std::make_unique<StateVariableFilter>();
    DampingFilter damping;
    line->maxDelaySeconds = 0.05f;
    line->dcBlockerOn = true;
    line->prepare (48000.0f);
    svf->prepare (48000.0);
    damping.prepare (48000.0);
    std::vector<float> block (1024, 0.25f), lfoOut (1024);

    // Only what runs from here to the check is counted.
    AllocationCounter::Scope scope;
    rate->fill (2.0f);
    feedback->fill (0.5f);
    lfo->process (rate->data(), nullptr, lfoOut.data(), 1024);
    line->process (block.data(), delay->data(), feedback->data(), block.data(), 1024);
    for (int i = 0; i < 1024; ++i)
    {
        svf->processSample (block[(size_t) i], 2000.0f, 0.3f);
        // The filter's low output goes into the damping filter, whose damping value for each
        // sample comes from the LFO, so the damping changes across the block rather than staying
        // fixed.
        block[(size_t) i] = damping.processSample (svf->low, lfoOut[(size_t) i]);
    }
    line->clear();
    line->prepare (48000.0f); // same size: cleared in place
    EXPECT_EQ (scope.count(), 0u);
}
