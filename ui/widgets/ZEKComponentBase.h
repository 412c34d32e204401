// The base of the framework's panels: a scale pushed down the panel tree and
// children placed in design units.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    A panel laid out in design units. Its owner sets scale and calls setScale,
    which hands the scale down to every child panel; children are placed with
    setScaledBounds. Message thread.
*/
class ZEKComponentBase : public Component
{
public:
    /** Scale 1, no background; the panel wants keyboard focus. */
    ZEKComponentBase();
    ~ZEKComponentBase() override;

    /** With debugOutline and hasBackground both set: fills background and
        outlines the panel in yellow. Otherwise draws nothing. */
    void paint (Graphics& g) override;

    /** Gives every direct child that is a ZEKComponentBase and whose scale
        differs from s the scale s, and calls its setScale in turn. A child of
        another type ends the chain below it. */
    virtual void setScale (float s);

    /** Sets c's bounds to x, y, width and height multiplied by scale (single
        precision) and rounded to the nearest integer, ties to even. */
    void setScaledBounds (Component& c, int x, int y, int width, int height);

    bool debugOutline = false;                 // draw the debugging frame
    float scale = 1.0f;                        // the panel's scale factor
    bool hasBackground = false;                // fill the background colour
    Colour background { 0xff000000 };          // background colour

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKComponentBase)
};
} // namespace juce
