// Loads the built VST3 bundle through JUCE's VST3 hosting, as a DAW would,
// and checks what a host sees: name, buses, layouts, programs and processing;
// and, on a display, the plug-in's editor in a host window driven with the
// real pointer.
#include "host/EditorWindows.h"
#include "host/HostedPlugin.h"
#include "host/X11Pointer.h"
#include "support/TestScale.h"
#include "support/X11ErrorTrap.h"
#include "support/X11ScreenGrab.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace EditorWindows;

namespace
{
using HostedPlugin::bundlePath;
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

//==============================================================================
// The editor through the module, in a host window on the desktop. The test
// sees only the host's wrapper of the plug-in's view (the plug-in's components
// live in the module's own copy of JUCE), so it acts as a user does: it moves
// the real pointer over the plug-in's window and clicks, and reads back what a
// host can see: the editor's size, the parameters and the saved state.
namespace
{

/** The editor's settings file ("plugin.settings") as a user left it, with these
    attributes of its "gui" element; removed when it goes, after the editor has
    closed and written it, so the tests that follow start without one. */
class EditorSettings
{
public:
    explicit EditorSettings (const char* guiAttributes)
    {
        if (const char* configHome = std::getenv ("XDG_CONFIG_HOME"))
        {
            file = juce::File (juce::String::fromUTF8 (configHome)).getChildFile ("Vantrel/Vantrel Zirna/plugin.settings");
            written = file.getParentDirectory().createDirectory()
                      && file.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><gui ")
                                               + guiAttributes + "/></settings>\n");
        }
    }

    ~EditorSettings() { file.deleteFile(); }

    bool written = false;

private:
    juce::File file;
};

/** Processes noise blocks on an audio thread and, from another thread, moves
    every parameter but "Power" to random values through the host, for as long
    as it lives. */
class BusyHost
{
public:
    explicit BusyHost (juce::AudioPluginInstance& p) : plugin (p)
    {
        plugin.prepareToPlay (48000.0, 256);

        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (7);

            while (! stop)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);

                plugin.processBlock (buffer, midi);
                blocks++;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

        automation = std::thread ([this]
        {
            juce::Random random (11);
            const auto& parameters = plugin.getParameters();

            while (! stop)
            {
                // Power is left to the test, which clicks it.
                auto* parameter = parameters[random.nextInt (parameters.size())];
                if (parameter != plugin.getBypassParameter() && parameter->getName (100) != "Power")
                    parameter->setValueNotifyingHost (random.nextFloat());
                changes++;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    ~BusyHost()
    {
        stop = true;
        audio.join();
        automation.join();
        plugin.releaseResources();
    }

    std::atomic<int> blocks { 0 }, changes { 0 };

private:
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false };
    std::thread audio, automation;
};

/** Moves the parameters the editor follows (sub-modes, sync, filter position, power) from the message thread. */
void automateFollowedParameters (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    for (const auto* name : { "Mod FX - Mode", "Delay Mode", "Reverb Mode", "Tape Delay - Sync", "Filter Mode", "Power" })
        if (auto* parameter = parameterNamed (plugin, name))
            parameter->setValueNotifyingHost (random.nextBool() ? 1.0f : random.nextFloat());
}

/** The plug-in's presets folder below this test run's own data folder. */
juce::File presetsFolder()
{
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    return dataHome == nullptr ? juce::File()
                               : juce::File (juce::String::fromUTF8 (dataHome)).getChildFile ("Vantrel/Vantrel Zirna/Presets");
}

/** Empties the presets folder but for one user preset, "User/Lead.vantrel", which
    sets the Wow/Flutter big knob to 30 %. */
juce::File writeOnlyUserPresetLead()
{
    const auto lead = presetsFolder().getChildFile ("User/Lead.vantrel");
    presetsFolder().deleteRecursively();
    lead.getParentDirectory().createDirectory();
    lead.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vantrel_zirna>\n"
                          "  <PARAM id=\"paramWowFlutterModulationDepth\" value=\"30.0\"/>\n</vantrel_zirna>\n");
    return lead;
}

/** Chooses the one user preset with the real pointer: a click on the preset name,
    whose load menu ("Factory Presets", empty, and "User Presets") opens once no
    second click can come, then "User Presets" and its only row. True once the
    plug-in names preset as its current one; msToMenu is the time from the start
    of the click to the menu on the screen. */
bool chooseOnlyUserPreset (juce::AudioPluginInstance& plugin, const EditorWindow& window, const juce::File& preset,
                           int& msToMenu)
{
    auto before = X11Pointer::topLevelWindows();
    const auto clickedAt = juce::Time::getMillisecondCounter();
    EditorWindow::clickScreen (window.presetName());
    const auto menu = waitForNewWindow (before);
    msToMenu = (int) (juce::Time::getMillisecondCounter() - clickedAt);

    if (! menu)
        return false;

    before = X11Pointer::topLevelWindows();
    const auto userPresets = EditorWindow::menuRow (*menu, 1, 2);
    X11Pointer::moveTo (userPresets.x, userPresets.y);
    const auto subMenu = waitForNewWindow (before);

    if (! subMenu)
        return false;

    runMessagesFor (300); // a menu takes a click from 250 ms after it opened
    EditorWindow::clickMenuRow (*subMenu, 0, 1);

    return waitUntilClosed (*menu)
           && runMessagesUntil ([&] { return savedAttribute (plugin, "preset_path") == preset.getFullPathName().toStdString(); });
}

/** A double-click with the real pointer at a point of the screen, the second press
    pressToPressMs after the first. A thread of its own presses, so the presses keep
    their pace however busy the message thread is, which runs meanwhile and for twice
    the double-click interval after. True when a window (a menu) opened. */
bool doubleClickOpensAWindow (juce::Point<int> at, int pressToPressMs)
{
    X11Pointer::moveTo (at.x, at.y);
    runMessagesFor (60);

    const auto before = X11Pointer::topLevelWindows();
    std::thread hand ([pressToPressMs] { X11Pointer::clickSeries (2, 30, pressToPressMs - 30); });
    const auto opened = waitForNewWindow (before, pressToPressMs + 2 * juce::MouseEvent::getDoubleClickTimeout());
    hand.join();
    return opened.has_value();
}

/** Types a new name and Return into the preset name's editor: true once the preset
    file has moved from `from` to `to` and the plug-in names it as its current preset. */
bool typeNewPresetName (juce::AudioPluginInstance& plugin, const char* name, const juce::File& from, const juce::File& to)
{
    X11Pointer::type (name, true);
    return runMessagesUntil ([&] { return to.existsAsFile() && ! from.exists(); })
           && runMessagesUntil ([&] { return savedAttribute (plugin, "preset_path") == to.getFullPathName().toStdString(); });
}

/** Counts the parameter values that reach the host from the plug-in while it lives. */
class ParameterValuesReceived : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterValuesReceived (juce::AudioPluginInstance& p) : plugin (p)
    {
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
    }

