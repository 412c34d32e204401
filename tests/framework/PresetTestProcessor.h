// A small processor on the framework base for the state and preset tests: a few
// parameters of each kind, the product's tree type and preset tag, and an amount
// that switches its own on/off parameter the way the product's modes do.
#pragma once

#include "engine/processor/ParamIds.h"
#include "framework/ZEKAudioProcessorBase.h"

class PresetTestProcessor : public ZEKAudioProcessorBase
{
public:
    // The switch's ID sorts before its amount's, so a restore that let the amount
    // drive the switch would overwrite the stored switch.
    PresetTestProcessor()
    {
        using Range = juce::NormalisableRange<float>;
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "gain", 1 }, "Gain", Range (-20.0f, 20.0f, 1.0f), 0.0f));
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterChoice> (
            juce::ParameterID { "shape", 1 }, "Shape", juce::StringArray { "Soft", "Hard", "Fold" }, 1));
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterBool> (
            juce::ParameterID { "echo", 1 }, "Echo On", false));
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "echoAmount", 1 }, "Echo Amount", Range (0.0f, 100.0f, 1.0f), 0.0f));
        parameters.state = juce::ValueTree (juce::Identifier (paramIds::vantrel_zirna));

        for (const auto* id : { "gain", "shape", "echo", "echoAmount" })
            parameters.addParameterListener (id, this);

        presetManager->presetExtension = "vantrel";
        presetManager->defaultPresetName = "Init";
    }

    ~PresetTestProcessor() override
    {
        for (const auto* id : { "gain", "shape", "echo", "echoAmount" })
            parameters.removeParameterListener (id, this);
    }

    void parameterChanged (const juce::String& id, float value) override
    {
        ZEKAudioProcessorBase::parameterChanged (id, value);

        // Raising the amount switches the echo on, as the product's amounts do, except
        // while a stored state is being put back exactly as it was saved.
        if (id == "echoAmount" && ! isReplacingState())
        {
            auto* echoOn = parameters.getParameter ("echo");
            const float wanted = value > 0.0f ? 1.0f : 0.0f;

            if (echoOn->getValue() != wanted)
                echoOn->setValueNotifyingHost (wanted);
        }
    }

    /** Sets a parameter through the host path, in its own units. */
    void set (const juce::String& id, float value)
    {
        auto* p = parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float get (const juce::String& id) const { return parameters.getRawParameterValue (id)->load(); }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        getStateInformation (block);
        return block;
    }

    void restore (const juce::MemoryBlock& block) { setStateInformation (block.getData(), (int) block.getSize()); }

    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    juce::String getPresetTag() override { return paramIds::vantrel_zirna; }
};
