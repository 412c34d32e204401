// Fuzzes the state a VST3 host hands back to the built module: the bytes go
// through IComponent::setState exactly as a project load delivers them (the
// module's own wrapper reads them). Whatever they hold, the module must not
// crash, must still process audio to finite output, and must then restore its
// own saved state and save it again byte for byte.
//
// The module is loaded as a host loads it (host/BareModule.h). With the
// environment variable ZIRNA_STATE_SEEDS set to a folder, the first run writes
// the module's own state into it in each form the reader accepts, as seeds.
#include "host/BareModule.h"
#include "host/ModuleTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "zirna_fuzz_vst3_state: %s\n", what);
    std::abort();
}

constexpr int blockSize = 256;

BareModule& module()
{
    // Made once and kept for the life of the process, as a host keeps an instance;
    // released at exit, before the module's own statics go.
    static auto* loaded = []
    {
        auto* m = new BareModule (blockSize);

        if (! m->error().empty())
            fail (m->error().c_str());

        std::atexit ([] { delete &module(); });
        return m;
    }();
    return *loaded;
}

/** Processes one block of a full-scale square and checks that every output sample is finite. */
void processOneBlock()
{
    static HostBuffers buffers (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffers.channel (ch)[(size_t) i] = (i / 32) % 2 == 0 ? 1.0f : -1.0f;

    if (module().process (buffers.data(), buffers.data(), blockSize) != kResultOk)
        fail ("process failed");

    if (! buffers.allFinite())
        fail ("non-finite output");
}

void writeSeed (const std::string& folder, const char* name, const char* data, size_t size)
{
    std::ofstream (folder + "/" + name, std::ios::binary).write (data, (std::streamsize) size);
}

// The module's own state in the forms a host may hand back: as saved (the VstW
// form), the bank record alone, the state alone, and inside a VST3 preset file.
void writeSeeds (const std::string& folder)
{
    const auto saved = module().getState();
    constexpr size_t vstWHeader = 16, bankRecord = 160;

    if (saved.size() <= vstWHeader + bankRecord)
        fail ("unexpected state form");

    writeSeed (folder, "vstw", saved.data(), saved.size());
    writeSeed (folder, "bank", saved.data() + vstWHeader, saved.size() - vstWHeader);
    writeSeed (folder, "state", saved.data() + vstWHeader + bankRecord, saved.size() - vstWHeader - bankRecord);

    const auto preset = BareModule::asPresetFile (saved);
    writeSeed (folder, "preset-file", preset.data(), preset.size());
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    if (const char* folder = std::getenv ("ZIRNA_STATE_SEEDS"))
        writeSeeds (folder);

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& m = module();
    m.setState (std::vector<char> (reinterpret_cast<const char*> (data), reinterpret_cast<const char*> (data) + size));
    processOneBlock();

    // Whatever the input did, the module's own state restores and saves again unchanged.
    const auto saved = m.getState();

    if (saved.empty())
        fail ("getState failed");

    if (m.setState (saved) != kResultTrue)
        fail ("the module refused its own state");

    if (m.getState() != saved)
        fail ("the module's own state did not restore exactly");

    return 0;
}
