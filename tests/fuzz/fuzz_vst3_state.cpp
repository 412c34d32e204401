// Fuzzes the state a VST3 host hands back to the built module: the bytes go
// through IComponent::setState exactly as a project load delivers them (the
// module's own wrapper reads them). Whatever they hold, the module must not
// crash, must still process audio to finite output, and must then restore its
// own saved state and save it again byte for byte.
//
// The module is loaded as a host loads it: its file opened, its factory asked
// for the effect class, the component initialised and activated. With the
// environment variable ZIRNA_STATE_SEEDS set to a folder, the first run writes
// the module's own state into it in each form the reader accepts, as seeds.
#include "host/ByteStream.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

class LoadedModule
{
public:
    LoadedModule()
    {
        const std::string bundle = ZIRNA_VST3_BUNDLE_PATH;
        const auto name = bundle.substr (bundle.find_last_of ('/') + 1);
        const auto library = bundle + "/Contents/x86_64-linux/" + name.substr (0, name.size() - 5) + ".so";

        handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            fail (dlerror());

        if (auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry")))
            entry (handle);

        auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
        IPluginFactory* factory = getFactory != nullptr ? getFactory() : nullptr;

        if (factory == nullptr)
            fail ("no plug-in factory");

        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info;

            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
        }

        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            fail ("no effect component");

        if (component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)) != kResultOk)
            fail ("no audio processor");

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        processor->setBusArrangements (&stereo, 1, &stereo, 1);
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, 48000.0 };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
    }

    /** IComponent::setState with exactly these bytes. */
    tresult setState (const void* data, size_t size)
    {
        ByteStream stream (data, size);
        return component->setState (&stream);
    }

    std::vector<char> getState()
    {
        ByteStream stream;

        if (component->getState (&stream) != kResultOk)
            fail ("getState failed");

        return stream.data();
    }

    /** Processes one block of a full-scale square and checks that every output sample is finite. */
    void processOneBlock()
    {
        float left[blockSize], right[blockSize];

        for (int i = 0; i < blockSize; ++i)
            left[i] = right[i] = (i / 32) % 2 == 0 ? 1.0f : -1.0f;

        float* channels[] = { left, right };
        Vst::AudioBusBuffers in {}, out {};
        in.numChannels = out.numChannels = 2;
        in.channelBuffers32 = out.channelBuffers32 = channels;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;

        if (processor->process (data) != kResultOk)
            fail ("process failed");

        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (left[i]) || ! std::isfinite (right[i]))
                fail ("non-finite output");
    }

    /** Deactivates and releases the instance, as a host does before it quits. */
    void close()
    {
        processor->setProcessing (false);
        component->setActive (false);
        processor->release();
        component->terminate();
        component->release();
    }

private:
    void* handle = nullptr;
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
};

LoadedModule& module()
{
    // Loaded once and kept for the life of the process, as a host keeps a module; the
    // instance is closed at exit, before the module's own statics go.
    static auto* loaded = []
    {
        auto* m = new LoadedModule();
        std::atexit ([] { module().close(); });
        return m;
    }();
    return *loaded;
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

    std::vector<char> preset (48, 'A');
    std::memcpy (preset.data(), "VST3\1\0\0\0", 8);
    const uint64_t listAt = 48 + saved.size();
    std::memcpy (preset.data() + 40, &listAt, 8);
    preset.insert (preset.end(), saved.begin(), saved.end());
    const uint32_t entries = 1;
    const uint64_t offset = 48, size = saved.size();
    preset.insert (preset.end(), { 'L', 'i', 's', 't' });
    preset.insert (preset.end(), reinterpret_cast<const char*> (&entries), reinterpret_cast<const char*> (&entries) + 4);
    preset.insert (preset.end(), { 'C', 'o', 'm', 'p' });
    preset.insert (preset.end(), reinterpret_cast<const char*> (&offset), reinterpret_cast<const char*> (&offset) + 8);
    preset.insert (preset.end(), reinterpret_cast<const char*> (&size), reinterpret_cast<const char*> (&size) + 8);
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
    m.setState (data, size);
    m.processOneBlock();

    // Whatever the input did, the module's own state restores and saves again unchanged.
    const auto saved = m.getState();

    if (m.setState (saved.data(), saved.size()) != kResultTrue)
        fail ("the module refused its own state");

    if (m.getState() != saved)
        fail ("the module's own state did not restore exactly");

    return 0;
}
