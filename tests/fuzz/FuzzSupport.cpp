/*
 * Gives every fuzzer one lazily built environment: a unique temporary folder whose data and config
 * subfolders become XDG_DATA_HOME and XDG_CONFIG_HOME before JUCE starts and the processor,
 * prepared at 44100 Hz with 64 samples, is made. processor() hands out that shared instance.
 * shutDown() deletes it before the JUCE initialiser. writeScratchFile reuses one file name per
 * extension, and processOneBlock aborts on any non-finite output sample.
 */
#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace FuzzSupport
{
namespace
{
struct Environment
{
    Environment()
    {
        // Created atomically: fuzzers started together never share a folder.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("zirna-fuzz-XXXXXX").getFullPathName().toStdString();

        // mkdtemp replaces the Xs in place, so the buffer must be writable. Without a folder the
        // run cannot go on.
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();

        root = juce::File (juce::String (pattern.c_str()));
        root.getChildFile ("data").createDirectory();
        root.getChildFile ("config").createDirectory();
        // The variables are set before the processor exists, so anything it resolves under these
        // XDG paths lands in the private folder.
        setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        processor = std::make_unique<VantrelZirnaAudioProcessor>();
        processor->prepareToPlay (44100.0, 64);
    }

    juce::File root;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
    std::unique_ptr<VantrelZirnaAudioProcessor> processor;
};

Environment& environment()
{
    static Environment env; // deliberately never destroyed before exit
    return env;
}
} // namespace

VantrelZirnaAudioProcessor& processor()
{
    return *environment().processor;
}

void shutDown()
{
    auto& env = environment();
    // The processor goes first, while the JUCE initialiser it depends on is still alive.
    env.processor.reset();
    env.juceInit.reset();
}

juce::File writeScratchFile (const uint8_t* data, size_t size, const juce::String& extension)
{
    // The same name per extension means each input overwrites the last one.
    auto file = environment().root.getChildFile ("input." + extension);
    file.replaceWithData (data, size);
    return file;
}

void processOneBlock()
{
    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, std::sin (0.1f * (float) i));
        buffer.setSample (1, i, std::cos (0.1f * (float) i));
    }

    juce::MidiBuffer midi;
    processor().processBlock (buffer, midi);

    // Aborting turns a non-finite sample into a crash the fuzzer records.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                std::abort();
}
} // namespace FuzzSupport
