#include "ui/widgets/AnimatedComponent.h"

#include "ui/widgets/ZEKLookAndFeel.h"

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
        x = (float) ((1.0 - (double) c) * (double) value + (double) (c * x));
    }

    value = x;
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

    // The frames of the next two ticks, decoded ahead while on screen.
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()); look != nullptr && isShowing())
    {
        const auto after = [this] (float phase) { return phase + step > 1.0f ? 0.0f : phase + step; };
        look->frames.decodeAhead ({ look->getFilmstripFrameIndex (value), look->getFilmstripFrameIndex (after (value)),
                                    look->getFilmstripFrameIndex (after (after (value))) });
    }
}
} // namespace ZEK
