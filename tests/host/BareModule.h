// One instance of the built VST3 module, hosted on the bare VST3 interfaces as a
// DAW hosts it: the module's file opened, its factory asked for the effect and its
// controller, the two connected, the buses arranged, processing set up and the
// component activated. Nothing of JUCE runs on the host side, so every call
// reaches the module on exactly the thread that makes it; the module's own
// message thread runs beside it, as in a host that has attached no run loop.
// Shared by the module tests and the state fuzzer; the interface IDs come from
// whichever program links it.
#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>
#include <vector>

class BareModule
{
public:
    /** Loads an instance with the given buses (1 or 2 channels each), set up for
        `maxBlock` samples at `rate` Hz, active and processing. On failure error()
        says what went wrong and nothing else may be called. */
    explicit BareModule (Steinberg::int32 maxBlock = 256, double rate = 48000.0,
                         int inputChannels = 2, int outputChannels = 2);

    /** The orders in which a host may let go of the two halves of an instance; VST3
        fixes none. Every order first stops processing, deactivates the component and
        disconnects the two. */
    enum class ReleaseOrder
    {
        controllerFirst,       ///< the controller terminated and released, then the component
        componentFirst,        ///< the component terminated and released, then the controller
        terminateBothFirst     ///< both terminated (component first), then both released (component first)
    };

    /** Lets go of the instance in this order, on the calling thread; after it nothing
        else may be called. */
    void release (ReleaseOrder order);

    /** Releases the instance controller first, unless release() already did. */
    ~BareModule();

    BareModule (const BareModule&) = delete;
    BareModule& operator= (const BareModule&) = delete;

    const std::string& error() const noexcept { return failure; }

    Steinberg::Vst::IComponent& component() noexcept { return *componentPtr; }
    Steinberg::Vst::IAudioProcessor& processor() noexcept { return *processorPtr; }
    Steinberg::Vst::IEditController& controller() noexcept { return *controllerPtr; }

    /** IComponent::setState with exactly these bytes. */
    Steinberg::tresult setState (const std::vector<char>& bytes);
    /** IComponent::getState; empty when it fails. */
    std::vector<char> getState();
    /** The controller's setComponentState with these bytes. */
    Steinberg::tresult setComponentState (const std::vector<char>& bytes);

    /** IAudioProcessor::setupProcessing with a new largest block, at the instance's rate. */
    Steinberg::tresult setupProcessing (Steinberg::int32 maxBlock);

    /** One call of IAudioProcessor::process over the host's channel buffers (the
        instance's channel counts, `numSamples` each), with the parameter changes if any. */
    Steinberg::tresult process (float* const* inputs, float* const* outputs, Steinberg::int32 numSamples,
                                Steinberg::Vst::IParameterChanges* changes = nullptr);

    /** One call of IAudioProcessor::process with the bus records as a host lays them
        out, however it lays them out: `numInputs` records at `inputs` (null or not),
        the same for the outputs, `numSamples` samples of `sampleSize`. */
    Steinberg::tresult process (Steinberg::Vst::AudioBusBuffers* inputs, Steinberg::int32 numInputs,
                                Steinberg::Vst::AudioBusBuffers* outputs, Steinberg::int32 numOutputs,
                                Steinberg::int32 numSamples, Steinberg::Vst::IParameterChanges* changes = nullptr,
                                Steinberg::int32 sampleSize = Steinberg::Vst::kSample32);

    /** The controller's parameters, in its order. */
    std::vector<Steinberg::Vst::ParameterInfo> parameters();

    /** The state as a VST3 preset file holding it (header, the state as the
        component's chunk, the chunk list), the form a host's preset browser hands over. */
    static std::vector<char> asPresetFile (const std::vector<char>& state);

private:
    std::string failure;
    Steinberg::Vst::IComponent* componentPtr = nullptr;
    Steinberg::Vst::IAudioProcessor* processorPtr = nullptr;
    Steinberg::Vst::IEditController* controllerPtr = nullptr;
    double sampleRate = 48000.0;
    int numInputs = 2, numOutputs = 2;
    bool connected = false;
};
