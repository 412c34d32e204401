// What the VST3 host tests use to drive plug-in editors in host windows on the
// desktop with the real pointer: loading the plug-in, waiting on the message
// loop, a host's window around an editor, two editors side by side, and what a
// host reads back of an instance.
#pragma once

#include "host/HostedPlugin.h"
#include "host/X11Pointer.h"
#include "support/X11ErrorTrap.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>


// This program does not link the shared code, where the tests' display helpers
// live: the same rule, on the same X error trap. A test that needs a display
// skips without one, or fails when the run requires one (ZIRNA_REQUIRE_DISPLAY=1).
#define ZIRNA_REQUIRE_DISPLAY()                                                              \
    do                                                                                       \
    {                                                                                        \
        if (! X11ErrorTrap::isDisplayAvailable())                                            \
        {                                                                                    \
            const char* required = std::getenv ("ZIRNA_REQUIRE_DISPLAY");                    \
            if (required != nullptr && std::string (required) == "1")                        \
                FAIL() << "This test needs an X display: run it under xvfb-run -a.";         \
            GTEST_SKIP() << "No X display: run under xvfb-run -a to include this test.";     \
        }                                                                                    \
    } while (false)

namespace EditorWindows
{
inline std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double rate, int block)
{
    return HostedPlugin::load (rate, block);
}

constexpr int designWidth = 600;
constexpr int designHeight = 864;
constexpr int expandedHeight = 980;
constexpr float guiScales[] = { 0.7f, 0.8f, 0.9f };   // "Small", "Medium", "Large"

inline void runMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

template <typename Predicate>
bool runMessagesUntil (Predicate done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        runMessagesFor (10);
    }

    return true;
}

/** The editor's size at a scale: each side in single precision, truncated. */
inline juce::Point<int> editorSize (float scale, bool expanded)
{
    return { (int) ((float) designWidth * scale), (int) ((float) (expanded ? expandedHeight : designHeight) * scale) };
}

/** The value of an attribute the plug-in's saved state holds (its first one of that
    name), as the state writes it; empty when not found. */
inline std::string savedAttribute (juce::AudioPluginInstance& plugin, const std::string& name)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;

    juce::MemoryBlock inner;
    if (component == nullptr || ! inner.fromBase64Encoding (component->getAllSubText()))
        return {};

    const std::string text (static_cast<const char*> (inner.getData()), inner.getSize());
    const std::string key = " " + name + "=\"";
    const auto at = text.find (key);
    const auto end = at == std::string::npos ? at : text.find ('"', at + key.size());
    return end == std::string::npos ? std::string() : text.substr (at + key.size(), end - at - key.size());
}

/** The page the plug-in keeps for its next editor, as its saved state holds it (-1 when not found). */
inline int savedPage (juce::AudioPluginInstance& plugin)
{
    const auto page = savedAttribute (plugin, "gui_last_view");
    return page.empty() ? -1 : std::atoi (page.c_str());
}

/** The first window on the screen that is not among before; waits up to five seconds. */
inline std::optional<X11Pointer::ScreenWindow> waitForNewWindow (const std::vector<X11Pointer::ScreenWindow>& before,
                                                                int timeoutMs = 5000)
{
    std::optional<X11Pointer::ScreenWindow> found;

    runMessagesUntil ([&]
    {
        for (const auto& w : X11Pointer::topLevelWindows())
            if (std::none_of (before.begin(), before.end(), [&] (const auto& b) { return b.id == w.id; }))
                found = w;

        return found.has_value();
    }, timeoutMs);

    return found;
}

/** Waits until window is no longer on the screen. */
inline bool waitUntilClosed (const X11Pointer::ScreenWindow& window)
{
    return runMessagesUntil ([&]
    {
        const auto windows = X11Pointer::topLevelWindows();
        return std::none_of (windows.begin(), windows.end(), [&] (const auto& w) { return w.id == window.id; });
    });
}

inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

/** The plug-in's presets folder below this test run's own data folder, emptied. */
inline juce::File emptyPresetsFolder()
{
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    const auto presets = juce::File (juce::String::fromUTF8 (dataHome != nullptr ? dataHome : ""))
                             .getChildFile ("Vantrel/Vantrel Zirna/Presets");
    EXPECT_NE (dataHome, nullptr);
    EXPECT_TRUE (presets.deleteRecursively());
    return presets;
}

/** The Wow/Flutter page's STEREO knob of an instance, as the host sees it (0 to 1). */
inline float stereoOf (juce::AudioPluginInstance& plugin)
{
    auto* stereo = parameterNamed (plugin, "Wow/Flutter - Mod Stereo");
    return stereo != nullptr ? stereo->getValue() : -1.0f;
}

