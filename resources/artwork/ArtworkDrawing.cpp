/*
 * Drawing helpers for the picture artwork: arc and line strokes with rounded ends, layered glows,
 * soft radial dots and rings, lamps, knob shadow, groove and body, recessed and raised panels, and
 * text drawn as outlines. Text uses one process-wide typeface that loadFont() sets and
 * releaseFont() clears; while none is set, the default Font is used. Text layout and measuring run
 * under one shared lock, and the finished outline is filled after the lock is released.
 */
#include "ArtworkDrawing.h"
#include "ArtworkGeometry.h"
#include "ArtworkPalette.h"

namespace
{
// Function-local static: one typeface for the whole process, null until loadFont() succeeds.
juce::Typeface::Ptr& embeddedTypeface()
{
    static juce::Typeface::Ptr typeface;
    return typeface;
}

// FreeType faces are not safe to share between threads: text is laid out under this lock.
juce::CriticalSection& textLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// Curved joins and rounded caps, so stroke ends overhang their end points by half the thickness.
juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

void ArtworkDrawing::strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                                float fromAngle, float toAngle, float thickness, juce::Colour colour)
{
    // Skips arcs shorter than 1e-4 rad, reversed angle pairs and fully transparent colours.
    if (toAngle - fromAngle < 1.0e-4f || colour.getAlpha() == 0)
        return;

    juce::Path arc;
    // JUCE measures these angles in radians, clockwise from 12 o'clock.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.setColour (colour);
    g.strokePath (arc, roundStroke (thickness));
}

void ArtworkDrawing::glowArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                              float fromAngle, float toAngle, float thickness,
                              juce::Colour core, juce::Colour glow, float glowWidth, float glowAlpha)
{
    constexpr int layers = 4;
    // Widest layer first (t = 1) down to the narrowest, then the core on top; with glowAlpha 1 the
    // layer alphas run 0.08, 0.14, 0.2, 0.32, so they build up towards the core.
    for (int i = layers; i >= 1; --i)
    {
        const float t = (float) i / (float) layers;
        const float alpha = glowAlpha * (1.0f - t * 0.8f) / (float) layers * 1.6f;
        strokeArc (g, centre, radius, fromAngle, toAngle, thickness + glowWidth * t, glow.withMultipliedAlpha (alpha));
    }
    strokeArc (g, centre, radius, fromAngle, toAngle, thickness, core);
}

void ArtworkDrawing::strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to,
                                 float thickness, juce::Colour colour)
{
    juce::Path line;
    line.startNewSubPath (from);
    line.lineTo (to);
    g.setColour (colour);
    g.strokePath (line, roundStroke (thickness));
}

void ArtworkDrawing::softDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    // A zero radius would make a degenerate gradient, so it is skipped.
    if (radius <= 0.0f || colour.getAlpha() == 0)
        return;

    // Radial: full colour at the centre, 45% alpha at 35% of the radius, clear at the edge.
    juce::ColourGradient gradient (colour, centre, colour.withAlpha (0.0f), centre.translated (radius, 0.0f), true);
    gradient.addColour (0.35, colour.withMultipliedAlpha (0.45f));
    g.setGradientFill (gradient);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void ArtworkDrawing::softRing (juce::Graphics& g, juce::Point<float> centre, float innerRadius,
                               float peakRadius, float outerRadius, juce::Colour colour)
{
    if (outerRadius <= 0.0f || colour.getAlpha() == 0)
        return;

    const auto clear = colour.withAlpha (0.0f);
    juce::ColourGradient gradient (clear, centre, clear, centre.translated (outerRadius, 0.0f), true);
    // Stops as fractions of outerRadius, clamped to 0..1; e.g. radii 10, 20, 30 give clear to
    // 0.33, full at 0.67, 35% at 0.8 and clear at 1.
    gradient.addColour (juce::jlimit (0.0, 1.0, (double) (innerRadius / outerRadius)), clear);
    gradient.addColour (juce::jlimit (0.0, 1.0, (double) (peakRadius / outerRadius)), colour);
    gradient.addColour (juce::jlimit (0.0, 1.0, (double) ((peakRadius + (outerRadius - peakRadius) * 0.4f) / outerRadius)),
                        colour.withMultipliedAlpha (0.35f));
    g.setGradientFill (gradient);
    g.fillEllipse (juce::Rectangle<float> (outerRadius * 2.0f, outerRadius * 2.0f).withCentre (centre));
}

void ArtworkDrawing::lamp (juce::Graphics& g, juce::Point<float> centre, float bezelRadius,
                           float lensRadius, bool lit, juce::Colour light, float haloRadius)
{
    const auto circle = [centre] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre); };

    // Halo only when lit and reaching beyond the bezel.
    if (lit && haloRadius > bezelRadius)
        softDot (g, centre, haloRadius, light.withAlpha (0.55f));

    // Bezel: a dark socket with a rim that shows where the lamp is, lit or dark.
    g.setColour (ArtworkPalette::recess);
    g.fillEllipse (circle (bezelRadius));
    g.setColour (ArtworkPalette::edgeLight.brighter (0.35f));
    // Inset by half the 1-pixel stroke so the rim stays inside the bezel.
    g.drawEllipse (circle (bezelRadius - 0.5f), 1.0f);

    if (lit)
    {
        // The lens's own light fills the bezel and goes no further.
        softDot (g, centre, bezelRadius - 1.0f, light.withAlpha (0.45f));
        juce::ColourGradient lens (juce::Colours::white, centre.translated (0.0f, -lensRadius * 0.3f),
                                   light, centre.translated (lensRadius, 0.0f), true);
        g.setGradientFill (lens);
        g.fillEllipse (circle (lensRadius));
        // Highlight up to 1.6 times the lens, but never past the bezel.
        softDot (g, centre, juce::jmin (lensRadius * 1.6f, bezelRadius - 1.0f), juce::Colours::white.withAlpha (0.35f));
    }
    else
    {
        juce::ColourGradient lens (juce::Colour (0xff2c3134), centre.translated (0.0f, -lensRadius * 0.5f),
                                   juce::Colour (0xff15181a), centre.translated (0.0f, lensRadius), false);
        g.setGradientFill (lens);
        g.fillEllipse (circle (lensRadius));
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        // A small faint glint up and to the left of centre on the dark lens.
        g.fillEllipse (juce::Rectangle<float> (lensRadius * 0.7f, lensRadius * 0.45f)
                           .withCentre (centre.translated (-lensRadius * 0.2f, -lensRadius * 0.45f)));
    }
}

