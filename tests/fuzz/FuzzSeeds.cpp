// Writes the seed corpus of every fuzzer: valid state blocks, preset files,
// live-set files and mapping files as the plug-in itself writes them, plus a
// few damaged copies. Usage: zirna_fuzz_seeds OUTPUT_DIR
#include "FuzzSupport.h"

#include <iostream>

namespace
{
void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& data)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data.getData(), data.getSize());

    // A truncated copy and one with a flipped byte in the middle.
    if (data.getSize() > 8)
    {
        folder.getChildFile (name + "-truncated").replaceWithData (data.getData(), data.getSize() / 2);
        juce::MemoryBlock flipped (data);
        static_cast<char*> (flipped.getData())[flipped.getSize() / 2] ^= 0x5a;
        folder.getChildFile (name + "-flipped").replaceWithData (flipped.getData(), flipped.getSize());
    }
}

juce::MemoryBlock fileBytes (const juce::File& f)
{
    juce::MemoryBlock block;
    f.loadFileAsData (block);
    return block;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zirna_fuzz_seeds OUTPUT_DIR" << std::endl;
        return 1;
    }

    auto& p = FuzzSupport::processor();
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto scratch = out.getChildFile ("scratch");
    scratch.createDirectory();

    // Host state: defaults, then edited values.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    writeSeed (out.getChildFile ("host_state"), "default", state);

    if (auto* param = p.parameters.getParameter ("paramDelayMix"))
        param->setValueNotifyingHost (0.7f);
    if (auto* param = p.parameters.getParameter ("paramReverbMode"))
        param->setValueNotifyingHost (1.0f);
    p.getStateInformation (state);
    writeSeed (out.getChildFile ("host_state"), "edited", state);

    // Preset file as the model saves it.
    const auto preset = scratch.getChildFile ("seed.vantrel");
    p.presetManager->savePresetAs (preset);
    writeSeed (out.getChildFile ("preset_file"), "preset", fileBytes (preset));

    // Live-set file with one scene set.
    const auto liveSet = scratch.getChildFile ("seed.zekliveset");
    p.liveModel->saveToFile (liveSet);
    writeSeed (out.getChildFile ("live_set_file"), "live-set", fileBytes (liveSet));

    // Mapping file with one mapping of each kind.
    juce::MidiMappingModel mappings;
    juce::ZEKMidiMapping m;
    m.type = 1; m.signal = 1; m.data1 = "paramMix"; m.number = 7;
    mappings.addMapping (m);
    m.type = 2; m.signal = 3; m.data1 = "liveScene"; m.custom_value = 2; m.number = 60;
    mappings.addMapping (m);
    m.type = 3; m.signal = 2; m.data1 = preset.getFullPathName(); m.custom_value = -1; m.number = 5;
    mappings.addMapping (m);
    const auto mappingFile = scratch.getChildFile ("seed.zekmidi");
    mappings.saveToFile (mappingFile);
    writeSeed (out.getChildFile ("mapping_file"), "mappings", fileBytes (mappingFile));

    scratch.deleteRecursively();
    std::cout << "seeds written to " << out.getFullPathName() << std::endl;
    FuzzSupport::shutDown();
    return 0;
}
