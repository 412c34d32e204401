/*
 * Implements the scalable panel. setScale walks down the tree of nested panels, giving each its
 * new scale before recursing into it. setScaledBounds turns design units into pixels with the
 * panel's own scale.
 */
#include "ui/widgets/ZEKComponentBase.h"

namespace juce
{
ZEKComponentBase::ZEKComponentBase()
{
    setWantsKeyboardFocus (true);
}

ZEKComponentBase::~ZEKComponentBase() = default;

void ZEKComponentBase::paint (Graphics& g)
{
    if (! (debugOutline && hasBackground))
        return;

    g.fillAll (background);
    g.setColour (Colour (0xffffff00));
    g.drawRect (getLocalBounds(), 1);
}

void ZEKComponentBase::setScale (float s)
{
    for (auto* child : getChildren())
    {
        if (auto* panel = dynamic_cast<ZEKComponentBase*> (child))
        {
            // Comparing first stops the walk at panels already at s.
            if (panel->scale != s)   // a NaN scale counts as different
            {
                panel->scale = s;
                panel->setScale (s);
            }
        }
    }
}

void ZEKComponentBase::setScaledBounds (Component& c, int x, int y, int width, int height)
{
    // Example: at scale 1.3, x 10 becomes 13 and width 7 becomes 9.1, rounded to 9.
    c.setBounds (roundToInt ((float) x * scale),
                 roundToInt ((float) y * scale),
                 roundToInt ((float) width * scale),
                 roundToInt ((float) height * scale));
}
} // namespace juce
