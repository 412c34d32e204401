#include "VantrelZirnaAudioProcessor.h"

#include "ParamIds.h"

#include <cmath>

VantrelZirnaAudioProcessor::VantrelZirnaAudioProcessor()
{
    parameters.state = juce::ValueTree (juce::Identifier (paramIds::vantrel_zirna));

    presetManager->presetExtension = "vantrel";
    presetManager->defaultPresetName = "Init";

    const auto presetsFolder = presetManager->getPresetsFolder();

    if (presetsFolder != juce::File())
        presetManager->loadPreset (presetsFolder.getChildFile ("Factory").getChildFile ("FX/Radide.vantrel"), false);

    // Room for a typical block before the host calls prepareToPlay.
    workBuffer.setSize (2, 1024);
}

VantrelZirnaAudioProcessor::~VantrelZirnaAudioProcessor() = default;

void VantrelZirnaAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    ZEKAudioProcessorBase::prepareToPlay (newSampleRate, samplesPerBlock);

    const int capacity = juce::jlimit (512, maxSliceSamples, samplesPerBlock);
    workBuffer.setSize (2, capacity, false, false, false);
}

void VantrelZirnaAudioProcessor::reset()
{
}

juce::AudioProcessorEditor* VantrelZirnaAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

juce::String VantrelZirnaAudioProcessor::getPresetTag()
{
    return paramIds::vantrel_zirna;
}

double VantrelZirnaAudioProcessor::readHostTempo()
{
    double bpm = 120.0;

    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto hostBpm = position->getBpm())
                bpm = *hostBpm;

    // A tempo that is not finite or not above 0 keeps the previous one.
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return currentBpm.load (std::memory_order_relaxed);

    return bpm;
}

void VantrelZirnaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numIn = getTotalNumInputChannels();
    const int numOut = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();

    for (int ch = numIn; ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    currentBpm.store (readHostTempo(), std::memory_order_relaxed);

    const int capacity = workBuffer.getNumSamples();

    for (int start = 0; start < numSamples; start += capacity)
    {
        const int length = juce::jmin (capacity, numSamples - start);

        if (numIn == 1 || numIn == 2)
        {
            workBuffer.copyFrom (0, 0, buffer, 0, start, length);
            workBuffer.copyFrom (1, 0, buffer, numIn == 2 ? 1 : 0, start, length);
        }
        else
        {
            workBuffer.clear (0, length);
        }

        processSlice (numOut, length);

        for (int ch = 0; ch < numOut; ++ch)
            buffer.copyFrom (ch, start, workBuffer, ch, 0, length);
    }
}

void VantrelZirnaAudioProcessor::processSlice (int, int)
{
    // The effect chain runs here on workBuffer's channels.
}
