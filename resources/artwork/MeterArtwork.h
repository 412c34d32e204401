// The level meter filmstrip.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Paints one frame of the meter strip (200 x 400) at (0, 0): a vertical bar
    of segments, green, then amber, then red towards the top. Frame 0 shows
    every segment dark, the last frame every segment lit; in between the
    segments light from the bottom up, the topmost lit one partly. The same
    strip serves the input meter (placed at x -42) and the output meter
    (x 442): the bar sits where both placements show it, over their knobs.
*/
struct MeterArtwork
{
    static void paintMeter (juce::Graphics& g, int frame, int frames);

    /** The lit colour of segment i (0 at the bottom). */
    static juce::Colour segmentColour (int i);

    /** A dark, unlit segment, as the panel under a hidden meter also shows it. */
    static void paintDarkSegment (juce::Graphics& g, juce::Rectangle<float> segment, juce::Colour lit);
};
