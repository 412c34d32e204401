// A plain component that shows the filmstrip frame of a value between 0 and 1.
#pragma once

#include "ui/images/ZEKFilmstripFrames.h"

#include <limits>

namespace juce
{
/**
    Shows one frame of a registered filmstrip: value 0 the first frame, 1 the
    last. A new value only picks the frame and marks the widget dirty; the
    owner's timer (started by the owner) does the repaint, so many values
    between two ticks cost one repaint, and the frame is decoded when it is
    first painted. Message thread.
*/
class ZEKFilmstrip : public Component,
                     public Timer
{
public:
    /** Loads the registered strip imageName with frameCount frames and shows frame 0. */
    ZEKFilmstrip (const String& imageName, int frameCount);
    ~ZEKFilmstrip() override;

    /** Shows the frame of x (1 - x when inverted), limited to the strip. A value
        that is not finite, or the value last given under the same inversion,
        changes nothing. */
    void setValue (float x);

    /** The value last taken, after inversion (-1 before the first one). */
    float getValue() const noexcept { return value; }
    /** Index of the frame shown, -1 when the strip holds no frame. */
    int getCurrentFrame() const noexcept { return currentFrame; }
    /** True while a new frame waits for the next tick to be painted. */
    bool isDirty() const noexcept { return dirty; }
    /** The strip. */
    const ZEKFilmstripFrames& getFrames() const noexcept { return frames; }

    /** Draws the current frame stretched over the whole widget (desaturated when not coloured). */
    void paint (Graphics& g) override;
    /** Repaints a dirty widget, or steps an animating one by 0.03. */
    void timerCallback() override;

    bool animating = false;   // the widget runs through its strip by itself on each tick
    bool inverted = false;    // value 0 shows the last frame and 1 the first
    bool coloured = true;     // false: the frame is drawn desaturated

private:
    ZEKFilmstripFrames frames;
    float value = -1.0f;
    float lastInput = std::numeric_limits<float>::quiet_NaN();
    bool lastInputInverted = false;
    bool dirty = false;
    int currentFrame = -1;
    Image currentFrameImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKFilmstrip)
};
} // namespace juce
