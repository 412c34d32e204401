/*
 * Draws a looping filmstrip animation through the look's frame drawing. Each timer tick moves the
 * value on by step and wraps it to zero once it passes one, while fadeLevel rises by the same step
 * until it reaches one. setValue can smooth the value, and when the shown frame changes while the
 * component is on screen it asks the look's frame store to decode ahead.
 */
#include "AnimatedComponent.h"

#include "ZEKLookAndFeel.h"

#include <cmath>

namespace ZEK
{
AnimatedComponent::AnimatedComponent()
{
    setInterceptsMouseClicks (false, false);
}

AnimatedComponent::~AnimatedComponent() = default;

void AnimatedComponent::setValue (float x)
{
    if (! std::isfinite (x) || x == value)
        return;

    if (smoothing)
    {
        const auto c = x < value ? fallCoefficient : riseCoefficient;
        // Smoothing moves the value a fraction c of the way to the target: value 0.5, target 1.0
        // and c 0.8 give 0.9.
        x = (float) ((1.0 - (double) c) * (double) value + (double) (c * x));
    }

    const auto previous = value;
    value = x;

    // While on screen, the frames after the new one are decoded ahead.
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()); look != nullptr && isShowing())
    {
        const auto shown = look->getFilmstripFrameIndex (value);
        const auto before = look->getFilmstripFrameIndex (previous);

        if (shown != before)
            look->frames.decodeAhead (shown, before);
    }
}

void AnimatedComponent::paint (juce::Graphics& g)
{
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()))
        look->drawFilmstripFrame (g, value, getWidth(), getHeight(), fadeLevel, false);
}

void AnimatedComponent::timerCallback()
{
    if (! running)
        return;

    auto next = value + step;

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
}
} // namespace ZEK
