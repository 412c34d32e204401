// The small text bubble that a knob or a button shows over itself: its size,
// its painting, where it points and how hovering opens and closes it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
/**
    A bubble with one line of text, drawn by its owner's look and pointing at
    an area of the owner. A bubble opened by hovering waits until more than
    gapMs passed since the last one of the same owner closed, and closes after
    a time-out without mouse movement; on closing it records the editor clock's
    time in the owner's close time. The owner holds the bubble and outlives it.
    Message thread.
*/
class ValueBubble : public juce::BubbleComponent,
                    public juce::Timer
{
public:
    static constexpr double gapMs = 250.0;   // least time between a bubble's close and the next hover bubble
    static constexpr int distance = 15;      // from the target area to the arrow's tip
    static constexpr int arrowLength = 10;
    static constexpr int textMargin = 9;     // from the body's ends to the text
    static constexpr int textPadding = 4;    // from the text to the ends of its opaque area

    /** Records the closing time in the owner's close time. */
    ~ValueBubble() override;

    /** The text shown. */
    const juce::String& getText() const noexcept { return text; }

    /** Where the text is drawn, in the bubble's coordinates: the text's width and
        a little more by the font's height, in the middle of the body. The look
        fills it opaque. */
    juce::Rectangle<int> getTextArea() const;

    /** Adds the bubble (hidden) to parent, or to the desktop when parent is null,
        as a window that takes neither clicks nor keys. */
    void addTo (juce::Component* parent);

    /** True when a hover may open a bubble: more than gapMs since lastCloseMs. */
    static bool hoverMayOpen (double lastCloseMs);

    /** Starts (or restarts) the hover time-out; -1 keeps the bubble open. */
    void startHoverTimeout (int delayMs);

    /** Hover time-out: closes the bubble through its owner. */
    void timerCallback() override;

protected:
    /** A bubble for owner in font; one on the desktop takes the owner's display
        scale. lastCloseMs is where the closing time is recorded. */
    ValueBubble (juce::Component& owner, const juce::Font& font, bool isOnDesktop, double& lastCloseMs);

    /** The owner's screen bounds in the coordinates of a bubble on the desktop
        (which is scaled as the owner is). */
    juce::Rectangle<int> ownerScreenArea() const;

    /** Stores newText and points the bubble at target (in its parent's
        coordinates, or ownerScreenArea()'s on the desktop). */
    void pointAt (juce::Rectangle<int> target, const juce::String& newText);

    /** Closes the bubble through its owner, which deletes it. */
    virtual void closeThroughOwner() = 0;

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

    juce::Component& owner;   // the widget the bubble belongs to

private:
    double& lastCloseMs;
    juce::Font font;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBubble)
};
} // namespace ZEK
