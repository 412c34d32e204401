/*
 * Hosts one instance of the module on the bare VST3 interfaces. A process-wide factory comes from
 * the opened library. The constructor then creates and initializes the first audio effect class
 * and its edit controller, connects their connection points, copies the component's state into the
 * controller, arranges one input and one output bus, sets up processing and activates. Each
 * failing step stores a message in failure and returns, leaving the later pointers null; release()
 * and the destructor test each pointer and the connected flag before using it. State moves through
 * ByteStream in both directions, and asPresetFile wraps a state in a preset file layout.
 */
#include "host/BareModule.h"

#include "host/ByteStream.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

using namespace Steinberg;

namespace
{
/** The module's factory; the library is opened once and kept, as a host keeps it. */
IPluginFactory* moduleFactory (std::string& error)
{
    // Function-level statics keep the handle, factory and first error for the whole process, so
    // every instance shares one factory and a failed load is never retried; later calls only copy
    // the stored error.
    static void* handle = nullptr;
    static IPluginFactory* factory = nullptr;
    static std::string failure;

    if (handle == nullptr && failure.empty())
    {
        // The library name is the bundle's last path element with its last five characters
        // dropped: a bundle path ending in "/X.vst3" opens "/X.vst3/Contents/x86_64-linux/X.so"
        // below it.
        const std::string bundle = ZIRNA_VST3_BUNDLE_PATH;
        const auto name = bundle.substr (bundle.find_last_of ('/') + 1);
        const auto library = bundle + "/Contents/x86_64-linux/" + name.substr (0, name.size() - 5) + ".so";

        // RTLD_NOW resolves every symbol at load, so an unresolved one shows up here as dlerror
        // text instead of at a later call.
        handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            failure = dlerror();
        }
        else
        {
            // ModuleEntry is called only when the library exports it, and before the factory is
            // requested.
            if (auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry")))
                entry (handle);

            auto getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (handle, "GetPluginFactory"));
            factory = getFactory != nullptr ? getFactory() : nullptr;

            // The handle stays open here, so later calls skip loading and report this text.
            if (factory == nullptr)
                failure = "no plug-in factory";
        }
    }

    error = failure;
    return factory;
}

// One channel gives mono; any other count gives stereo.
Vst::SpeakerArrangement arrangementFor (int channels)
{
    return channels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
}
} // namespace

BareModule::BareModule (int32 maxBlock, double rate, int inputChannels, int outputChannels)
    : sampleRate (rate), numInputs (inputChannels), numOutputs (outputChannels)
{
    auto* factory = moduleFactory (failure);

    if (factory == nullptr)
        return;

    // Stops at the first class of the audio effect category that createInstance fills; classes of
    // other categories are skipped.
    for (int32 i = 0; i < factory->countClasses() && componentPtr == nullptr; ++i)
    {
        PClassInfo info;

        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&componentPtr));
    }

    // A missing effect class and a failed initialize share one message.
    if (componentPtr == nullptr || componentPtr->initialize (nullptr) != kResultOk)
    {
        failure = "no effect component";
        return;
    }

    // processorPtr is a second reference obtained from the component, released on its own in
    // release().
    if (componentPtr->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processorPtr)) != kResultOk)
    {
        failure = "no audio processor";
        return;
    }

    TUID controllerClass;

    // The short-circuit order matters: the class ID must be read before the controller is created,
    // and initialize runs only on a non-null controller.
    if (componentPtr->getControllerClassId (controllerClass) != kResultOk
        || factory->createInstance (controllerClass, Vst::IEditController::iid, reinterpret_cast<void**> (&controllerPtr)) != kResultOk
        || controllerPtr == nullptr || controllerPtr->initialize (nullptr) != kResultOk)
    {
        failure = "no edit controller";
        return;
    }

    // Component and controller talk through their connection points, as a host connects them.
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    componentPtr->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
    controllerPtr->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));

    // connected is set only when both points exist, so release() disconnects only a pair that was
    // connected here.
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
        connected = true;
    }

    // queryInterface added a reference to each point; only the connection is needed afterwards, so
    // these references are dropped now.
    if (componentPoint != nullptr)
        componentPoint->release();

    if (controllerPoint != nullptr)
        controllerPoint->release();

    if (! connected)
    {
        failure = "component and controller cannot be connected";
        return;
    }

    // The controller starts from the component's state, as after a project load.
    setComponentState (getState());

    auto in = arrangementFor (numInputs), out = arrangementFor (numOutputs);

    // Only kResultTrue counts as accepted, one bus on each side.
    if (processorPtr->setBusArrangements (&in, 1, &out, 1) != kResultTrue)
    {
        failure = "bus arrangement refused";
        return;
    }

    componentPtr->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    componentPtr->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    if (setupProcessing (maxBlock) != kResultTrue)
    {
        failure = "processing set-up refused";
        return;
    }

    // Activation follows a successful set-up, and processing starts only after activation;
    // release() undoes the two in reverse.
    componentPtr->setActive (true);
    processorPtr->setProcessing (true);
}

// After an explicit release() every pointer is null and connected is false, so this second call
// does nothing.
BareModule::~BareModule()
{
    release (ReleaseOrder::controllerFirst);
}

