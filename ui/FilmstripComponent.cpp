#include "FilmstripComponent.h"

#include "ZEKLookAndFeel.h"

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
    value = x;
    const auto frameAfter = frameIndexFor (value);

    // Only a new frame is worth a repaint: a meter decaying towards zero keeps
    // changing its value long after it shows the bottom frame. While on screen,
    // the frames after the new one are decoded ahead.
    if (frameAfter != frameBefore)
    {
        dirty = true;
        decodeAhead (frameAfter, frameBefore);
    }
}

void FilmstripComponent::decodeAhead (int shownFrame, int previousFrame)
{
    if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&getLookAndFeel()); look != nullptr && isShowing())
        look->frames.decodeAhead (shownFrame, previousFrame);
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
