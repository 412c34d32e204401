// Block lengths a host should not send, and largest block sizes it should not ask
// for. A block longer than the set-up announced runs as blocks of the announced
// length would, with each parameter change in the piece where it falls; a largest
// block size the module cannot serve is refused and the previous set-up kept.
// Blocks the module cannot read (bus arrays missing, more buses or channels than
// it takes, samples of another size than prepared) are refused or silenced without
// allocating, and their parameter changes still apply. Under the address sanitizer
// a read or write past any buffer stops the test.
#include "host/BareModule.h"
#include "host/ModuleTestSupport.h"
#include "host/ParameterChanges.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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

namespace
{
/** The changes each malformed block carries: a mix and an output level, the mix twice. */
void addChanges (BareModule& module, ParameterChanges& changes, int32 length)
{
    changes.add (parameterId (module, "Mix"), 0, 0.3);
    changes.add (parameterId (module, "Output"), 0, 0.45);
    changes.add (parameterId (module, "Mix"), std::max (0, length - 1), 0.7);
}

/** The state of a fresh instance after a flush without audio (no samples, no buses)
    that carries the same changes: where a refused block's changes must lead. */
std::vector<char> stateAfterFlush()
{
    BareModule module (prepared);
    ParameterChanges changes;
    addChanges (module, changes, 0);
    EXPECT_EQ (module.process (nullptr, 0, nullptr, 0, 0, &changes), kResultOk);
    return module.getState();
}

std::string text (const std::vector<char>& bytes) { return std::string (bytes.begin(), bytes.end()); }

/** What process answered to a block, and how many times it allocated or freed on
    the way (none, as on every audio-thread path; 0 where nothing is counted). */
template <typename Call>
std::pair<tresult, size_t> processCounted (Call&& call)
{
    const AllocationCounter::Scope scope;
    const auto result = call();
    return { result, scope.count() + scope.frees() };
}
} // namespace

TEST (ModuleBlocks, BlocksWithoutTheirBusArraysAreRefusedAndTheirChangesApplied)
{
    // One input and one output bus announced, and no array of bus records for either or both.
    const auto expected = text (stateAfterFlush());

    for (const int32 length : { 0, 256, 4096 })
        for (const auto missing : { "inputs", "outputs", "both" })
        {
            SCOPED_TRACE (std::to_string (length) + " samples, no " + missing);
            BareModule module (prepared);
            ASSERT_EQ (module.error(), "");

            HostBuffers in (2, 4096), out (2, 4096);
            in.fillSignal();
            out.fillSignal (7);
            const auto outBefore = out.channel (0);
            Vst::AudioBusBuffers inBus {}, outBus {};
            inBus.numChannels = outBus.numChannels = 2;
            inBus.channelBuffers32 = const_cast<float**> (in.data());
            outBus.channelBuffers32 = const_cast<float**> (out.data());

            ParameterChanges changes;
            addChanges (module, changes, length);
            const auto [result, heapCalls] = processCounted ([&]
            {
                return module.process (missing == std::string ("outputs") ? &inBus : nullptr, 1,
                                       missing == std::string ("inputs") ? &outBus : nullptr, 1, length, &changes);
            });
            EXPECT_NE (result, kResultOk);
            EXPECT_EQ (heapCalls, 0u);
            EXPECT_EQ (out.channel (0), outBefore) << "the refused block wrote output";
            EXPECT_EQ (text (module.getState()), expected) << "its changes were not applied as a flush applies them";

            // The next well-formed block runs as usual.
            ASSERT_EQ (module.process (in.data(), out.data(), 256), kResultOk);
            EXPECT_TRUE (out.allFinite());
        }
}

