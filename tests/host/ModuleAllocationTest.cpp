// The audio thread's path as a host calls it: IAudioProcessor::process of the built
// module, wrapper included. Whatever the block (1 to 4,096 samples, mono or
// stereo, parameter changes in it, a state restore or a preset load waiting to be
// taken up), process allocates and frees nothing on the calling thread. The test
// program replaces the C and C++ allocation functions, and the module's calls
// resolve to them, so every allocation the module makes is seen.
#include "host/BareModule.h"
#include "host/ModuleTestSupport.h"
#include "host/ParameterChanges.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace Steinberg;

TEST (ModuleAllocations, ProcessNeitherAllocatesNorFrees)
{
    if (! AllocationCounter::isCounting())
        GTEST_SKIP() << "this build's runtime owns the allocation functions";

    for (const int channels : { 1, 2 })
    {
        BareModule module (4096, 48000.0, channels, channels);
        ASSERT_EQ (module.error(), "");

        const auto mix = parameterId (module, "Mix");
        const auto delayMix = parameterId (module, "Delay Mix");
        const auto reverbMix = parameterId (module, "Reverb Mix");
        const auto delayMode = parameterId (module, "Delay Mode");

        // Two states to alternate between, one of them also as a VST3 preset file.
        const auto first = module.getState();
        module.controller().setParamNormalized (mix, 0.3);
        module.controller().setParamNormalized (reverbMix, 0.6);
        module.controller().setParamNormalized (delayMode, 1.0);
        const auto second = module.getState();
        const auto preset = BareModule::asPresetFile (second);

        HostBuffers buffers (channels, 4096);
        int round = 0;

        for (const int32 length : { 1, 64, 1024, 4096 })
        {
            for (const auto pending : { "nothing", "state restore", "preset load" })
            {
                ParameterChanges changes;
                changes.add (mix, 0, 0.2 + 0.1 * (round % 5));
                changes.add (mix, length - 1, 0.5);
                changes.add (delayMix, length / 2, (round % 2) * 0.7);
                changes.add (delayMode, 0, round % 2);
                buffers.fillSignal (round * 4096L);

                if (pending == std::string ("state restore"))
                    ASSERT_EQ (module.setState (round % 2 == 0 ? first : second), kResultTrue);
                else if (pending == std::string ("preset load"))
                    ASSERT_EQ (module.setState (preset), kResultTrue);

                AllocationCounter::Scope scope;
                const auto result = module.process (buffers.data(), buffers.data(), length, &changes);
                const auto allocations = scope.count();
                const auto frees = scope.frees();

                ASSERT_EQ (result, kResultOk);
                EXPECT_EQ (allocations, 0u) << channels << " channels, " << length << " samples, " << pending << " pending";
                EXPECT_EQ (frees, 0u) << channels << " channels, " << length << " samples, " << pending << " pending";
                EXPECT_TRUE (buffers.allFinite());
                ++round;
            }
        }
    }
}
