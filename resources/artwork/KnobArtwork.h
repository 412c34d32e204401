// Knob filmstrips: the big knob with its glow, the section knobs and the small knobs.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Paints one frame of a knob strip into the frame's own rectangle at (0, 0).
    A knob is a matte dark disc with one bright position line and a thin accent
    arc from the start of its range to its value, in a dark groove; the rotary
    range runs from seven o'clock to five o'clock. The frame's value is
    frame / (frames - 1).
*/
struct KnobArtwork
{
    /** Big knob, 350 x 350: disc, rotating knurl, position line, a dim arc in the groove. */
    static void paintBigKnob (juce::Graphics& g, int frame, int frames);

    /** The light over the big knob, 350 x 350: a glowing arc along the groove up to the value. */
    static void paintBigKnobGlow (juce::Graphics& g, int frame, int frames);

    /** Section knob, 75 x 75. */
    static void paintMediumKnob (juce::Graphics& g, int frame, int frames);

    /** Input, output, filter, magnitude and mix knob, 35 x 35. */
    static void paintSmallKnob (juce::Graphics& g, int frame, int frames);
};
