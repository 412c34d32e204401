// A generic preset bar on the test processor, with an emptied presets folder,
// preset files written on demand and every menu and dialog answered by script.
#pragma once

#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "framework/PresetTestProcessor.h"
#include "ui/presets/PresetMenuComponent.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "support/FakeClock.h"
#include "support/UiTestSupport.h"

#include <limits>
#include <memory>
#include <string>

struct GenericPresetBar : ::testing::Test
{
    void SetUp() override
    {
        folder = model().getPresetsFolder();
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        outside = folder.getParentDirectory().getChildFile ("Elsewhere");
        outside.deleteRecursively();
        ASSERT_TRUE (outside.createDirectory());
    }

    void TearDown() override
    {
        bar.reset();
        runPostedMessages();
        EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
        folder.deleteRecursively();
        outside.deleteRecursively();
    }

    juce::PresetManagerModel& model() { return *processor.presetManager; }

    /** A preset of the test processor below the presets folder (or at an absolute
        place), with its gain and, when asked, the factory mark. */
    juce::File writePreset (const juce::String& path, float gain = 0.0f, bool factory = false)
    {
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : folder.getChildFile (path);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (presetText (gain, factory)));
        return file;
    }

    static juce::String presetText (float gain, bool factory = false)
    {
        return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n")
               + "<vantrel_zirna" + (factory ? " type=\"factory\"" : "") + ">\r\n"
               + "  <PARAM id=\"gain\" value=\"" + juce::String (gain, 1) + "\"/>\r\n"
               + "  <PARAM id=\"additional_data\"/>\r\n"
               + "</vantrel_zirna>\r\n";
    }

    juce::PresetMenuComponent& makeBar()
    {
        bar = std::make_unique<juce::PresetMenuComponent> (&processor, model());
        return *bar;
    }

    juce::PresetSelectionComponent& strip() { return bar->getPresetSelector(); }

    static juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods)
    {
        return UiTest::makeMouseEvent (component, { 5.0f, 5.0f }, mods, 1);
    }

    /** Runs the message loop until a chain of a few answered dialogs has run. */
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            runPostedMessages();
    }

    /** A left (or right) press on the name, as the strip reports it; after a left
        press, the double-click interval passes without a second press. */
    void pressName (bool right = false)
    {
        const auto before = dialogs.requests.size();
        strip().mouseDown (pressOn (strip().nameLabel, right ? juce::ModifierKeys::rightButtonModifier
                                                             : juce::ModifierKeys::leftButtonModifier));

        if (! right)
        {
            EXPECT_TRUE (UiTest::passDoubleClickInterval (clock, [&] { return dialogs.requests.size() > before; }))
                << "no menu after a left click";
        }

        settle();
    }

    /** The gain a preset file holds, or NaN when it has none. */
    static float gainIn (const juce::File& file)
    {
        if (auto xml = juce::parseXML (file))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                if (param->getStringAttribute ("id") == "gain")
                    return (float) param->getDoubleAttribute ("value");

        return std::numeric_limits<float>::quiet_NaN();
    }

    /** Opens the main menu, answers it and returns it as text. */
    std::string chooseFromMenu (const ZEK::DialogAnswer& answer)
    {
        const auto menuRequest = dialogs.requests.size();
        dialogs.then (answer);
        pressName();

        if (dialogs.requests.size() <= menuRequest)
        {
            ADD_FAILURE() << "no menu was shown";
            return {};
        }

        EXPECT_EQ (dialogs.requests[menuRequest].kind, ZEK::DialogRequest::Kind::menu);
        return menuText (dialogs.requests[menuRequest].menu);
    }

    std::string shownMenu() { return chooseFromMenu (ZEK::DialogAnswer::cancel()); }

    /** The current preset's file name. */
    juce::String current() { return model().getCurrentPresetFile().getFileName(); }

    FakeClock clock;
    PresetTestProcessor processor;
    ScriptedDialogs dialogs;
    std::unique_ptr<juce::PresetMenuComponent> bar;
    juce::File folder, outside;
};