    ~ParameterValuesReceived() override
    {
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }

    std::atomic<int> count { 0 };

private:
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioPluginInstance& plugin;
};
} // namespace

TEST (Vst3EditorOnDesktop, SizesExpandPagesAndAutomationThreeTimesOver)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    juce::Random random (3);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        BusyHost host (*plugin);

        EditorWindow window (*plugin, { 60, 40 });
        ASSERT_TRUE (window.isOpen());
        ASSERT_TRUE (runMessagesUntil ([&] { return window.size().x >= editorSize (0.7f, false).x; }));

        // Every size through the size menu, in a different order each round.
        for (int i = 0; i < 3; ++i)
        {
            const int index = (i + round) % 3;
            ASSERT_TRUE (window.chooseSize (index)) << "size menu, item " << index;
            ASSERT_TRUE (window.waitForSize (guiScales[index], false))
                << "item " << index << ": " << window.size().x << " x " << window.size().y;
        }

        // Expanded, every page, then collapsed again.
        const auto scale = guiScales[(2 + round) % 3];
        window.clickExpand();
        ASSERT_TRUE (window.waitForSize (scale, true)) << window.size().x << " x " << window.size().y;

        for (int page : { 1, 2, 3, 0, 2 })
        {
            window.clickTab (page);
            EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*plugin) == page; })) << "page " << page;
            automateFollowedParameters (*plugin, random);
            runMessagesFor (50);
        }

        window.clickExpand();
        ASSERT_TRUE (window.waitForSize (scale, false));

        // The power button moves the host's parameter.
        auto* power = parameterNamed (*plugin, "Power");
        ASSERT_NE (power, nullptr);
        power->setValueNotifyingHost (1.0f);
        runMessagesFor (100);
        window.clickPower();
        EXPECT_TRUE (runMessagesUntil ([&] { return power->getValue() < 0.5f; }));

        EXPECT_GT (host.blocks.load(), 0);
        EXPECT_GT (host.changes.load(), 0);
    }

    // The last page chosen is where the next editor opens; nothing is left on the desktop.
    EXPECT_EQ (savedPage (*plugin), 2);
    EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 0);
}

// The preset name as a musician meets it: a click opens the load menu, a window of
// its own, once the double-click interval has passed; a double-click opens the
// name's in-place editor and no menu, and a new name typed there with Return
// renames the preset file. The renamed file stays the current preset and nothing
// is loaded again: the sound, every value the host holds and the changed mark
// stay as they were, and no value reaches the host.
TEST (Vst3EditorOnDesktop, AClickOnThePresetNameOpensTheMenuADoubleClickRenamesThePresetKeepingItsChanges)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto lead = writeOnlyUserPresetLead();
    const auto stored = lead.loadFileAsString();
    const auto renamed = lead.getSiblingFile ("warm pad 2.vantrel");

    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin, { 60, 40 });
    ASSERT_TRUE (window.waitUntilShown());
    const auto interval = juce::MouseEvent::getDoubleClickTimeout();

    int msToMenu = 0;
    ASSERT_TRUE (chooseOnlyUserPreset (*plugin, window, lead, msToMenu)) << savedAttribute (*plugin, "preset_path");
    EXPECT_GE (msToMenu, interval - 50) << "the menu did not wait for the double-click interval";
    ASSERT_EQ (savedAttribute (*plugin, "preset_changed"), "not_changed");

    // The Wow/Flutter big knob (350 x 350 at (125, 165)) turned up by a drag.
    auto* depth = parameterNamed (*plugin, "Wow/Flutter - Modulation Depth");
    ASSERT_NE (depth, nullptr);
    const auto loaded = depth->getValue();
    window.dragDesign (125.0f + 175.0f, 165.0f + 175.0f, -40);
    ASSERT_TRUE (runMessagesUntil ([&] { return savedAttribute (*plugin, "preset_changed") == "changed"; }));
    ASSERT_GT (depth->getValue(), loaded);

    const auto& parameters = plugin->getParameters();
    std::vector<float> edited;
    for (auto* parameter : parameters)
        edited.push_back (parameter->getValue());

    // A double-click, once the click on the menu is long past: the name's editor, and
    // no menu window at any moment, however long one waits.
    runMessagesFor (interval + 100);
    ParameterValuesReceived received (*plugin);
    EXPECT_FALSE (doubleClickOpensAWindow (window.presetName(), 80)) << "a double-click opened a window";

    // The editor has the keyboard: a new name and Return rename the file.
    EXPECT_TRUE (typeNewPresetName (*plugin, "warm pad 2", lead, renamed)) << savedAttribute (*plugin, "preset_path");
    runMessagesFor (300);

    EXPECT_EQ (received.count.load(), 0) << "values reached the host";
    for (size_t i = 0; i < edited.size(); ++i)
        EXPECT_EQ (parameters[(int) i]->getValue(), edited[i]) << parameters[(int) i]->getName (100);
    EXPECT_EQ (savedAttribute (*plugin, "preset_changed"), "changed");
    EXPECT_EQ (renamed.loadFileAsString(), stored);

    presetsFolder().deleteRecursively();
}

