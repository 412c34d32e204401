// A display that shows a value between 0 and 1 as a frame of its look's
// filmstrip, optionally smoothed; the editor's level meters.
#pragma once

#include "ui/widgets/FilmstripFrameComponent.h"

namespace ZEK
{
/**
    Shows the frame of its value through its look, which must be a
    juce::ZEKLookAndFeel (any other look draws nothing). With smoothing a new
    value is blended into the old one, rising and falling at their own rates.
    A value that changes the frame drawn marks the component dirty, and the
    next tick of its timer (started by the owner) repaints it; a value that
    keeps the frame costs nothing, so a silent meter stops repainting. The
    component takes no mouse input. Message thread.
*/
class FilmstripComponent : public FilmstripFrameComponent
{
public:
    FilmstripComponent();
    ~FilmstripComponent() override;

    /** Takes x (0..1), blended with the current value when smoothing is on.
        A value that is not finite or equals the current value is ignored. */
    void setValue (float x);

    /** True while a repaint waits for the next tick. */
    bool isDirty() const noexcept { return dirty; }

    /** Draws the frame of the value through the look (desaturated when not coloured). */
    void paint (juce::Graphics& g) override;
    /** Repaints a dirty component. */
    void timerCallback() override;

    bool coloured = true;           // false: the frame is drawn desaturated

private:
    int frameIndexFor (float v) const;

    bool dirty = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripComponent)
};
} // namespace ZEK
