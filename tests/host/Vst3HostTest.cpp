// Loads the built VST3 bundle through JUCE's VST3 hosting, as a DAW would,
// and checks what a host sees: name, buses, layouts, programs and processing.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>

namespace
{
juce::String bundlePath()
{
    const char* path = std::getenv ("ZIRNA_VST3_BUNDLE");
    return path != nullptr ? juce::String::fromUTF8 (path) : juce::String();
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

    EXPECT_GE (plugin->getNumPrograms(), 1);
    EXPECT_TRUE (plugin->getProgramName (0).isNotEmpty());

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