// With "Enable animation" on and the big knob moving, the message thread is busy
// drawing frames and gets to input late: a double-click on the name, at any pace a
// hand gives it, still opens the name's editor and never the load menu; a single
// click still opens the menu.
TEST (Vst3EditorOnDesktop, ADoubleClickOnThePresetNameOpensNoMenuWhileTheAnimationRuns)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const EditorSettings settings ("enable_animation=\"1\"");
    ASSERT_TRUE (settings.written);
    const auto lead = writeOnlyUserPresetLead();
    const auto renamed = lead.getSiblingFile ("animated.vantrel");

    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    BusyHost host (*plugin);

    // The big knob of the first page sweeps to and fro, as automation moves it.
    auto* depth = parameterNamed (*plugin, "Wow/Flutter - Modulation Depth");
    ASSERT_NE (depth, nullptr);
    std::atomic<bool> sweeping { true };
    std::thread sweep ([&]
    {
        for (int step = 0; sweeping; ++step)
        {
            depth->setValueNotifyingHost (std::abs ((float) (step % 200) / 100.0f - 1.0f));
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    EditorWindow window (*plugin, { 60, 40 });
    ASSERT_TRUE (window.waitUntilShown());
    const auto interval = juce::MouseEvent::getDoubleClickTimeout();

    int msToMenu = 0;
    ASSERT_TRUE (chooseOnlyUserPreset (*plugin, window, lead, msToMenu)) << savedAttribute (*plugin, "preset_path");
    std::cout << "[ FIGURES  ] a single click opened the menu " << msToMenu << " ms after it began" << std::endl;

    // The second press from a quarter to three quarters of the interval after the first.
    int menus = 0;
    const int doubleClicks = 16;

    for (int i = 0; i < doubleClicks; ++i)
    {
        runMessagesFor (interval + 100);

        if (doubleClickOpensAWindow (window.presetName(), interval / 4 + (interval / 2) * (i % 4) / 3))
        {
            ++menus;
            X11Pointer::pressKey ("Escape");
            runMessagesFor (interval + 100);
        }

        // Leaves the name's editor without renaming.
        X11Pointer::pressKey ("Escape");
    }

    std::cout << "[ FIGURES  ] " << menus << " of " << doubleClicks << " double-clicks opened the menu" << std::endl;
    EXPECT_EQ (menus, 0);

    // What opened was the name's editor.
    runMessagesFor (interval + 100);
    EXPECT_FALSE (doubleClickOpensAWindow (window.presetName(), interval / 2));
    EXPECT_TRUE (typeNewPresetName (*plugin, "animated", lead, renamed)) << savedAttribute (*plugin, "preset_path");

    sweeping = false;
    sweep.join();
    presetsFolder().deleteRecursively();
}

TEST (Vst3TwoEditorsOnDesktop, EditorsOfTwoInstancesOpenAtOnce)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    auto first = loadPlugin (48000.0, 256);
    auto second = loadPlugin (48000.0, 256);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    BusyHost firstHost (*first), secondHost (*second);
    juce::Random random (5);

    auto left = std::make_unique<EditorWindow> (*first, juce::Point<int> { 10, 10 });
    auto right = std::make_unique<EditorWindow> (*second, juce::Point<int> { 620, 10 });
    ASSERT_TRUE (left->isOpen() && right->isOpen());
    ASSERT_TRUE (runMessagesUntil ([&] { return left->size().x >= 420 && right->size().x >= 420; }));

    // Each editor keeps its own size and page.
    ASSERT_TRUE (left->chooseSize (0));
    ASSERT_TRUE (left->waitForSize (0.7f, false));
    ASSERT_TRUE (right->chooseSize (1));
    ASSERT_TRUE (right->waitForSize (0.8f, false));

    left->clickTab (3);
    right->clickTab (1);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*first) == 3 && savedPage (*second) == 1; }))
        << savedPage (*first) << ", " << savedPage (*second);
    automateFollowedParameters (*first, random);
    automateFollowedParameters (*second, random);

    right->clickExpand();
    ASSERT_TRUE (right->waitForSize (0.8f, true));
    EXPECT_EQ (left->size(), editorSize (0.7f, false));

    // Both still answer after the other's changes.
    left->clickTab (2);
    right->clickTab (0);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*first) == 2 && savedPage (*second) == 0; }))
        << savedPage (*first) << ", " << savedPage (*second);

    // Each editor writes its size when it closes; the one closed last is what
    // the next editor opens with (expanding is never kept).
    left.reset();
    right.reset();
    runMessagesFor (100);

    left = std::make_unique<EditorWindow> (*first, juce::Point<int> { 10, 10 });
    ASSERT_TRUE (left->isOpen());
    EXPECT_TRUE (left->waitForSize (0.8f, false)) << left->size().x << " x " << left->size().y;
    left->clickTab (1);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*first) == 1; }));

    left.reset();
    runMessagesFor (100);
    EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 0);
}

