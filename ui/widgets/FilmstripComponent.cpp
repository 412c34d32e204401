#include "ui/widgets/FilmstripComponent.h"

#include "ui/widgets/ZEKLookAndFeel.h"

#include <cmath>

namespace ZEK
{
FilmstripComponent::FilmstripComponent()
{
    setInterceptsMouseClicks (false, false);
}

FilmstripComponent::~FilmstripComponent() = default;

void FilmstripComponent::setValue (float x)
{
    if (! std::isfinite (x) || x == value)
        return;

    if (smoothing)
    {
        const auto c = x < value ? fallCoefficient : riseCoefficient;
        x = (float) ((1.0 - (double) c) * (double) value + (double) (c * x));
    }

    const auto frameBefore = frameIndexFor (value);
    const auto move = x - value;
    value = x;

    // Only a new frame is worth a repaint: a meter decaying towards zero keeps
    // changing its value long after it shows the bottom frame.
    if (frameIndexFor (value) != frameBefore)
    {
        dirty = true;
        decodeAhead (move);
    }
}

void FilmstripComponent::decodeAhead (float move)
{
    // While on screen: the new frame before the next tick paints it, and those
    // of the next two values if the value keeps moving as it moved last.
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()); look != nullptr && isShowing())
        look->frames.decodeAhead ({ look->getFilmstripFrameIndex (value), look->getFilmstripFrameIndex (value + move),
                                    look->getFilmstripFrameIndex (value + 2.0f * move) });
}

int FilmstripComponent::frameIndexFor (float v)
{
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()))
        return look->getFilmstripFrameIndex (v);

    return -1;
}

void FilmstripComponent::paint (juce::Graphics& g)
{
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()))
        look->drawFilmstripFrame (g, value, getWidth(), getHeight(), 1.0f, ! coloured);
}

void FilmstripComponent::timerCallback()
{
    if (! dirty)
        return;

    repaint();
    dirty = false;
}
} // namespace ZEK
