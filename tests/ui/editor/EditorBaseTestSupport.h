// A processor and an editor on the framework's bases for the editor-base tests:
// the processor records its editor hooks, the editor registers the product's
// three sizes on a 600 x 864 design and saves its settings when it closes, as
// a product editor does.
#pragma once

#include "framework/ZEKAudioProcessorBase.h"
#include "ui/editor/ZEKAudioProcessorEditorBase.h"

#include <vector>

class EditorTestProcessor : public ZEKAudioProcessorBase
{
public:
    explicit EditorTestProcessor (bool withLiveSets = false, bool withMidiMappings = false)
    {
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "gain", 1 }, "Gain", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "mix", 1 }, "Mix", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        parameters.state = juce::ValueTree ("EditorTest");

        liveSetsEnabled = withLiveSets;
        midiMappingsEnabled = withMidiMappings;
    }

    void tempoChanged (double bpm) override { tempos.push_back (bpm); }
    void inputCalibrationCancelled() override { ++calibrationCancels; }

    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    juce::String getPresetTag() override { return "EditorTest"; }

    std::vector<double> tempos;
    int calibrationCancels = 0;
};

class TestEditor : public ZEKAudioProcessorEditorBase
{
public:
    explicit TestEditor (EditorTestProcessor& p, bool registerSizes = true)
        : ZEKAudioProcessorEditorBase (p, "Vantrel", "Vantrel Zirna", "1.0.4", "Jan 1 2024 12:00:00")
    {
        if (registerSizes)
        {
            addGuiSize ({ 1, "Small", 0.7f });
            addGuiSize ({ 2, "Medium", 0.8f });
            addGuiSize ({ 3, "Large", 0.9f });
        }

        mainContainer.width = 600;
        mainContainer.viewHeight = 864;
        mainContainer.view.addAndMakeVisible (panel);
    }

    ~TestEditor() override { settings.save(); }

    void controlResetRequested (juce::Component* control) override { resets.push_back (control); }

    juce::ZEKComponentBase panel;            // a framework panel in the view
    std::vector<juce::Component*> resets;    // controls whose reset was asked for
};
