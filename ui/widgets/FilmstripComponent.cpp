#include "ui/widgets/FilmstripComponent.h"

#include "ui/widgets/ZEKLookAndFeel.h"

namespace ZEK
{
FilmstripComponent::FilmstripComponent() = default;

FilmstripComponent::~FilmstripComponent() = default;

void FilmstripComponent::setValue (float x)
{
    const auto next = nextValue (x);

    if (! next)
        return;

    const auto frameBefore = frameIndexFor (value);
    const auto move = *next - value;
    value = *next;

    // Only a new frame is worth a repaint: a meter decaying towards zero keeps
    // changing its value long after it shows the bottom frame. While on screen
    // the new frame is decoded before the next tick paints it, and those of the
    // next two values if the value keeps moving as it moved last.
    if (frameIndexFor (value) != frameBefore)
    {
        dirty = true;
        decodeAhead (value, value + move, value + 2.0f * move);
    }
}

int FilmstripComponent::frameIndexFor (float v) const
{
    if (auto* look = filmstripLook())
        return look->getFilmstripFrameIndex (v);

    return -1;
}

void FilmstripComponent::paint (juce::Graphics& g)
{
    drawFrame (g, 1.0f, ! coloured);
}

void FilmstripComponent::timerCallback()
{
    if (! dirty)
        return;

    repaint();
    dirty = false;
}
} // namespace ZEK
