// A decorative animation that loops through its look's filmstrip by itself.
#pragma once

#include "ui/widgets/FilmstripFrameComponent.h"

namespace ZEK
{
/**
    Advances its phase (the value) by step on every tick of its timer (started
    by the owner), wrapping to 0 when the phase would pass 1, and draws the
    frame of the phase through its look, which must be a juce::ZEKLookAndFeel.
    It can fade in, its opacity rising by step per tick. The component takes
    no mouse input. Message thread.
*/
class AnimatedComponent : public FilmstripFrameComponent
{
public:
    AnimatedComponent();
    ~AnimatedComponent() override;

    /** Takes the phase x, blended with the current one when smoothing is on.
        A value that is not finite or equals the current one is ignored. */
    void setValue (float x);

    /** Draws the frame of the phase at fadeLevel opacity through the look. */
    void paint (juce::Graphics& g) override;
    /** While running: steps the phase (and the fade) and repaints. */
    void timerCallback() override;

    bool fadingIn = false;          // the fade level is still rising
    float fadeLevel = 1.0f;         // drawing opacity
    float step = 0.0f;              // phase and fade advance per tick
    bool running = true;            // the timer advances the phase

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedComponent)
};
} // namespace ZEK
