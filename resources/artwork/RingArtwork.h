// The layers around the big knob: the lit ring, the halo behind it and the
// decorative animation.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Paints one frame of a layer of the big-knob group into the frame's own
    rectangle at (0, 0). Each layer is drawn around the group centre as the
    editor places the layer, so that all of them are concentric with the knob.
    Ring and halo grow with their value, frame / (frames - 1): frame 0 is
    empty, the last frame is full. The animation is a loop: frame k shows phase
    k / frames, so the last frame flows into the first.
*/
struct RingArtwork
{
    /** 500 x 500: a ring of dashes lighting up one after the other along the rotary range. */
    static void paintRing (juce::Graphics& g, int frame, int frames);

    /** 440 x 440: a soft pool of cool light behind the knob with a thin hard circle. */
    static void paintHalo (juce::Graphics& g, int frame, int frames);

    /** 500 x 500: motes of light on two slow counter-rotating orbits round the group. */
    static void paintAnimation (juce::Graphics& g, int frame, int frames);
};
