// The editor's help bubble: a short text pointing at a control, shown for a
// moment and then faded out.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
/**
    A speech bubble as JUCE's bubble message draws it (the text laid out with
    balanced line lengths, here up to 512 pixels wide). showAt points it at an
    area of its parent, shows it at full opacity for a while and then fades it
    out over fadeOutMs; a mouse click does not remove it early. The same bubble
    is used again by the next showAt. Time comes from ZEK::EditorClock, so tests
    can move it by hand and call timerCallback. Message thread.
*/
class BubbleMessageComponent : public juce::BubbleComponent,
                               public juce::Timer
{
public:
    /** Widest text line, in pixels. */
    static constexpr float maxTextWidth = 512.0f;

    /** A hidden bubble that fades out over fadeOutLengthMs. */
    explicit BubbleMessageComponent (int fadeOutLengthMs = 150);
    ~BubbleMessageComponent() override;

    /** Lays out text, points the bubble at target (in its parent's coordinates)
        and shows it fully opaque for displayMs, after which it fades out. */
    void showAt (juce::Rectangle<int> target, const juce::AttributedString& text, int displayMs);

    /** The area the bubble last pointed at. */
    juce::Rectangle<int> getTargetArea() const noexcept { return targetArea; }
    /** The text last shown, as laid out. */
    const juce::TextLayout& getTextLayout() const noexcept { return textLayout; }

    /** Fades the bubble as its time runs out; hides it at the end. */
    void timerCallback() override;

    int fadeOutMs;   // length of the fade-out, in milliseconds

protected:
    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;

private:
    juce::TextLayout textLayout;
    juce::Rectangle<int> targetArea;
    double shownAtMs = 0.0;
    int displayMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BubbleMessageComponent)
};
} // namespace ZEK