// Editors that share the host's run loop (JUCE hosts give every editor the same
// one) are served through one registration with it: closing one editor must
// leave the other with its input, timers and repaints.
TEST (Vst3TwoEditorsOnDesktop, ClosingOneEditorLeavesTheOtherResponsive)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    auto first = loadPlugin (48000.0, 256);
    auto second = loadPlugin (48000.0, 256);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    auto left = std::make_unique<EditorWindow> (*first, juce::Point<int> { 10, 10 });
    auto right = std::make_unique<EditorWindow> (*second, juce::Point<int> { 620, 10 });
    ASSERT_TRUE (left->isOpen() && right->isOpen());
    ASSERT_TRUE (runMessagesUntil ([&] { return left->size().x >= 420 && right->size().x >= 420; }));

    left.reset();
    runMessagesFor (200);

    right->clickTab (3);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*second) == 3; }));

    right.reset();
    runMessagesFor (100);
}


// A press and a drag act on the control under the pointer, in its own editor,
// whatever the other editor holds open: its preset name's in-place editor, a
// menu or a dialog. Each case both ways round.
TEST (Vst3TwoEditorsOnDesktop, ADragActsOnlyInItsOwnEditorWhateverTheOtherHoldsOpen)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto presets = emptyPresetsFolder();
    TwoEditors editors;
    ASSERT_TRUE (editors.open);

    struct Case
    {
        const char* held;
        bool (*open) (EditorWindow&);
        void (*close) (EditorWindow&);
    };

    const Case cases[] = {
        { "the preset name's editor",
          [] (EditorWindow& w) { w.doubleClickPresetName(); return true; },
          [] (EditorWindow&) {} },   // the press elsewhere ended the edit
        { "the save menu",
          [] (EditorWindow& w) { return w.openSaveMenu().has_value(); },
          [] (EditorWindow&) {} },   // the press elsewhere closed it
        { "the NEW PRESET dialog",
          [] (EditorWindow& w) { return w.openNewPresetDialog(); },
          [] (EditorWindow& w) { w.clickEmptyPlace(); X11Pointer::pressKey ("Escape"); runMessagesFor (100); } },
    };

    for (const auto& c : cases)
    {
        for (const bool leftHolds : { true, false })
        {
            SCOPED_TRACE (std::string (leftHolds ? "left" : "right") + " editor holds " + c.held);
            auto& holder = leftHolds ? *editors.left : *editors.right;
            auto& other = leftHolds ? *editors.right : *editors.left;
            auto& holderPlugin = leftHolds ? *editors.first : *editors.second;
            auto& otherPlugin = leftHolds ? *editors.second : *editors.first;

            resetStereo (holderPlugin);
            ASSERT_TRUE (c.open (holder));
            runMessagesFor (200);

            EXPECT_TRUE (dragMovesStereo (other, otherPlugin)) << "the dragged knob did not move";
            EXPECT_EQ (stereoOf (holderPlugin), 0.0f) << "the other instance moved";

            // Closed again, it leaves its own editor working.
            c.close (holder);
            EXPECT_TRUE (dragMovesStereo (holder, holderPlugin));
            runMessagesFor (juce::MouseEvent::getDoubleClickTimeout() + 100);
        }
    }

    // Nothing was saved or renamed on the way.
    EXPECT_TRUE (presets.findChildFiles (juce::File::findFiles, true, "*.vantrel").isEmpty());
    presets.deleteRecursively();
}

// A dialog in one editor blocks that editor only: its cover takes the editor's
// presses, while the other editor takes knob drags, tab clicks and its own save
// button, and shows a dialog of its own at the same time; each dialog then takes
// what is typed into it.
TEST (Vst3TwoEditorsOnDesktop, ADialogBlocksOnlyItsOwnEditor)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto presets = emptyPresetsFolder();
    TwoEditors editors;
    ASSERT_TRUE (editors.open);
    auto& left = *editors.left;
    auto& right = *editors.right;

    ASSERT_TRUE (left.openNewPresetDialog());
    runMessagesFor (200);

    // Under the cover nothing moves.
    const auto leftPage = savedPage (*editors.first);
    EXPECT_FALSE (dragMovesStereo (left, *editors.first));
    left.clickTab (2);
    runMessagesFor (200);
    EXPECT_EQ (savedPage (*editors.first), leftPage);

    // The other editor works on.
    EXPECT_TRUE (dragMovesStereo (right, *editors.second));
    right.clickTab (3);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*editors.second) == 3; }, 1000));
    right.clickTab (0);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*editors.second) == 0; }, 1000));

    // Two dialogs at once, each answered from the keyboard in its own editor.
    ASSERT_TRUE (right.openNewPresetDialog());
    X11Pointer::type ("right one", true);
    EXPECT_TRUE (runMessagesUntil ([&] { return presets.getChildFile ("User/Bank 1/right one.vantrel").existsAsFile(); }))
        << "the dialog of the right editor saved nothing";

    left.clickEmptyPlace(); // the cover gives the keyboard back to its dialog
    X11Pointer::type ("left one", true);
    EXPECT_TRUE (runMessagesUntil ([&] { return presets.getChildFile ("User/Bank 1/left one.vantrel").existsAsFile(); }))
        << "the dialog of the left editor saved nothing";

    // With the dialog gone the left editor takes presses again.
    EXPECT_TRUE (dragMovesStereo (left, *editors.first));
    presets.deleteRecursively();
}

