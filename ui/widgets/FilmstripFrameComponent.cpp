/*
 * Holds a value from 0 to 1, optionally smoothed exponentially, and draws or pre-decodes its
 * filmstrip frames only when the component's look is a ZEKLookAndFeel. Derived classes step the
 * value and call these helpers.
 */
#include "ui/widgets/FilmstripFrameComponent.h"

#include "ui/widgets/ZEKLookAndFeel.h"

#include <cmath>

namespace ZEK
{
FilmstripFrameComponent::FilmstripFrameComponent()
{
    setInterceptsMouseClicks (false, false);
}

FilmstripFrameComponent::~FilmstripFrameComponent() = default;

std::optional<float> FilmstripFrameComponent::nextValue (float x) const
{
    if (! std::isfinite (x) || x == value)
        return std::nullopt;

    if (smoothing)
    {
        const auto c = x < value ? fallCoefficient : riseCoefficient;
        // With value 0.2, x 1.0 and riseCoefficient 0.25, the result is 0.75 × 0.2 + 0.25 × 1.0 =
        // 0.4.
        x = (float) ((1.0 - (double) c) * (double) value + (double) (c * x));
    }

    return x;
}

juce::ZEKLookAndFeel* FilmstripFrameComponent::filmstripLook() const
{
    return dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel());
}

void FilmstripFrameComponent::drawFrame (juce::Graphics& g, float opacity, bool desaturate)
{
    if (auto* look = filmstripLook())
        look->drawFilmstripFrame (g, value, getWidth(), getHeight(), opacity, desaturate);
}

void FilmstripFrameComponent::decodeAhead (float first, float second, float third)
{
    // Nothing is decoded while the component is hidden or uses another look.
    if (auto* look = filmstripLook(); look != nullptr && isShowing())
        look->frames.decodeAhead ({ look->getFilmstripFrameIndex (first), look->getFilmstripFrameIndex (second),
                                    look->getFilmstripFrameIndex (third) });
}
} // namespace ZEK
