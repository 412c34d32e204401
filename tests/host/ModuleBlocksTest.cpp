// Block lengths a host should not send, and largest block sizes it should not ask
// for. A block longer than the set-up announced runs as blocks of the announced
// length would, with each parameter change in the piece where it falls; a largest
// block size the module cannot serve is refused and the previous set-up kept.
// Under the address sanitizer a read or write past any buffer stops the test.
#include "host/BareModule.h"
#include "host/ModuleTestSupport.h"
#include "host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

using namespace Steinberg;

namespace
{
constexpr int32 prepared = 512;

struct Point
{
    const char* title;
    int32 offset;
    double value;
};

/** Stops, re-prepares and restarts the instance as a host does for a new block size;
    returns what setupProcessing answered. */
tresult reconfigure (BareModule& module, int32 maxBlock)
{
    module.processor().setProcessing (false);
    module.component().setActive (false);
    const auto result = module.setupProcessing (maxBlock);
    module.component().setActive (true);
    module.processor().setProcessing (true);
    return result;
}
} // namespace

TEST (ModuleBlocks, BlocksLongerThanPreparedSoundAsTheSameSignalInPreparedBlocks)
{
    // Changes spread over the longest block; each length takes those inside it.
    const Point points[] = {
        { "Mix", 0, 0.4 },          { "Output", 3, 0.6 },     { "Mix", 511, 0.7 },
        { "Mix", 512, 0.2 },        { "Output", 515, 0.45 },  { "Delay Mix", 700, 0.5 },
        { "Mix", 1023, 0.9 },       { "Delay Mix", 1500, 0.0 }, { "Output", 4000, 0.55 },
        { "Mix", 30000, 0.35 },     { "Delay Mix", 65535, 0.8 },
    };

    for (const int32 length : { 513, 520, 1024, 4096, 65536 })
    {
        BareModule whole (prepared), inBlocks (prepared);
        ASSERT_EQ (whole.error(), "");
        ASSERT_EQ (inBlocks.error(), "");

        HostBuffers wholeBuffers (2, length);
        wholeBuffers.fillSignal();
        ParameterChanges wholeChanges;

        for (const auto& point : points)
            if (point.offset < length)
                wholeChanges.add (parameterId (whole, point.title), point.offset, point.value);

        ASSERT_EQ (whole.process (wholeBuffers.data(), wholeBuffers.data(), length, &wholeChanges), kResultOk);
        ASSERT_TRUE (wholeBuffers.allFinite()) << length;

        HostBuffers block (2, prepared);

        for (int32 start = 0; start < length; start += prepared)
        {
            const auto size = std::min (prepared, length - start);
            block.fillSignal (start);
            ParameterChanges changes;

            for (const auto& point : points)
                if (point.offset >= start && point.offset < start + size)
                    changes.add (parameterId (inBlocks, point.title), point.offset - start, point.value);

            ASSERT_EQ (inBlocks.process (block.data(), block.data(), size, &changes), kResultOk);

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (std::memcmp (block.channel (ch).data(), wholeBuffers.channel (ch).data() + start, (size_t) size * sizeof (float)), 0)
                    << "length " << length << ", channel " << ch << ", block at " << start;
        }

        // Both saved the same values: every change was applied, the last one last.
        const auto wholeState = whole.getState(), blocksState = inBlocks.getState();
        EXPECT_EQ (std::string (wholeState.begin(), wholeState.end()), std::string (blocksState.begin(), blocksState.end())) << length;
    }
}

TEST (ModuleBlocks, UnusableLargestBlockSizesAreRefusedAndThePreviousSetUpServes)
{
    BareModule module (prepared);
    ASSERT_EQ (module.error(), "");
    HostBuffers buffers (2, 4096);

    for (const int32 maxBlock : { 0, -1, -512, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(),
                                  (int32) (1 << 20) + 1 })
    {
        EXPECT_EQ (reconfigure (module, maxBlock), kResultFalse) << maxBlock;

        // Blocks of the kept set-up and longer ones run, and nothing is read or written
        // past a buffer.
        for (const int32 length : { 256, prepared, 4096 })
        {
            buffers.fillSignal();
            EXPECT_EQ (module.process (buffers.data(), buffers.data(), length), kResultOk) << maxBlock;
            EXPECT_TRUE (buffers.allFinite()) << maxBlock << " " << length;
        }
    }

    // A set-up for single samples is served, in pieces of one sample.
    ASSERT_EQ (reconfigure (module, 1), kResultTrue);

    for (const int32 length : { 1, 256, 1000 })
    {
        buffers.fillSignal();
        EXPECT_EQ (module.process (buffers.data(), buffers.data(), length), kResultOk);
        EXPECT_TRUE (buffers.allFinite()) << length;
    }

    // A negative length is refused and nothing is written.
    buffers.fillSignal();
    const auto left = buffers.channel (0);
    EXPECT_NE (module.process (buffers.data(), buffers.data(), -256), kResultOk);
    EXPECT_EQ (buffers.channel (0), left);
}
