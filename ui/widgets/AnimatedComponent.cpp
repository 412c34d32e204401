/*
 * Moves a phase from 0 towards 1 on each timer tick and wraps it back to 0, raises the opacity
 * while fading in, and passes the phase through the base's smoothing and frame drawing.
 */
#include "ui/widgets/AnimatedComponent.h"

namespace ZEK
{
AnimatedComponent::AnimatedComponent() = default;

AnimatedComponent::~AnimatedComponent() = default;

void AnimatedComponent::setValue (float x)
{
    if (const auto next = nextValue (x))
        value = *next;
}

void AnimatedComponent::paint (juce::Graphics& g)
{
    drawFrame (g, fadeLevel, false);
}

void AnimatedComponent::timerCallback()
{
    if (! running)
        return;

    auto next = value + step;

    // With step 0.25 the phases run 0, 0.25, 0.5, 0.75 and 1.0, because 1.0 does not pass 1; then
    // 1.25 would pass it, so the phase returns to 0.
    if (next > 1.0f)
        next = 0.0f;

    if (fadingIn)
    {
        fadeLevel += step;

        if (fadeLevel > 1.0f)
        {
            fadeLevel = 1.0f;
            fadingIn = false;
        }
    }

    setValue (next);
    repaint();

    // The frames of the next two ticks, decoded ahead while on screen.
    const auto after = [this] (float phase) { return phase + step > 1.0f ? 0.0f : phase + step; };
    decodeAhead (value, after (value), after (after (value)));
}
} // namespace ZEK
