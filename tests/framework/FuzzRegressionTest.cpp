// Inputs that the fuzzers once found to hang or crash the file readers: each
// must now be refused (or read) promptly and safely by the model it targets.
#include <gtest/gtest.h>

#include "engine/processor/VantrelZirnaAudioProcessor.h"

TEST (FuzzRegressions, FilesThatOnceHungTheReadersAreRefused)
{
    const juce::File folder (ZIRNA_FUZZ_REGRESSIONS_DIR);
    const auto files = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (files.isEmpty());

    auto processor = std::make_unique<VantrelZirnaAudioProcessor>();

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());

        if (file.hasFileExtension ("vantrel"))
        {
            const auto before = processor->presetManager->getCurrentPresetFile();
            EXPECT_FALSE (processor->presetManager->isValidPresetFile (file));
            EXPECT_FALSE (processor->presetManager->loadPreset (file, true));
            EXPECT_EQ (processor->presetManager->getCurrentPresetFile(), before);
        }
        else if (file.hasFileExtension ("zekliveset"))
        {
            EXPECT_FALSE (processor->liveModel->loadFromFile (file));
        }
        else if (file.hasFileExtension ("zekmidi"))
        {
            juce::MidiMappingModel model;
            EXPECT_FALSE (model.loadFromFile (file));
            EXPECT_EQ (model.getNumMappings(), 0);
        }
        else
        {
            ADD_FAILURE() << "no reader for this file";
        }
    }
}