// What is typed right after a field opens goes into it, on the real window with
// the real keyboard: the NEW PRESET dialog's name field (its text selected, so
// typing replaces it), its bank box, whose Return saves as Return in the name
// does, the dialog brought back after a refused name with what was typed, and
// the preset name's in-place editor after a knob had the keyboard.
TEST (Vst3EditorOnDesktop, KeysGoIntoTheFieldThatHasJustOpened)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto presets = emptyPresetsFolder();
    const auto user = presets.getChildFile ("User");
    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (*plugin, { 60, 40 });
    ASSERT_TRUE (window.isOpen());
    ASSERT_TRUE (runMessagesUntil ([&] { return window.size().x >= editorSize (0.7f, false).x; }));
    const auto isCurrent = [&] (const juce::File& f) { return savedAttribute (*plugin, "preset_path") == f.getFullPathName().toStdString(); };

    // Typed at once into the name.
    ASSERT_TRUE (window.openNewPresetDialog());
    X11Pointer::type ("bright", true);
    EXPECT_TRUE (runMessagesUntil ([&] { return isCurrent (user.getChildFile ("Bank 1/bright.vantrel")); }))
        << "saved as " << savedAttribute (*plugin, "preset_path");

    // The bank box, reached from the name with Shift+Tab: Return there saves.
    ASSERT_TRUE (window.openNewPresetDialog());
    X11Pointer::pressKey ("Tab", true);
    runMessagesFor (100);
    X11Pointer::type ("pads", true);
    EXPECT_TRUE (runMessagesUntil ([&] { return isCurrent (user.getChildFile ("pads/New Preset.vantrel")); }))
        << "saved as " << savedAttribute (*plugin, "preset_path");

    // A refused name: the warning closes with Return and the dialog is back with
    // the name typed, selected for typing again.
    ASSERT_TRUE (window.openNewPresetDialog());
    X11Pointer::type ("a..b", true);
    runMessagesFor (300);
    X11Pointer::pressKey ("Return");
    runMessagesFor (300);
    X11Pointer::type ("good", true);
    EXPECT_TRUE (runMessagesUntil ([&] { return isCurrent (user.getChildFile ("Bank 1/good.vantrel")); }))
        << "saved as " << savedAttribute (*plugin, "preset_path");

    // The name's in-place editor, once a knob has had the keyboard.
    window.dragStereoKnob();
    runMessagesFor (juce::MouseEvent::getDoubleClickTimeout() + 100);
    window.doubleClickPresetName();
    X11Pointer::type ("warm pad", true);
    EXPECT_TRUE (runMessagesUntil ([&] { return isCurrent (user.getChildFile ("Bank 1/warm pad.vantrel")); }))
        << "renamed to " << savedAttribute (*plugin, "preset_path");

    presets.deleteRecursively();
}


// The NEW PRESET dialog filled in as a musician does, with the real pointer and
// keyboard: the keyboard goes where the last click put it, nothing is saved before
// Return in a field or a click on SAVE (a held Return opens no list and leaves no
// button pressed for the next key to fire), and Return in the bank box saves, also
// while there is no bank yet and the box holds only the suggested "Bank 1". The
// clicks into a field are quick ones (press and release reach the editor together,
// before the window system says that the window has the keyboard), each case also
// right after the other editor had the keyboard.
TEST (Vst3TwoEditorsOnDesktop, NewPresetTakesTheKeysWhereTheLastClickPutThem)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto presets = emptyPresetsFolder();
    const auto user = presets.getChildFile ("User");
    TwoEditors editors;
    ASSERT_TRUE (editors.open);
    auto& window = *editors.left;
    const auto presetFiles = [&] { return presets.findChildFiles (juce::File::findFiles, true, "*.vantrel"); };
    const auto savedNames = [&]
    {
        juce::StringArray names;
        for (const auto& f : presetFiles())
            names.add (f.getRelativePathFrom (user));
        return names.joinIntoString (", ");
    };

    // Return held down while the editor handles its press; true when a window (a list) opened.
    const auto holdReturn = []
    {
        const auto before = X11Pointer::topLevelWindows();
        X11Pointer::setKey ("Return", true);
        runMessagesFor (150);
        X11Pointer::setKey ("Return", false);
        return waitForNewWindow (before, 300).has_value();
    };

    // Picks the second bank from the bank box's list; its name.
    const auto pickSecondBank = [&]() -> juce::String
    {
        const auto before = X11Pointer::topLevelWindows();
        window.clickDesign (EditorWindow::bankArrowX, EditorWindow::bankY);
        const auto list = waitForNewWindow (before);

        if (! list)
            return "(no list)";

        runMessagesFor (300); // a menu takes a click from 250 ms after it opened
        EditorWindow::clickMenuRow (*list, 1, 2);
        waitUntilClosed (*list);
        // The list shows the banks in the order the preset model reads them.
        return user.findChildFiles (juce::File::findDirectories, false, "*")[1].getFileName();
    };

    enum class ClickOn { name, title, bankText };

    struct Case
    {
        const char* what;
        ClickOn click;
        bool finishWithSave;
        bool alsoAfterTheOtherEditor;
    };

    // With banks the case starts by picking one from the bank box's list; with the
    // bank text clicked there is no bank yet, and the name is typed first.
    const Case cases[] = {
        { "a bank from the list, a click into the name, Return", ClickOn::name, false, true },
        { "a bank from the list, a click into the name, SAVE", ClickOn::name, true, false },
        { "a bank from the list, a click on the title, Return", ClickOn::title, false, false },
        { "no bank yet, the name typed, a click on the bank text, Return", ClickOn::bankText, false, true },
    };

    for (const auto& c : cases)
    {
        for (const bool otherHadKeyboard : { false, true })
        {
            if (otherHadKeyboard && ! c.alsoAfterTheOtherEditor)
                continue;

            SCOPED_TRACE (std::string (c.what) + (otherHadKeyboard ? ", the other editor had the keyboard" : ""));
            presets.deleteRecursively();
            const bool withBanks = c.click != ClickOn::bankText;

            if (withBanks)
            {
                user.getChildFile ("Alpha").createDirectory();
                user.getChildFile ("Beta").createDirectory();
            }

            ASSERT_TRUE (window.openNewPresetDialog());
            runMessagesFor (100);
            const auto bank = withBanks ? pickSecondBank() : juce::String ("Bank 1");
            const auto expected = user.getChildFile (bank + (c.click == ClickOn::title ? "/New Preset.vantrel" : "/qz.vantrel"));

            if (! withBanks)
            {
                X11Pointer::type ("qz", false);
                runMessagesFor (100);
            }

            if (otherHadKeyboard)
                editors.right->clickEmptyPlace();

            switch (c.click)
            {
                case ClickOn::name:     window.quickClickDesign (EditorWindow::nameX, EditorWindow::nameY); break;
                case ClickOn::title:    window.quickClickDesign (EditorWindow::nameX, EditorWindow::dialogTitleY); break;
                case ClickOn::bankText: window.quickClickDesign (EditorWindow::bankTextX, EditorWindow::bankY); break;
            }

            if (c.click == ClickOn::name)
                X11Pointer::type ("qz", false);

            runMessagesFor (300);
            EXPECT_TRUE (presetFiles().isEmpty()) << "saved before Return or SAVE: " << savedNames();

            if (c.finishWithSave)
                window.clickDesign (EditorWindow::saveX, EditorWindow::saveY);
            else
                EXPECT_FALSE (holdReturn()) << "Return opened a list";

            EXPECT_TRUE (runMessagesUntil ([&] { return expected.existsAsFile(); }, 1000))
                << "expected " << expected.getRelativePathFrom (user) << "; saved: " << savedNames();
            EXPECT_EQ (presetFiles().size(), 1);

            // Whatever stayed open closes; then the editor takes a click of its own again.
            window.clickEmptyPlace();
            X11Pointer::pressKey ("Escape");
            runMessagesFor (100);
            X11Pointer::pressKey ("Escape");
            runMessagesFor (100);
        }
    }

    presets.deleteRecursively();
}