void ArtworkDrawing::knobShadow (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // Shadow sits 7% of the radius below the knob.
    const auto c = centre.translated (0.0f, radius * 0.07f);
    const auto black = juce::Colours::black;
    // The gradient ends at 1.16 radii, the ellipse's own half size, so it is clear at its edge;
    // the 0.82 stop keeps it dark until then.
    juce::ColourGradient shadow (black.withAlpha (0.6f), c, black.withAlpha (0.0f), c.translated (radius * 1.16f, 0.0f), true);
    shadow.addColour (0.82, black.withAlpha (0.55f));
    g.setGradientFill (shadow);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.32f, radius * 2.32f).withCentre (c));
}

void ArtworkDrawing::knobGroove (juce::Graphics& g, juce::Point<float> centre, float radius, float width)
{
    strokeArc (g, centre, radius, ArtworkGeometry::startAngle, ArtworkGeometry::endAngle, width, ArtworkPalette::track);
    // Thin highlight along the groove's outer edge, its ends 0.02 rad inside the track so the
    // rounded caps stay within it.
    strokeArc (g, centre, radius + width * 0.5f - 0.3f, ArtworkGeometry::startAngle + 0.02f,
               ArtworkGeometry::endAngle - 0.02f, 0.8f, juce::Colours::white.withAlpha (0.04f));
}

void ArtworkDrawing::knobBody (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto circle = [centre] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre); };

    // The disc: lit gently from above.
    juce::ColourGradient body (ArtworkPalette::knobTop, centre.translated (0.0f, -radius),
                               ArtworkPalette::knobBottom, centre.translated (0.0f, radius), false);
    g.setGradientFill (body);
    g.fillEllipse (circle (radius));

    // A soft sheen in the upper half.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.045f), centre.translated (0.0f, -radius * 0.45f),
                                juce::Colours::white.withAlpha (0.0f), centre.translated (radius * 0.9f, -radius * 0.45f), true);
    g.setGradientFill (sheen);
    g.fillEllipse (circle (radius));

    g.setColour (ArtworkPalette::knobEdge);
    g.drawEllipse (circle (radius - 0.5f), 1.2f);
    // From -1.1 to 1.1 rad, centred on 12 o'clock: an edge highlight across the top.
    strokeArc (g, centre, radius - 1.6f, -1.1f, 1.1f, 1.0f, juce::Colours::white.withAlpha (0.09f));
}

void ArtworkDrawing::recessedRect (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    g.setColour (juce::Colours::white.withAlpha (0.035f));
    // Faint light one pixel below, showing as a lip under the recess.
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), corner);
    g.setColour (ArtworkPalette::recess);
    g.fillRoundedRectangle (area, corner);
    g.setColour (fill);
    // The fill starts 1.5 pixels down, leaving a dark band along the top.
    g.fillRoundedRectangle (area.withTrimmedTop (1.5f), corner);
}

void ArtworkDrawing::raisedPanel (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.5f), corner);
    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::white.withAlpha (0.045f));
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.03f));
    // One-pixel highlight along the top, inset by the corner radius at both ends.
    g.fillRoundedRectangle (area.withHeight (1.0f).reduced (corner, 0.0f), 0.5f);
}

void ArtworkDrawing::text (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           float height, juce::Colour colour, juce::Justification justification,
                           float extraKerning)
{
    // Built under the lock, filled outside it, so painting does not hold the lock.
    juce::Path outline;
    {
        const juce::ScopedLock lock (textLock());
        juce::Font font = embeddedTypeface() != nullptr ? juce::Font (embeddedTypeface()) : juce::Font();
        font.setHeight (height);
        font.setExtraKerningFactor (extraKerning);
        juce::GlyphArrangement glyphs;
        // One line, with no horizontal squashing (minimum scale 1.0).
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              justification, 1, 1.0f);
        glyphs.createPath (outline);
    }
    g.setColour (colour);
    g.fillPath (outline);
}

float ArtworkDrawing::textWidth (const juce::String& text, float height, float extraKerning)
{
    const juce::ScopedLock lock (textLock());
    // The same font setup as text(), so widths match what is drawn.
    juce::Font font = embeddedTypeface() != nullptr ? juce::Font (embeddedTypeface()) : juce::Font();
    font.setHeight (height);
    font.setExtraKerningFactor (extraKerning);
    return font.getStringWidthFloat (text);
}

bool ArtworkDrawing::loadFont (const juce::File& fontFile)
{
    juce::MemoryBlock data;
    // Fails on an unreadable or empty file and keeps the current typeface.
    if (! fontFile.loadFileAsData (data) || data.getSize() == 0)
        return false;

    // Replaces any earlier typeface even when creation returns null, in which case text falls back
    // to the default font.
    embeddedTypeface() = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    return embeddedTypeface() != nullptr;
}

void ArtworkDrawing::releaseFont()
{
    embeddedTypeface() = nullptr;
}
