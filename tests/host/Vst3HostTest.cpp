// Loads the built VST3 bundle through JUCE's VST3 hosting, as a DAW would,
// and checks what a host sees: name, buses, layouts, programs and processing.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
juce::String bundlePath()
{
    // ZIRNA_VST3_BUNDLE overrides the bundle that this build made.
    if (const char* path = std::getenv ("ZIRNA_VST3_BUNDLE"))
        return juce::String::fromUTF8 (path);

    return ZIRNA_VST3_BUNDLE_PATH;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double rate, int block)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());

    if (found.size() != 1)
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], rate, block, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}
} // namespace

TEST (Vst3Host, DescribesThePlugin)
{
    ASSERT_TRUE (juce::File (bundlePath()).isDirectory()) << bundlePath();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    ASSERT_EQ (found.size(), 1);

    const auto& d = *found[0];
    EXPECT_EQ (d.name, "Vantrel Zirna");
    EXPECT_EQ (d.manufacturerName, "Vantrel");
    EXPECT_EQ (d.version, "1.0.4");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Fx"));
}

TEST (Vst3Host, BusesLayoutsAndProgram)
{
    auto plugin = loadPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Vantrel Zirna");
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (plugin->acceptsMidi());

    // A single program is not published as a program list; any program a host sees has a name.
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_TRUE (plugin->getProgramName (i).isNotEmpty());

    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Vst3Host, ProcessesEveryBlockLengthFinitely)
{
    for (double rate : { 44100.0, 96000.0 })
    {
        auto plugin = loadPlugin (rate, 512);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 65536);

        juce::Random random (42);

        for (int length : { 0, 1, 512, 65536 })
        {
            juce::AudioBuffer<float> buffer (2, juce::jmax (1, length));
            buffer.setSize (2, length, false, false, true);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "rate " << rate << " length " << length;
        }

        plugin->releaseResources();
    }
}

TEST (Vst3Host, ShowsTheParametersInHostOrder)
{
    auto plugin = loadPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);

    // The wrapper may add a bypass parameter of its own; the product's 55 come first.
    const auto& params = plugin->getParameters();
    int own = 0;
    for (auto* p : params)
        if (p != plugin->getBypassParameter())
            ++own;

    ASSERT_EQ (own, 55);
    EXPECT_EQ (params[0]->getName (100), "Power");
    EXPECT_EQ (params[16]->getName (100), "Wow/Flutter - Modulation Depth");
    EXPECT_EQ (params[54]->getName (100), "Shimmer - Size");
    EXPECT_EQ (params[5]->getLabel(), "dB");
}

TEST (Vst3Host, RestoresAStateSavedByAnotherInstance)
{
    auto first = loadPlugin (48000.0, 256);
    auto second = loadPlugin (48000.0, 256);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // Move every parameter away from where a new instance starts (the wrapper's own
    // bypass is not part of the plug-in's state).
    const auto& parameters = first->getParameters();

    for (auto* parameter : parameters)
        if (parameter != first->getBypassParameter())
            parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f); // the ends are legal values of every kind

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    second->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& restored = second->getParameters();
    ASSERT_EQ (restored.size(), parameters.size());

    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i] != first->getBypassParameter())
            EXPECT_EQ (restored[i]->getValue(), parameters[i]->getValue()) << parameters[i]->getName (100);

    juce::MemoryBlock again;
    second->getStateInformation (again);
    EXPECT_EQ (again, saved);
}

TEST (Vst3Host, RestoreBringsBackEveryValueAsSavedAfterRandomValues)
{
    auto plugin = loadPlugin (44100.0, 256);
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    std::vector<juce::AudioProcessorParameter*> own;
    for (auto* parameter : parameters)
        if (parameter != plugin->getBypassParameter())
            own.push_back (parameter);
    ASSERT_EQ (own.size(), 55u);

    // A saved state with mode switches on and off; the other values spread over their ranges.
    for (size_t i = 5; i < own.size(); ++i)
        own[i]->setValueNotifyingHost ((float) (i % 5) / 4.0f);
    const float switches[] = { 1.0f, 1.0f, 1.0f, 0.0f, 0.0f }; // power, then the four modes
    for (size_t i = 0; i < 5; ++i)
        own[i]->setValueNotifyingHost (switches[i]);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // What the host reads once the state is in place: the values as the plug-in holds
    // them (a value set between two steps of a parameter is held on a step).
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    std::vector<float> saved;
    for (auto* parameter : own)
        saved.push_back (parameter->getValue());
    ASSERT_TRUE (std::find (saved.begin() + 1, saved.begin() + 5, 1.0f) != saved.begin() + 5) << "a mode switch on";

    for (const int seed : { 1, 2, 3, 4, 5, 6, 7, 8 })
    {
        juce::Random random (seed);
        for (auto* parameter : own)
            parameter->setValueNotifyingHost (random.nextFloat());

        plugin->setStateInformation (state.getData(), (int) state.getSize());

        for (size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ (own[i]->getValue(), saved[i]) << "seed " << seed << ", " << own[i]->getName (100);
    }
}