//==============================================================================
namespace
{
/** What the screen shows of an editor's hint line and of the value bubble over
    its Input knob, read back from the X server. */
class HoverWatch
{
public:
    explicit HoverWatch (EditorWindow& w) : window (w) {}

    /** Keeps the hint line as it shows now, empty, to compare with later. */
    void rememberEmptyHintLine() { emptyHintLine = grab (hintLine); }

    /** True when the hint line shows a text. */
    bool hintShown() const
    {
        const auto now = grab (hintLine);

        if (now.size() != emptyHintLine.size())
            return false;

        size_t changed = 0;

        for (size_t i = 0; i < now.size(); ++i)
            changed += now[i] != emptyHintLine[i] ? 1 : 0;

        return changed > 20;
    }

    /** True when the bubble's white text shows above the Input knob. */
    bool bubbleShown() const
    {
        const auto pixels = grab (aboveInputKnob);

        return std::count_if (pixels.begin(), pixels.end(), [] (std::uint32_t p)
        {
            return ((p >> 16) & 0xff) > 0xe0 && ((p >> 8) & 0xff) > 0xe0 && (p & 0xff) > 0xe0;
        }) > 10;
    }

private:
    /** The screen's pixels in an area of the design. */
    std::vector<std::uint32_t> grab (juce::Rectangle<float> area) const
    {
        const auto topLeft = window.screenPoint (area.getX(), area.getY());
        const auto bottomRight = window.screenPoint (area.getRight(), area.getBottom());
        return X11ScreenGrab::grab (topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    }

    const juce::Rectangle<float> hintLine { 0.0f, 832.0f, 600.0f, 30.0f };
    const juce::Rectangle<float> aboveInputKnob { 20.0f, 430.0f, 75.0f, 61.0f };
    EditorWindow& window;
    std::vector<std::uint32_t> emptyHintLine;
};

/** A host's message thread that spends most of its time drawing its own window,
    as a DAW's does: 15 ms of every 20. */
struct BusyHostWindow : juce::Timer
{
    BusyHostWindow() { startTimer (20); }
    ~BusyHostWindow() override { stopTimer(); }

    void timerCallback() override
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 15.0;
        while (juce::Time::getMillisecondCounterHiRes() < end) {}
    }
};
} // namespace

