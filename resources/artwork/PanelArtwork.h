// The two backgrounds: the main panel and the bottom strip.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Paints the panels under the controls. Everything lines up with the editor's
    layout (see ArtworkGeometry): the well of the big-knob group with the unlit
    dashes of its ring, the meter slots, the sockets of the tabs and knobs and
    the bars at the top and bottom. Texts that the editor draws itself
    (captions, hint line, titles of the bottom strip) are left out.
*/
struct PanelArtwork
{
    /** 600 x 864, opaque: the whole editor above the bottom strip. */
    static void paintBackground (juce::Graphics& g);

    /** 600 x 116, opaque: the filter, delay/reverb filter and mix groups. */
    static void paintBottomBackground (juce::Graphics& g);
};
