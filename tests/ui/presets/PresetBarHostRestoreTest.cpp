// The product's preset bar over the product processor while the host restores
// its state: from the message thread, from another thread, and (for the thread
// sanitizer) restores and loads on another thread while the bar polls the model.
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "ui/presets/PresetMenuComponent.h"
#include "ui/presets/VantrelZirnaPresetMenuComponent.h"

#include <atomic>
#include <memory>
#include <thread>

namespace
{
struct PresetBarHostRestore : ::testing::Test
{
    PresetBarHostRestore()
    {
        presets = model().getPresetsFolder();
        presets.deleteRecursively();

        // Two user presets written by the product itself, with different mixes.
        a = writePreset ("A", 20.0f);
        b = writePreset ("B", 80.0f);
        bar = std::make_unique<VantrelZirnaPresetMenuComponent> (model());
    }

    ~PresetBarHostRestore() override
    {
        bar.reset();
        runPostedMessages();
        presets.deleteRecursively();
    }

    juce::PresetManagerModel& model() { return *processor->presetManager; }

    juce::File writePreset (const juce::String& name, float mix)
    {
        setMix (mix);
        const auto file = model().getUserBankFolder ("Mine").getChildFile (name + ".vantrel");
        EXPECT_TRUE (model().savePresetAs (file));
        return file;
    }

    void setMix (float mix)
    {
        auto* p = processor->parameters.getParameter (paramIds::paramMix);
        p->setValueNotifyingHost (p->convertTo0to1 (mix));
    }

    /** The state of the host's project: preset A with an unsaved edit. */
    juce::MemoryBlock projectWithEditedA()
    {
        model().loadPreset (a, true);
        setMix (33.0f);
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return state;
    }

    void restore (const juce::MemoryBlock& state)
    {
        processor->setStateInformation (state.getData(), (int) state.getSize());
    }

    juce::String shownName() { return bar->getNameLabel().getText(); }
    bool nameIsItalic() { return bar->getNameLabel().getFont().isItalic(); }

    std::unique_ptr<VantrelZirnaAudioProcessor> processor = std::make_unique<VantrelZirnaAudioProcessor>();
    juce::File presets, a, b;
    std::unique_ptr<VantrelZirnaPresetMenuComponent> bar;
};

using PresetBarHostRestoreThreaded = PresetBarHostRestore;
} // namespace

TEST_F (PresetBarHostRestore, RestoreOnTheMessageThreadShowsTheRestoredPresetAndItsMark)
{
    const auto project = projectWithEditedA();
    model().loadPreset (b, false);
    bar->timerCallback();
    ASSERT_EQ (shownName(), "B");
    ASSERT_FALSE (nameIsItalic());

    restore (project);
    bar->timerCallback();

    EXPECT_EQ (model().getCurrentPresetFile(), a);
    EXPECT_EQ (shownName(), "A");
    EXPECT_TRUE (nameIsItalic());

    // Stepping goes on from the restored preset.
    bar->buttonClicked (&bar->getNextButton());
    EXPECT_EQ (shownName(), "B");
}

TEST_F (PresetBarHostRestore, RestoreOnAnotherThreadReachesTheBarThroughItsTimer)
{
    const auto project = projectWithEditedA();
    model().loadPreset (b, false);
    runMessageLoopFor (50);
    ASSERT_EQ (shownName(), "B");

    std::thread host ([this, &project] { restore (project); });
    host.join();
    runMessageLoopFor (100); // three ticks of the bar's timer

    EXPECT_EQ (shownName(), "A");
    EXPECT_TRUE (nameIsItalic());
}

TEST_F (PresetBarHostRestore, TheFrameworkBarFollowsARestoreToo)
{
    const auto project = projectWithEditedA();
    model().loadPreset (b, false);
    juce::PresetMenuComponent genericBar (processor.get(), model());
    ASSERT_EQ (genericBar.getPresetSelector().nameLabel.getText(), "B");

    restore (project);
    genericBar.timerCallback();

    EXPECT_EQ (genericBar.getPresetSelector().nameLabel.getText(), "A");
    EXPECT_TRUE (genericBar.getPresetSelector().nameLabel.getFont().isItalic());
}

TEST_F (PresetBarHostRestoreThreaded, RestoresAndLoadsOnAnotherThreadWhileTheBarPolls)
{
    const auto projectA = projectWithEditedA();
    model().loadPreset (b, true);
    juce::MemoryBlock projectB;
    processor->getStateInformation (projectB);
    std::atomic<bool> done { false };

    // The host restores projects and now and then loads a preset on its own thread,
    // while the bar keeps reading the model on the message thread.
    std::thread host ([&]
    {
        for (int i = 0; i < 100; ++i)
        {
            if (i % 10 == 0)
                model().loadPreset (i % 20 == 0 ? a : b, false);

            restore (i % 2 == 0 ? projectB : projectA);
        }

        done = true;
    });

    while (! done)
    {
        bar->timerCallback();
        runMessageLoopFor (1);
    }

    host.join();
    runMessageLoopFor (100);

    EXPECT_EQ (shownName(), "A");
    EXPECT_TRUE (nameIsItalic());
}