void BareModule::release (ReleaseOrder order)
{
    // A non-null processorPtr implies componentPtr is set, since the processor was queried from
    // the component.
    if (processorPtr != nullptr)
    {
        processorPtr->setProcessing (false);
        componentPtr->setActive (false);
    }

    if (connected)
    {
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        componentPtr->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
        controllerPtr->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
        componentPoint->release();
        controllerPoint->release();
        connected = false;
    }

    const auto terminateController = [this]
    {
        if (controllerPtr != nullptr)
            controllerPtr->terminate();
    };

    const auto terminateComponent = [this]
    {
        if (componentPtr != nullptr)
            componentPtr->terminate();
    };

    const auto releaseController = [this]
    {
        if (controllerPtr != nullptr)
            controllerPtr->release();

        controllerPtr = nullptr;
    };

    const auto releaseComponent = [this]
    {
        if (processorPtr != nullptr)
            processorPtr->release();

        if (componentPtr != nullptr)
            componentPtr->release();

        processorPtr = nullptr;
        componentPtr = nullptr;
    };

    // Every order terminates each half before releasing that half; the orders differ only in which
    // half goes first and whether both terminations precede the releases.
    switch (order)
    {
        case ReleaseOrder::controllerFirst:
            terminateController();
            releaseController();
            terminateComponent();
            releaseComponent();
            break;

        case ReleaseOrder::componentFirst:
            terminateComponent();
            releaseComponent();
            terminateController();
            releaseController();
            break;

        case ReleaseOrder::terminateBothFirst:
            terminateComponent();
            terminateController();
            releaseComponent();
            releaseController();
            break;
    }
}

tresult BareModule::setState (const std::vector<char>& bytes)
{
    ByteStream stream (bytes.data(), bytes.size());
    return componentPtr->setState (&stream);
}

// The empty stream grows to hold every write; what was written is discarded when getState fails.
std::vector<char> BareModule::getState()
{
    ByteStream stream;

    if (componentPtr->getState (&stream) != kResultOk)
        return {};

    return stream.data();
}

tresult BareModule::setComponentState (const std::vector<char>& bytes)
{
    ByteStream stream (bytes.data(), bytes.size());
    return controllerPtr->setComponentState (&stream);
}

// Mode and sample size stay fixed at realtime and 32-bit; only the largest block changes, at the
// rate given to the constructor.
tresult BareModule::setupProcessing (int32 maxBlock)
{
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate };
    return processorPtr->setupProcessing (setup);
}

// The channel counts come from the constructor, not the caller; the const_cast is needed because
// AudioBusBuffers holds non-const channel pointers.
tresult BareModule::process (float* const* inputs, float* const* outputs, int32 numSamples, Vst::IParameterChanges* changes)
{
    Vst::AudioBusBuffers in {}, out {};
    in.numChannels = numInputs;
    out.numChannels = numOutputs;
    in.channelBuffers32 = const_cast<float**> (inputs);
    out.channelBuffers32 = const_cast<float**> (outputs);
    return process (&in, 1, &out, 1, numSamples, changes);
}

// Here numInputs and numOutputs are the parameters, counts of bus records, and hide the members of
// the same name.
tresult BareModule::process (Vst::AudioBusBuffers* inputs, int32 numInputs, Vst::AudioBusBuffers* outputs, int32 numOutputs,
                             int32 numSamples, Vst::IParameterChanges* changes, int32 sampleSize)
{
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = sampleSize;
    data.numSamples = numSamples;
    data.numInputs = numInputs;
    data.numOutputs = numOutputs;
    data.inputs = inputs;
    data.outputs = outputs;
    data.inputParameterChanges = changes;
    return processorPtr->process (data);
}

std::vector<Vst::ParameterInfo> BareModule::parameters()
{
    std::vector<Vst::ParameterInfo> result;

    // The count is read on each pass; indices whose info fails are skipped, so the result can be
    // shorter than the count and its positions need not match parameter indices.
    for (int32 i = 0; i < controllerPtr->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controllerPtr->getParameterInfo (i, info) == kResultOk)
            result.push_back (info);
    }

    return result;
}

std::vector<char> BareModule::asPresetFile (const std::vector<char>& state)
{
    // The 48-byte header starts as 'A' filler; the first 8 bytes receive the literal, bytes 40 to
    // 47 the list's offset as a native-order uint64, and bytes 8 to 39 keep the filler.
    std::vector<char> preset (48, 'A');
    std::memcpy (preset.data(), "VST3\1\0\0\0", 8);
    // For a 100-byte state the state occupies bytes 48 to 147 and listAt is 148; the 28-byte list
    // then ends the file at 176 bytes.
    const uint64_t listAt = 48 + state.size();
    std::memcpy (preset.data() + 40, &listAt, 8);
    preset.insert (preset.end(), state.begin(), state.end());

    const uint32_t entries = 1;
    const uint64_t offset = 48, size = state.size();
    const auto append = [&preset] (const void* bytes, size_t count)
    {
        preset.insert (preset.end(), static_cast<const char*> (bytes), static_cast<const char*> (bytes) + count);
    };

    // The list has one entry: "Comp", followed by the state's offset 48 and its size.
    append ("List", 4);
    append (&entries, 4);
    append ("Comp", 4);
    append (&offset, 8);
    append (&size, 8);
    return preset;
}
