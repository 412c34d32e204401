// The editor's buttons: effect tabs, lamps, switches and the small icon buttons
// of the top bar and the preset bar.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Paints one button image into its own rectangle at (0, 0). Lamps and switches
    are unmistakably lit or dark; icon buttons brighten from normal to over to
    down. Tabs carry their family's symbol and colour: a wave (wow/flutter,
    amber), a saucer (modulation, teal), a star with its echoes (delay, violet)
    and a crescent with its reflections (reverb, cold blue).
*/
struct ButtonArtwork
{
    enum class TabState { normal, lit, unlit };
    enum class IconState { normal, over, down };

    /** 78 x 78 effect tab of family 0..3: normal = not selected, lit = selected with power
        on, unlit = selected with power off. */
    static void paintTab (juce::Graphics& g, int family, TabState state);

    /** 28 x 29 mode on/off lamp; its halo ends a pixel short of the picture's edges. */
    static void paintModeButton (juce::Graphics& g, bool on);

    /** 28 x 29 small lamp switch (Sync, Reverse, filter selectors, Pre, Post): a small lamp
        high in the picture (ArtworkGeometry::smallLampCentre), its light kept inside its
        bezel, so that a knob below it and a caption beside its lower half stay clear. */
    static void paintSmallSwitch (juce::Graphics& g, bool on);

    /** 39 x 17 two-position slide switch: left when off, right when on. */
    static void paintTypeSwitch (juce::Graphics& g, bool on);

    /** 15 x 15 chevron: down to expand (off), up to collapse (on). */
    static void paintExpand (juce::Graphics& g, bool on);

    /** Power symbol, dark when off (20 x 22) and lit when on (20 x 21). */
    static void paintPower (juce::Graphics& g, bool on, int width, int height);

    /** 37 x 20 web link: a globe and an arrow. */
    static void paintWeb (juce::Graphics& g, IconState state);

    /** 19 x 20 window size: a frame with a diagonal double arrow. */
    static void paintSize (juce::Graphics& g, IconState state);

    /** 20 x 20 settings gear. */
    static void paintSettings (juce::Graphics& g, IconState state);

    /** 24 x 18 open folder. */
    static void paintPresetLoad (juce::Graphics& g, IconState state);

    /** 18 x 18 disk. */
    static void paintPresetSave (juce::Graphics& g, IconState state);

    /** 20 x 13 arrow up (previous) or down (next); over also serves as down. */
    static void paintPresetArrow (juce::Graphics& g, bool previous, bool over);
};