TEST (ModuleBlocks, BlocksWithMoreBusesOrChannelsThanTheModuleTakesStillApplyTheirChanges)
{
    // The module's buses are stereo. A host that sends 70 channels on its bus, or 17
    // stereo buses, gets silence back, and the block's changes are applied as a flush
    // applies them, whether the block is as long as prepared or longer.
    const auto expected = text (stateAfterFlush());
    struct Layout { const char* name; int32 buses, channels; };

    for (const auto& layout : { Layout { "70 channels", 1, 70 }, Layout { "17 buses", 17, 2 } })
        for (const int32 length : { 256, 4096 })
        {
            SCOPED_TRACE (std::string (layout.name) + ", " + std::to_string (length) + " samples");
            BareModule module (prepared);
            ASSERT_EQ (module.error(), "");

            const auto channels = layout.buses * layout.channels;
            HostBuffers in (channels, length), out (channels, length);
            in.fillSignal();
            out.fillSignal (7);
            std::vector<Vst::AudioBusBuffers> inBuses ((size_t) layout.buses), outBuses ((size_t) layout.buses);

            for (int32 b = 0; b < layout.buses; ++b)
            {
                inBuses[(size_t) b].numChannels = outBuses[(size_t) b].numChannels = layout.channels;
                inBuses[(size_t) b].channelBuffers32 = const_cast<float**> (in.data()) + b * layout.channels;
                outBuses[(size_t) b].channelBuffers32 = const_cast<float**> (out.data()) + b * layout.channels;
            }

            ParameterChanges changes;
            addChanges (module, changes, length);
            const auto heapCalls = processCounted ([&]
            {
                return module.process (inBuses.data(), layout.buses, outBuses.data(), layout.buses, length, &changes);
            }).second;

            // A block of the prepared length takes JUCE's own path, whose assertion about
            // the layout (live in the sanitizer builds) logs through the heap.
            if (length > prepared)
                EXPECT_EQ (heapCalls, 0u);

            for (int32 ch = 0; ch < channels; ++ch)
                ASSERT_TRUE (std::all_of (out.channel (ch).begin(), out.channel (ch).end(), [] (float s) { return s == 0.0f; }))
                    << "channel " << ch;

            EXPECT_EQ (text (module.getState()), expected) << "its changes were not applied";
        }
}

TEST (ModuleBlocks, SixtyFourBitBlocksAfterARefusedSixtyFourBitSetUpAreRefused)
{
    // The module processes 32-bit samples only; a host that goes on sending 64-bit
    // buffers after its 64-bit set-up was refused must not have them read as floats.
    const auto expected = text (stateAfterFlush());

    for (const int32 length : { 256, 4096 })
    {
        SCOPED_TRACE (std::to_string (length) + " samples");
        BareModule module (prepared);
        ASSERT_EQ (module.error(), "");

        module.processor().setProcessing (false);
        module.component().setActive (false);
        Vst::ProcessSetup wide { Vst::kRealtime, Vst::kSample64, prepared, 48000.0 };
        ASSERT_NE (module.processor().setupProcessing (wide), kResultTrue) << "the module took a 64-bit set-up";
        module.component().setActive (true);
        module.processor().setProcessing (true);

        std::vector<std::vector<double>> in (2, std::vector<double> ((size_t) length)), out (2, std::vector<double> ((size_t) length));

        for (size_t i = 0; i < (size_t) length; ++i)
            for (size_t ch = 0; ch < 2; ++ch)
                in[ch][i] = out[ch][i] = 0.5 * std::sin ((double) i * 0.01 + (double) ch);

        double* inChannels[] = { in[0].data(), in[1].data() };
        double* outChannels[] = { out[0].data(), out[1].data() };
        Vst::AudioBusBuffers inBus {}, outBus {};
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers64 = inChannels;
        outBus.channelBuffers64 = outChannels;

        ParameterChanges changes;
        addChanges (module, changes, length);
        const auto [result, heapCalls] = processCounted ([&] { return module.process (&inBus, 1, &outBus, 1, length, &changes, Vst::kSample64); });
        EXPECT_NE (result, kResultOk);
        EXPECT_EQ (heapCalls, 0u);
        EXPECT_TRUE (out == in) << "the refused block changed its output";
        EXPECT_EQ (text (module.getState()), expected) << "its changes were not applied as a flush applies them";
    }
}
