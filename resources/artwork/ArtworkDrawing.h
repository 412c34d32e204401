// Drawing helpers shared by every painter of the artwork generator.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Small vector-drawing operations on a juce::Graphics: arcs with round caps,
    soft glows built from layered strokes, lamps, knob bodies and text drawn as
    outlines of the embedded font. All sizes are in pixels of the picture
    being drawn; angles are clockwise from twelve o'clock, in radians.
*/
struct ArtworkDrawing
{
    /** Strokes an arc of a circle with round caps. Nothing is drawn for an empty arc. */
    static void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                           float fromAngle, float toAngle, float thickness, juce::Colour colour);

    /** Strokes an arc and a soft glow around it: layers of wider, fainter strokes. */
    static void glowArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                         float fromAngle, float toAngle, float thickness,
                         juce::Colour core, juce::Colour glow, float glowWidth, float glowAlpha);

    /** A straight line with round caps. */
    static void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to,
                            float thickness, juce::Colour colour);

    /** A round soft light: colour at the centre fading to transparent at radius. */
    static void softDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

    /** A soft ring of light between two radii, brightest at peakRadius. */
    static void softRing (juce::Graphics& g, juce::Point<float> centre, float innerRadius,
                          float peakRadius, float outerRadius, juce::Colour colour);

    /** A round lamp in a dark bezel: a dim lens when off; lit, a bright lens in a
        bezel ring lit by it and, when haloRadius is larger than bezelRadius, a soft
        halo that fades to nothing at haloRadius. Nothing is drawn beyond the larger
        of bezelRadius and haloRadius. */
    static void lamp (juce::Graphics& g, juce::Point<float> centre, float bezelRadius,
                      float lensRadius, bool lit, juce::Colour light, float haloRadius);

    /** A matte knob body: a gently lit dark disc with a dark edge. */
    static void knobBody (juce::Graphics& g, juce::Point<float> centre, float radius);

    /** The soft shadow a knob body of this radius casts, a little below it. */
    static void knobShadow (juce::Graphics& g, juce::Point<float> centre, float radius);

    /** The dark groove a knob's value arc runs in, over the whole rotary range. */
    static void knobGroove (juce::Graphics& g, juce::Point<float> centre, float radius, float width);

    /** A rounded rectangle sunk into the panel: dark fill, darker top edge, faint lower lip. */
    static void recessedRect (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill);

    /** A raised panel: its fill, a faint light top edge and a dark outline. */
    static void raisedPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill);

    /** Text in the embedded font, filled as outlines (thread-safe, no glyph cache). */
    static void text (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      float height, juce::Colour colour, juce::Justification justification,
                      float extraKerning = 0.0f);

    /** Width of a text in the embedded font, in pixels. */
    static float textWidth (const juce::String& text, float height, float extraKerning = 0.0f);

    /** Loads the embedded font from its file; false when it cannot be read. */
    static bool loadFont (const juce::File& fontFile);

    /** Lets go of the font loaded by loadFont. */
    static void releaseFont();
};