// The pointer comes to rest on the Input knob, gliding onto it or jumping there,
// moved by a hand of its own whatever the host is doing, in a host that plays and
// automates while its message thread is busy with its own window, with the
// editor's animation on: each time the hint line and the knob's value bubble
// show on the screen at once.
TEST (Vst3EditorOnDesktop, TheHintAndTheBubbleShowEachTimeThePointerComesToRestOnAKnob)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    // The editor as a user left it: "Medium", animation on.
    const EditorSettings settings ("size=\"2\" enable_animation=\"1\"");
    ASSERT_TRUE (settings.written);

    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    auto* power = parameterNamed (*plugin, "Power");
    ASSERT_NE (power, nullptr);
    power->setValueNotifyingHost (1.0f);   // the animation runs while the effect is on

    BusyHost host (*plugin);   // playing, with every parameter automated
    EditorWindow window (*plugin, { 60, 40 });
    ASSERT_TRUE (window.isOpen());
    ASSERT_TRUE (window.waitForSize (0.8f, false));
    BusyHostWindow busy;
    runMessagesFor (300);

    HoverWatch watch (window);
    const auto rest = window.screenPoint (20.0f, 640.0f);   // beside the tabs: no hint, no bubble
    const auto knob = window.screenPoint (57.5f, 508.5f);   // the Input knob's centre
    X11Pointer::moveTo (rest.x, rest.y);
    runMessagesFor (500);
    watch.rememberEmptyHintLine();
    ASSERT_FALSE (watch.hintShown() || watch.bubbleShown());

    // The editor shows them within about 100 ms (its tick, then a frame); an
    // event left waiting waited from 200 ms to for ever, in a third of the rests.
    // Sanitizer builds paint several times slower.
    const int allowedMs = TestScale::sanitized ? 1500 : 200;
    const int trials = TestScale::scaled (24, 3);
    std::vector<std::string> late;

    for (int trial = 0; trial < trials; ++trial)
    {
        const bool glide = trial % 4 == 3;   // more jumps: a single event is the likelier to wait
        std::atomic<bool> arrived { false };

        std::thread hand ([&]
        {
            if (glide)
            {
                // 40 steps, one a millisecond.
                for (int step = 1; step <= 40; ++step)
                {
                    X11Pointer::moveTo (rest.x + (knob.x - rest.x) * step / 40, rest.y + (knob.y - rest.y) * step / 40);
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
            }
            else
            {
                X11Pointer::moveTo (knob.x, knob.y);
            }

            arrived = true;
        });

        runMessagesUntil ([&] { return arrived.load(); });
        hand.join();

        const auto restingSince = juce::Time::getMillisecondCounter();
        const auto shown = runMessagesUntil ([&] { return watch.hintShown() && watch.bubbleShown(); }, 3000);
        const auto waited = (int) (juce::Time::getMillisecondCounter() - restingSince);

        if (! shown || waited > allowedMs)
            late.push_back (std::string (glide ? "glide " : "jump ") + std::to_string (trial) + ": "
                            + (shown ? std::to_string (waited) + " ms" : "nothing in 3 s"));

        // Away again, until both are gone; a knob's next bubble waits 250 ms after its last one closed.
        X11Pointer::moveTo (rest.x, rest.y);
        EXPECT_TRUE (runMessagesUntil ([&] { return ! watch.hintShown() && ! watch.bubbleShown(); }, 3000));
        runMessagesFor (260);
    }

    std::string list;
    for (const auto& l : late)
        list += "\n  " + l;

    EXPECT_TRUE (late.empty()) << late.size() << " of " << trials << " rests on the knob showed the hint and the bubble late"
                               << " (after more than " << allowedMs << " ms):" << list;
}

namespace
{
/** The Input knob of an instance (its top-left knob on every page), as the host sees it (0 to 1). */
float inputOf (juce::AudioPluginInstance& plugin)
{
    auto* input = parameterNamed (plugin, "Input");
    return input != nullptr ? input->getValue() : -1.0f;
}
} // namespace

// After a press in one editor, the pointer that comes to rest on a knob of the
// other editor shows that knob's hint and bubble there, and a roll of the wheel
// turns that knob, of that instance; the editor pressed shows nothing and its
// instance keeps its value. Both ways round, twice each.
TEST (Vst3TwoEditorsOnDesktop, TheWheelAndTheHintActInTheEditorUnderThePointer)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    TwoEditors editors;
    ASSERT_TRUE (editors.open);
    HoverWatch leftWatch (*editors.left), rightWatch (*editors.right);
    const auto shows = [] (const HoverWatch& w) { return w.hintShown() || w.bubbleShown(); };

    // Beside both editors: neither shows a hint.
    X11Pointer::moveTo (1200, 900);
    runMessagesFor (500);
    leftWatch.rememberEmptyHintLine();
    rightWatch.rememberEmptyHintLine();

    for (int round = 0; round < 4; ++round)
    {
        const bool leftPressed = round % 2 == 0;
        SCOPED_TRACE (std::string ("pressed in the ") + (leftPressed ? "left" : "right") + " editor, round " + std::to_string (round));
        auto& pressed = leftPressed ? *editors.left : *editors.right;
        auto& under = leftPressed ? *editors.right : *editors.left;
        auto& pressedPlugin = leftPressed ? *editors.first : *editors.second;
        auto& underPlugin = leftPressed ? *editors.second : *editors.first;
        const auto& pressedWatch = leftPressed ? leftWatch : rightWatch;
        const auto& underWatch = leftPressed ? rightWatch : leftWatch;

        const auto pressedInput = inputOf (pressedPlugin), underInput = inputOf (underPlugin);
        pressed.clickEmptyPlace();

        // Over to the other editor's Input knob as a hand moves: in steps.
        const auto from = pressed.screenPoint (300.0f, 60.0f);
        const auto knob = under.screenPoint (57.5f, 508.5f);

        for (int step = 1; step <= 20; ++step)
        {
            X11Pointer::moveTo (from.x + (knob.x - from.x) * step / 20, from.y + (knob.y - from.y) * step / 20);
            runMessagesFor (5);
        }

        EXPECT_TRUE (runMessagesUntil ([&] { return underWatch.hintShown() && underWatch.bubbleShown(); }, 3000))
            << "the editor under the pointer showed no hint or bubble";
        EXPECT_FALSE (shows (pressedWatch)) << "the editor pressed showed a hint or bubble";

        X11Pointer::roll (3);
        EXPECT_TRUE (runMessagesUntil ([&] { return inputOf (underPlugin) > underInput; }, 2000))
            << "the knob under the pointer did not turn";
        runMessagesFor (200);
        EXPECT_EQ (inputOf (pressedPlugin), pressedInput) << "the other instance's knob turned";
        EXPECT_FALSE (shows (pressedWatch)) << "the editor pressed showed a hint or bubble";

        // Away again until both are gone; a knob's next bubble waits 250 ms after its last one closed.
        X11Pointer::moveTo (1200, 900);
        EXPECT_TRUE (runMessagesUntil ([&] { return ! shows (leftWatch) && ! shows (rightWatch); }, 3000));
        runMessagesFor (260);
    }
}