/** Sets that knob back to 0 from the host, so that a drag up moves it. */
inline void resetStereo (juce::AudioPluginInstance& plugin)
{
    if (auto* stereo = parameterNamed (plugin, "Wow/Flutter - Mod Stereo"))
        stereo->setValueNotifyingHost (0.0f);

    runMessagesFor (50);
}

/** A host's window holding a plug-in's editor; follows the editor's size. */
class EditorWindow
{
public:
    EditorWindow (juce::AudioPluginInstance& p, juce::Point<int> position) : plugin (p)
    {
        editor.reset (plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return;

        frame.addAndMakeVisible (*editor);
        frame.setSize (editor->getWidth(), editor->getHeight());
        frame.setTopLeftPosition (position);
        frame.addToDesktop (0);
        frame.setVisible (true);
    }

    ~EditorWindow()
    {
        // As a host closes it: the editor first, then its window.
        editor.reset();
        frame.removeFromDesktop();
    }

    bool isOpen() const { return editor != nullptr; }

    /** True once the editor is open and shown at one of its sizes. */
    bool waitUntilShown()
    {
        return isOpen() && runMessagesUntil ([&] { return size().x >= editorSize (0.7f, false).x; });
    }
    juce::Point<int> size() const { return { editor->getWidth(), editor->getHeight() }; }

    /** Waits until the editor has the size of scale (expanded or not). */
    bool waitForSize (float scale, bool expanded)
    {
        const auto wanted = editorSize (scale, expanded);
        return runMessagesUntil ([&] { return size() == wanted && frame.getWidth() == wanted.x; });
    }

    /** The scale the editor is shown at, from its width. */
    float scale() const { return (float) editor->getWidth() / (float) designWidth; }

    /** A point of the design (600 x 864 units) on the screen. */
    juce::Point<int> screenPoint (float x, float y) const
    {
        const auto s = scale();
        return frame.getScreenPosition() + juce::Point<float> (x * s, y * s).roundToInt();
    }

    /** A click of the left button at a point of the design. */
    void clickDesign (float x, float y) { clickScreen (screenPoint (x, y)); }

    /** A drag with the left button from a point of the design, dy screen pixels down
        (up when negative), in small steps. */
    void dragDesign (float x, float y, int dy)
    {
        const auto from = screenPoint (x, y);
        X11Pointer::moveTo (from.x, from.y);
        runMessagesFor (60);
        X11Pointer::setButton (true);
        runMessagesFor (40);

        for (int step = 1; step <= 10; ++step)
        {
            X11Pointer::moveTo (from.x, from.y + dy * step / 10);
            runMessagesFor (20);
        }

        X11Pointer::setButton (false);
        runMessagesFor (60);
    }

    /** The centre of the preset name: 58 .. 188 across and 1 .. 27 down in the
        preset bar at (384, 6). */
    juce::Point<int> presetName() const { return screenPoint (384.0f + 120.0f, 6.0f + 14.0f); }

    static void clickScreen (juce::Point<int> p)
    {
        X11Pointer::moveTo (p.x, p.y);
        runMessagesFor (60);
        X11Pointer::setButton (true);
        runMessagesFor (40);
        X11Pointer::setButton (false);
        runMessagesFor (60);
    }

    /** Opens the size menu with the size button and chooses item index (0 Small .. 2 Large). */
    bool chooseSize (int index)
    {
        const auto before = X11Pointer::topLevelWindows();
        clickDesign (39.0f + 9.5f, 9.0f + 10.0f);
        const auto menu = waitForNewWindow (before);

        if (! menu)
            return false;

        clickMenuRow (*menu, index, 3);
        return waitUntilClosed (*menu);
    }

    /** Clicks row index of a menu window of rows rows of one height; the pointer rests
        on the row before the click. */
    static void clickMenuRow (const X11Pointer::ScreenWindow& menu, int index, int rows)
    {
        const auto item = menuRow (menu, index, rows);
        X11Pointer::moveTo (item.x, item.y - 1);
        runMessagesFor (120);
        clickScreen (item);
    }

    /** The centre of row index of a menu window of rows rows of one height. */
    static juce::Point<int> menuRow (const X11Pointer::ScreenWindow& menu, int index, int rows)
    {
        return { menu.x + menu.width / 2, menu.y + menu.height * (2 * index + 1) / (2 * rows) };
    }

    /** Drags the Wow/Flutter page's STEREO knob (column C of the knob row) up by 25 pixels. */
    void dragStereoKnob() { dragDesign (323.0f + 37.5f, 710.0f + 37.5f, -25); }

    /** A click on the editor where no control lies (below the top bar, above the big knob). */
    void clickEmptyPlace() { clickDesign (300.0f, 60.0f); }

    /** Opens the save menu with the preset bar's save button; the menu's window, or none. */
    std::optional<X11Pointer::ScreenWindow> openSaveMenu()
    {
        const auto before = X11Pointer::topLevelWindows();
        clickDesign (384.0f + 32.0f + 9.0f, 6.0f + 5.0f + 9.0f);
        return waitForNewWindow (before);
    }

    /** "Save as new preset...", the save menu's last row: the NEW PRESET dialog opens in the editor. */
    bool openNewPresetDialog()
    {
        const auto menu = openSaveMenu();

        if (! menu)
            return false;

        runMessagesFor (300); // a menu takes a click from 250 ms after it opened
        const juce::Point<int> lastRow { menu->x + menu->width / 2, menu->y + menu->height - 9 };
        X11Pointer::moveTo (lastRow.x, lastRow.y - 1);
        runMessagesFor (120);
        clickScreen (lastRow);
        return waitUntilClosed (*menu);
    }

    /** A double-click on the preset name, which opens its in-place editor. */
    void doubleClickPresetName()
    {
        const auto name = presetName();
        X11Pointer::moveTo (name.x, name.y);
        runMessagesFor (60);

        for (int click = 0; click < 2; ++click)
        {
            X11Pointer::setButton (true);
            runMessagesFor (30);
            X11Pointer::setButton (false);
            runMessagesFor (50);
        }

        runMessagesFor (200);
    }

    /** A click at a point of the design whose press and release reach the editor
        together, as a quick click does while the host is busy: both wait for the
        message thread, before the window system's word that the window has the
        keyboard. */
    void quickClickDesign (float x, float y)
    {
        const auto p = screenPoint (x, y);
        X11Pointer::moveTo (p.x, p.y);
        runMessagesFor (60);
        X11Pointer::clickSeries (1, 5, 0);
        runMessagesFor (100);
    }

    // The NEW PRESET dialog at "Medium", in design units: its title, the bank box's
    // text and its arrow, the name field and SAVE.
    static constexpr float dialogTitleY = 324.0f;
    static constexpr float bankY = 407.5f, bankTextX = 162.5f, bankArrowX = 442.5f;
    static constexpr float nameX = 250.0f, nameY = 472.5f;
    static constexpr float saveX = 368.75f, saveY = 532.5f;

    void clickExpand()      { clickDesign (575.0f + 7.5f, 835.0f + 7.5f); }
    void clickTab (int i)   { clickDesign (81.0f + 120.0f * (float) i + 39.0f, 581.0f + 39.0f); }
    void clickPower()       { clickDesign (10.0f + 10.0f, 8.0f + 11.0f); }

private:
    // Follows the size the plug-in gives its editor, as a host's window does.
    struct Frame : public juce::Component
    {
        void childBoundsChanged (juce::Component* child) override { setSize (child->getWidth(), child->getHeight()); }
    };

    juce::AudioPluginInstance& plugin;
    Frame frame;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** Drags that knob in window and tells whether the instance's value went up. */
inline bool dragMovesStereo (EditorWindow& window, juce::AudioPluginInstance& plugin)
{
    resetStereo (plugin);
    window.dragStereoKnob();
    return runMessagesUntil ([&] { return stereoOf (plugin) > 0.1f; }, 1000);
}

/** Two instances in one process with their editors open side by side, both "Medium". */
struct TwoEditors
{
    TwoEditors()
    {
        if (first == nullptr || second == nullptr)
            return;

        left = std::make_unique<EditorWindow> (*first, juce::Point<int> { 10, 10 });
        right = std::make_unique<EditorWindow> (*second, juce::Point<int> { 620, 10 });
        open = left->isOpen() && right->isOpen() && left->chooseSize (1) && right->chooseSize (1)
               && left->waitForSize (0.8f, false) && right->waitForSize (0.8f, false);
    }

    ~TwoEditors()
    {
        left.reset();
        right.reset();
        runMessagesFor (100);
    }

    std::unique_ptr<juce::AudioPluginInstance> first = loadPlugin (48000.0, 256), second = loadPlugin (48000.0, 256);
    std::unique_ptr<EditorWindow> left, right;
    bool open = false;
};
} // namespace EditorWindows
