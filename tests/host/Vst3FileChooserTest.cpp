// The preset bar's file chooser (the Load button) with two instances' editors
// open in one host process, driven with the real pointer and keyboard: the
// chooser waits in a window of its own and holds up its own editor only.
#include "host/EditorWindows.h"

#include <gtest/gtest.h>

using namespace EditorWindows;

namespace
{
/** A preset in the top level of the presets folder that turns the Wow/Flutter big knob to 30 %. */
juce::File writePreset (const juce::File& presets, const juce::String& fileName)
{
    const auto file = presets.getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vantrel_zirna>\n"
                          "  <PARAM id=\"paramWowFlutterModulationDepth\" value=\"30.0\"/>\n</vantrel_zirna>\n");
    return file;
}

/** Clicks the preset bar's Load button; the chooser's window, or none. */
std::optional<X11Pointer::ScreenWindow> openLoadChooser (EditorWindow& window)
{
    const auto before = X11Pointer::topLevelWindows();
    window.clickDesign (384.0f + 9.0f, 6.0f + 5.0f + 9.0f);
    return waitForNewWindow (before);
}

/** Clicks into the chooser's file name box and types name and Return. The box lies
    across the middle of the window, 63 pixels above its bottom edge (below it only
    the row of the chooser's buttons). */
void typeFileName (const X11Pointer::ScreenWindow& chooser, const char* name)
{
    EditorWindow::clickScreen ({ chooser.x + chooser.width / 2, chooser.y + chooser.height - 63 });
    X11Pointer::type (name, true);
}

bool isCurrentPreset (juce::AudioPluginInstance& plugin, const juce::File& preset)
{
    return savedAttribute (plugin, "preset_path") == preset.getFullPathName().toStdString();
}

float powerOf (juce::AudioPluginInstance& plugin)
{
    auto* power = parameterNamed (plugin, "Power");
    return power != nullptr ? power->getValue() : -1.0f;
}
} // namespace

// While the left editor's chooser is open, the right editor takes tab clicks and
// knob drags; the left editor waits under its cover. A file name typed into the
// chooser then loads that preset into the left instance only.
TEST (Vst3TwoEditorsOnDesktop, AFileChooserBlocksOnlyItsOwnEditor)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto presets = emptyPresetsFolder();
    const auto picked = writePreset (presets, "picked.vantrel");
    TwoEditors editors;
    ASSERT_TRUE (editors.open);
    auto& left = *editors.left;
    auto& right = *editors.right;
    auto& first = *editors.first;
    auto& second = *editors.second;
    auto* depth = parameterNamed (first, "Wow/Flutter - Modulation Depth");
    ASSERT_NE (depth, nullptr);
    const auto depthBefore = depth->getValue();

    const auto chooser = openLoadChooser (left);
    ASSERT_TRUE (chooser.has_value()) << "the Load button opened no window";
    runMessagesFor (200);

    // The other editor works on.
    right.clickTab (3);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (second) == 3; }, 1000)) << "the tab click did nothing";
    right.clickTab (0);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (second) == 0; }, 1000)) << "the tab click did nothing";
    EXPECT_TRUE (dragMovesStereo (right, second)) << "the dragged knob did not move";

    // Its own editor takes no click (its power button lies beside the chooser).
    const auto power = powerOf (first);
    left.clickPower();
    runMessagesFor (200);
    EXPECT_EQ (powerOf (first), power) << "the editor under the chooser took a click";

    // The chooser still takes its file.
    typeFileName (*chooser, "picked.vantrel");
    EXPECT_TRUE (waitUntilClosed (*chooser)) << "the chooser is still open";
    EXPECT_TRUE (runMessagesUntil ([&] { return isCurrentPreset (first, picked); })) << "the picked preset was not loaded";
    EXPECT_NE (depth->getValue(), depthBefore);
    EXPECT_FALSE (isCurrentPreset (second, picked)) << "the other instance loaded it";

    // And its editor takes clicks again.
    left.clickPower();
    EXPECT_TRUE (runMessagesUntil ([&] { return powerOf (first) != power; }, 1000)) << "the editor stayed blocked";

    presets.deleteRecursively();
}

// A host that closes an editor while its chooser is open takes the chooser
// along; the other editor goes on working, and a chooser opened afterwards in
// it works as before.
TEST (Vst3TwoEditorsOnDesktop, ClosingAnEditorTakesItsFileChooserAlong)
{
    ZIRNA_REQUIRE_DISPLAY();
    ASSERT_TRUE (X11Pointer::isAvailable()) << "the display has no XTEST extension";

    const auto presets = emptyPresetsFolder();
    const auto picked = writePreset (presets, "picked.vantrel");
    TwoEditors editors;
    ASSERT_TRUE (editors.open);

    const auto chooser = openLoadChooser (*editors.left);
    ASSERT_TRUE (chooser.has_value()) << "the Load button opened no window";
    runMessagesFor (200);

    editors.left.reset();
    EXPECT_TRUE (waitUntilClosed (*chooser)) << "the chooser outlived its editor";

    auto& right = *editors.right;
    right.clickTab (2);
    EXPECT_TRUE (runMessagesUntil ([&] { return savedPage (*editors.second) == 2; }, 1000)) << "the tab click did nothing";

    const auto again = openLoadChooser (right);
    ASSERT_TRUE (again.has_value()) << "the Load button opened no window";
    typeFileName (*again, "picked.vantrel");
    EXPECT_TRUE (waitUntilClosed (*again));
    EXPECT_TRUE (runMessagesUntil ([&] { return isCurrentPreset (*editors.second, picked); }));
    EXPECT_FALSE (isCurrentPreset (*editors.first, picked));

    presets.deleteRecursively();
}
