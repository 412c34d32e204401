// A button that draws a left or right arrow over a V4-style button background.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    Draws an open chevron (style 0) or a filled triangle (style 1) pointing left
    or right, with a soft shadow, over JUCE's V4 button background.
*/
class ZEKArrowButton : public Button
{
public:
    /** style 0: chevron, 1: triangle; any other style draws no arrow. */
    ZEKArrowButton (const String& name, bool pointsRight, Colour arrowColour, int style);
    ~ZEKArrowButton() override;

    void paintButton (Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    int style = 0;              // 0 chevron, 1 triangle
    Colour arrowColour;
    Path arrowPath;             // in the unit square
    bool drawBackground = true;

private:
    void paintBackground (Graphics& g, bool highlighted, bool down);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKArrowButton)
};
} // namespace juce
