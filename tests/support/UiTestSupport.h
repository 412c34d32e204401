// Helpers for editor (ui) tests.
//
// Headless (no window): build images and strips in memory, register them with
// the image loader, draw a component with snapshot(), call mouse handlers with
// events from makeMouseEvent().
//
// A test that needs a display (a real window, mouse events through the
// desktop) puts its test suite name's suffix "OnDesktop" and starts with
// ZIRNA_REQUIRE_DISPLAY(); scripts/test.sh runs every test under xvfb-run with
// ZIRNA_REQUIRE_DISPLAY=1, where a missing display fails such a test; elsewhere
// it is skipped. DesktopWindow puts a component on the desktop and moves the
// mouse over it through the window's peer, as the window system would.
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class FakeClock;

namespace UiTest
{
/** True when an X display can be reached. */
bool isDisplayAvailable();
/** True when the run asks display tests to fail rather than skip without one. */
bool isDisplayRequired();

/** A colour that names frame index (0..255) of a test strip. */
juce::Colour frameColour (int index);
/** The frame index that colour names, or -1. */
int frameIndexOf (juce::Colour colour);

/** An ARGB strip of numFrames frames stacked top to bottom, each filled with
    frameColour (its index), plus extraRows rows of padding at the bottom. */
juce::Image makeStrip (int frameWidth, int frameHeight, int numFrames, int extraRows = 0);
/** makeStrip's strip stored as the artwork generator stores the editor's strips:
    a PNG per run of framesPerRun frames (the last run holds what is left), one
    after the other. */
juce::MemoryBlock makeStripRuns (int frameWidth, int frameHeight, int numFrames, int framesPerRun);
/** An ARGB image filled with one colour. */
juce::Image makeImage (int width, int height, juce::Colour colour);

/** A name no test has used yet in this process, ending in "_RES". */
juce::String uniqueName (const juce::String& stem);
/** Encodes image as PNG into memory kept for the life of the process (the
    loader does not copy and the image cache keys by address) and registers it
    with the image loader under name. */
void registerPng (const juce::String& name, const juce::Image& image);
/** Registers bytes that are not an image under name. */
void registerBytes (const juce::String& name, const juce::MemoryBlock& bytes);

/** The component drawn into an image of its own size (children included). */
juce::Image snapshot (juce::Component& component);
/** The colour at the centre of image. */
juce::Colour centreColour (const juce::Image& image);
/** True when every pixel of image is fully transparent (a null image counts). */
bool isBlank (const juce::Image& image);
/** True when some pixel of image inside area is opaque white (text drawn in white). */
bool hasWhiteIn (const juce::Image& image, juce::Rectangle<int> area);
/** True when a and b have the same size and the same pixels. */
bool sameImage (const juce::Image& a, const juce::Image& b);

/** A mouse event of the mouse source 0 at position over component, with the given
    modifier keys (buttons held) and click count. */
juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys mods = {}, int clicks = 0);

/** The newest alert window on the screen: drawn inside an editor's cover or a
    window of its own; null when none is showing. */
juce::AlertWindow* newestAlert();

/** The first component of this type inside parent, at any depth; null when there is none. */
template <typename ComponentType>
ComponentType* findChild (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;

        if (auto* found = findChild<ComponentType> (*child))
            return found;
    }

    return nullptr;
}

/** The newest window of this type on the desktop (a file chooser, say); null when there is none. */
template <typename WindowType>
WindowType* newestWindowOf()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<WindowType*> (desktop.getComponent (i)))
            return window;

    return nullptr;
}

/** Moves clock past the system's double-click interval and runs the message loop
    until done() holds, for at most two seconds: a left click that waits for that
    interval acts on its next look at the clock. False when done() never held. */
bool passDoubleClickInterval (FakeClock& clock, const std::function<bool()>& done);

/**
    A top-level window holding content (not owned) for display tests; removed
    from the desktop when destroyed.
*/
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& content);
    ~DesktopWindow();

    /** Moves the mouse to position (in content's coordinates): the real
        pointer (which JUCE reads back for isMouseOver) and, through the
        window's peer, the event a pointer motion brings. */
    void moveMouseTo (juce::Point<float> position);
    /** Presses and releases the left button at position. */
    void clickAt (juce::Point<float> position);

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods);

    juce::Component& content;
    juce::int64 time = 0;
};
} // namespace UiTest

/** Skips the test (fails it when the run requires a display) without an X display. */
#define ZIRNA_REQUIRE_DISPLAY()                                                              \
    do                                                                                       \
    {                                                                                        \
        if (! UiTest::isDisplayAvailable())                                                  \
        {                                                                                    \
            if (UiTest::isDisplayRequired())                                                 \
                FAIL() << "This test needs an X display: run it under xvfb-run -a.";         \
            GTEST_SKIP() << "No X display: run under xvfb-run -a to include this test.";     \
        }                                                                                    \
    } while (false)