namespace
{
/** Tells whether a dialog shows in an editor: the middle of the editor, where every
    dialog is drawn, no longer looks as it did without one. */
class DialogWatch
{
public:
    explicit DialogWatch (EditorWindow& w) : window (w), withoutDialog (grab()) {}

    bool dialogShown() const
    {
        const auto now = grab();

        if (now.size() != withoutDialog.size() || now.empty())
            return false;

        size_t changed = 0;

        for (size_t i = 0; i < now.size(); ++i)
            changed += now[i] != withoutDialog[i] ? 1 : 0;

        return changed > now.size() / 4;
    }

private:
    std::vector<std::uint32_t> grab() const
    {
        const auto topLeft = window.screenPoint (260.0f, 420.0f);
        const auto bottomRight = window.screenPoint (340.0f, 445.0f);
        return X11ScreenGrab::grab (topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    }

    EditorWindow& window;
    const std::vector<std::uint32_t> withoutDialog;
};

/** The big knob's parameter of each page, in tab order. */
const char* const bigKnobOfPage[] = { "Wow/Flutter - Modulation Depth", "Mod FX - Modulation Amount", "Delay Mix", "Reverb Mix" };
} // namespace

// A click on a page tab of one editor at once after the other editor's save menu
// has put up the "overwrite" confirmation, and at once after a press on that
// confirmation's cover. The pointer jumps and presses, as a quick hand does, so
// the button is down by the time its arrival is handled (after a menu, JUCE then
// reads the button from the server). Each time the page changes, and the next
// drag acts on the knob of the new page.
TEST (Vst3TwoEditorsOnDesktop, AClickActsAtOnceWhileTheOtherEditorShowsAConfirmation)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto lead = writeOnlyUserPresetLead();
    TwoEditors editors;
    ASSERT_TRUE (editors.open);
    auto& left = *editors.left;
    auto& right = *editors.right;
    int msToMenu = 0;
    ASSERT_TRUE (chooseOnlyUserPreset (*editors.first, left, lead, msToMenu));   // so that it can be overwritten
    runMessagesFor (juce::MouseEvent::getDoubleClickTimeout() + 100);

    const DialogWatch leftDialog (left);
    ASSERT_FALSE (leftDialog.dialogShown());

    const auto quickClick = [] (juce::Point<int> at)
    {
        X11Pointer::moveTo (at.x, at.y);
        X11Pointer::setButton (true);
        runMessagesFor (15);
        X11Pointer::setButton (false);
    };

    int page = savedPage (*editors.second);
    int clicks = 0;
    std::vector<std::string> lost;

    // Clicks the next page's tab in the right editor; true once its page has changed.
    const auto clickNextTab = [&] (const char* after)
    {
        page = (page + 1) % 4;
        quickClick (right.screenPoint (81.0f + 120.0f * (float) page + 39.0f, 581.0f + 39.0f));
        ++clicks;

        if (runMessagesUntil ([&] { return savedPage (*editors.second) == page; }, 1000))
            return true;

        lost.push_back ("click " + std::to_string (clicks) + " after " + after + ": page "
                        + std::to_string (savedPage (*editors.second)) + " instead of " + std::to_string (page));
        page = savedPage (*editors.second);
        return false;
    };

    // The next drag turns the big knob of the page shown.
    const auto dragTurnsTheBigKnob = [&]
    {
        auto* knob = parameterNamed (*editors.second, bigKnobOfPage[page]);
        knob->setValueNotifyingHost (0.0f);
        right.dragDesign (300.0f, 340.0f, -30);
        return runMessagesUntil ([&] { return knob->getValue() > 0.05f; }, 1000);
    };

    const int confirmations = 36, pressesOnTheCover = 6;

    for (int round = 0; round < confirmations; ++round)
    {
        SCOPED_TRACE ("confirmation " + std::to_string (round));
        const auto menu = left.openSaveMenu();
        ASSERT_TRUE (menu.has_value());
        runMessagesFor (260);   // a menu takes a click from 250 ms after it opened

        // "Overwrite current preset"; once the menu has taken the click, at once a tab of the other editor.
        const auto overwrite = EditorWindow::menuRow (*menu, 0, 2);
        X11Pointer::moveTo (overwrite.x, overwrite.y - 1);
        runMessagesFor (30);
        quickClick (overwrite);
        ASSERT_TRUE (waitUntilClosed (*menu));
        runMessagesFor (round % 3 * 10);
        clickNextTab ("the menu");
        ASSERT_TRUE (runMessagesUntil ([&] { return leftDialog.dialogShown(); }, 2000)) << "the confirmation did not show";

        if (round % 4 == 0)
            EXPECT_TRUE (dragTurnsTheBigKnob()) << "the drag did not turn " << bigKnobOfPage[page];

        // A press on the confirmation's cover, then at once a tab of the other editor.
        for (int press = 0; press < pressesOnTheCover; ++press)
        {
            quickClick (left.screenPoint (300.0f, 60.0f));
            runMessagesFor (press % 3 * 10);
            clickNextTab ("the cover");
        }

        // No: the confirmation closes (the press on its cover gave it the keys).
        left.clickEmptyPlace();
        X11Pointer::pressKey ("Escape");
        ASSERT_TRUE (runMessagesUntil ([&] { return ! leftDialog.dialogShown(); }, 2000));
    }

    EXPECT_TRUE (dragTurnsTheBigKnob()) << "the drag did not turn " << bigKnobOfPage[page];

    std::string list;
    for (const auto& l : lost)
        list += "\n  " + l;

    EXPECT_TRUE (lost.empty()) << lost.size() << " of " << clicks << " clicks were lost:" << list;
    EXPECT_TRUE (lead.loadFileAsString().contains ("paramWowFlutterModulationDepth\" value=\"30")) << "the preset was overwritten";
    presetsFolder().deleteRecursively();
}
