// A preset tree in the test process's own presets folder and a preset bar over a
// small test processor, with its menus and dialogs answered by script.
#pragma once

#include <gtest/gtest.h>

#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "framework/PostedMessages.h"
#include "framework/PresetTestProcessor.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"
#include "ui/presets/VantrelZirnaPresetMenuComponent.h"

#include <limits>
#include <map>
#include <memory>

namespace PresetBarTest
{
/** Writes a preset file of the test processor (parent folders created). */
inline juce::File writePreset (const juce::File& file, float gain, bool factory = false)
{
    file.getParentDirectory().createDirectory();
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<vantrel_zirna" + juce::String (factory ? " type=\"factory\"" : "") + ">\n"
                              "  <PARAM id=\"gain\" value=\"" + juce::String (gain) + "\"/>\n"
                              "  <PARAM id=\"shape\" value=\"1.0\"/>\n"
                              "  <PARAM id=\"echo\" value=\"0.0\"/>\n"
                              "  <PARAM id=\"echoAmount\" value=\"0.0\"/>\n"
                              "</vantrel_zirna>\n";
    EXPECT_TRUE (file.replaceWithText (text));
    return file;
}

/** The "gain" value stored in a preset file; NaN when there is none. */
inline float storedGain (const juce::File& file)
{
    if (auto xml = juce::parseXML (file))
        if (auto* param = xml->getChildByAttribute ("id", "gain"))
            return (float) param->getDoubleAttribute ("value");

    return std::numeric_limits<float>::quiet_NaN();
}

/** Every file and folder below a folder, with the text of each file. */
inline std::map<juce::String, juce::String> treeOf (const juce::File& folder)
{
    std::map<juce::String, juce::String> entries;

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        entries[entry.getRelativePathFrom (folder) + (entry.isDirectory() ? "/" : "")]
            = entry.existsAsFile() ? entry.loadFileAsString() : juce::String();

    return entries;
}

/** Runs the message loop until answers, the work they post and the answers to the
    dialogs that work opens have all arrived. */
inline void settle()
{
    for (int i = 0; i < 6; ++i)
        runPostedMessages();
}

/** A mouse-down on component with the given buttons held. */
inline juce::MouseEvent mouseDownOn (juce::Component& component, juce::ModifierKeys mods)
{
    return UiTest::makeMouseEvent (component, { 5.0f, 5.0f }, mods, 1);
}

/** The presets folder emptied before and after, a test processor, scripted dialogs
    and, once makeBar() was called, the product's preset bar. */
struct Fixture : ::testing::Test
{
    Fixture()
    {
        presets = model().getPresetsFolder();
        presets.deleteRecursively();
        presets.createDirectory();
    }

    ~Fixture() override
    {
        bar.reset();
        runPostedMessages();
        presets.deleteRecursively();
    }

    juce::PresetManagerModel& model() { return *processor.presetManager; }

    juce::File factory (const juce::String& path) const { return presets.getChildFile ("Factory").getChildFile (path); }
    juce::File user (const juce::String& path) const { return presets.getChildFile ("User").getChildFile (path); }

    VantrelZirnaPresetMenuComponent& makeBar()
    {
        bar = std::make_unique<VantrelZirnaPresetMenuComponent> (model());
        return *bar;
    }

    /** Loads a preset and then edits a parameter, so the state differs from the file. */
    void loadAndEdit (const juce::File& file, float gain = 11.0f)
    {
        ASSERT_TRUE (model().loadPreset (file, true)) << file.getFullPathName();
        processor.set ("gain", gain);
        ASSERT_TRUE (model().changed.load());
    }

    void press (juce::Button& button)
    {
        bar->buttonClicked (&button);
        settle();
    }

    /** Opens the load menu with a mouse-down on the name; after a left press, the
        double-click interval passes without a second press. */
    void openLoadMenu (juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        const auto before = dialogs.requests.size();
        bar->mouseDown (mouseDownOn (bar->getNameLabel(), mods));

        if (mods.isLeftButtonDown())
        {
            EXPECT_TRUE (UiTest::passDoubleClickInterval (clock, [&] { return dialogs.requests.size() > before; }))
                << "no menu after a left click";
        }

        settle();
    }

    juce::String shownName() { return bar->getNameLabel().getText(); }
    bool nameIsItalic() { return bar->getNameLabel().getFont().isItalic(); }
    juce::String currentPath() { return model().getCurrentPresetFile().getFullPathName(); }

    FakeClock clock;
    PresetTestProcessor processor;
    juce::File presets;
    ScriptedDialogs dialogs;
    std::unique_ptr<VantrelZirnaPresetMenuComponent> bar;
};
} // namespace PresetBarTest
