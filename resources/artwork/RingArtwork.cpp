/*
 * Paints single frames of the layers around the big knob: a ring of dashes, a halo band and
 * orbiting motes. Ring and halo use a value from 0 to 1 that grows frame by frame. The animation
 * uses a looping phase. All three are centred on the group through the shared geometry.
 */
#include "RingArtwork.h"
#include "ArtworkDrawing.h"
#include "ArtworkGeometry.h"
#include "ArtworkPalette.h"

namespace
{
// With a single frame the value is 0, so that frame is empty.
float valueOf (int frame, int frames)
{
    return frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
}

float smoothStep (float edge0, float edge1, float x)
{
    // Clamped to 0..1 and eased, so values below edge0 give 0 and values above edge1 give 1.
    const float t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// How visible a mote is at an angle: two slow bright zones, and nothing in the
// gap at the bottom where the mode buttons sit.
float moteLight (float angle)
{
    // The cosine term has two peaks, at 0.7 and 0.7 + π radians, and brightness never falls below
    // 0.3. fromBottom is the wrapped distance from π, so motes within 0.5 radians of π are dark
    // and are full beyond 0.95.
    const float bright = 0.3f + 0.7f * (0.5f + 0.5f * std::cos (2.0f * (angle - 0.7f)));
    const float fromBottom = std::abs (std::remainder (angle - juce::MathConstants<float>::pi,
                                                       juce::MathConstants<float>::twoPi));
    return bright * smoothStep (0.5f, 0.95f, fromBottom);
}

void paintOrbit (juce::Graphics& g, juce::Point<float> centre, float radius, int motes,
                 float phase, float direction, float size, float strength)
{
    // With 24 motes the spacing is about 0.262 radians, and a phase of 1 moves each mote exactly
    // onto its neighbour's place.
    const float spacing = juce::MathConstants<float>::twoPi / (float) motes;
    const float stagger = direction < 0.0f ? 0.5f : 0.0f; // the counter-rotating orbit sits between the other's motes
    for (int i = 0; i < motes; ++i)
    {
        // One loop moves every mote on by one spacing, so the picture repeats exactly.
        const float angle = spacing * ((float) i + stagger + direction * phase);
        const float light = moteLight (angle) * strength;
        if (light <= 0.01f)
            continue;

        // A short fading tail behind the mote.
        constexpr int tailSteps = 4;
        for (int t = 0; t < tailSteps; ++t)
        {
            // Each tail step is 0.035 radians further back, against the direction of travel, with
            // alpha 0.28, 0.21, 0.14 and then 0.07 times the light. jmin and jmax keep the arc's
            // start before its end on the reversed orbit.
            const float a0 = angle - direction * 0.035f * (float) (t + 1);
            const float a1 = angle - direction * 0.035f * (float) t;
            ArtworkDrawing::strokeArc (g, centre, radius, juce::jmin (a0, a1), juce::jmax (a0, a1), size * 0.9f,
                                       ArtworkPalette::moonlight.withAlpha (light * 0.28f * (1.0f - (float) t / tailSteps)));
        }

        const auto p = ArtworkGeometry::polar (centre, radius, angle);
        ArtworkDrawing::softDot (g, p, size * 4.0f, ArtworkPalette::moonlightGlow.withAlpha (light * 0.45f));
        ArtworkDrawing::softDot (g, p, size * 1.3f, ArtworkPalette::moonlightBright.withAlpha (light));
    }
}
} // namespace

void RingArtwork::paintRing (juce::Graphics& g, int frame, int frames)
{
    using Geo = ArtworkGeometry;
    // Example: lit 3.4 lights dashes 0 to 2 fully and dash 3 at 0.4. Dash 4 gets 0 and ends the
    // loop, since later dashes are darker still.
    const float lit = valueOf (frame, frames) * (float) Geo::ringDashes;
    const auto centre = Geo::centreIn (Geo::ringOrigin);

    for (int i = 0; i < Geo::ringDashes; ++i)
    {
        const float amount = juce::jlimit (0.0f, 1.0f, lit - (float) i);
        if (amount <= 0.0f)
            break;

        // Dashes are spread evenly from the first to the last angle of the rotary range.
        const float angle = Geo::angleOf ((float) i / (float) (Geo::ringDashes - 1));
        const auto inner = Geo::polar (centre, Geo::ringInner, angle);
        const auto outer = Geo::polar (centre, Geo::ringOuter, angle);
        ArtworkDrawing::strokeLine (g, inner, outer, 9.0f, ArtworkPalette::moonlightGlow.withAlpha (0.16f * amount));
        ArtworkDrawing::strokeLine (g, inner, outer, 3.0f, ArtworkPalette::moonlight.withAlpha (amount));
    }
}

void RingArtwork::paintHalo (juce::Graphics& g, int frame, int frames)
{
    using Geo = ArtworkGeometry;
    const float value = valueOf (frame, frames);
    if (value <= 0.0f)
        return;

    // A flat band of faint light between two crisp circles, all growing with the
    // value; it stays above the band of tabs, as the panel's well does.
    const auto centre = Geo::centreIn (Geo::haloOrigin);
    // Clipped to the layer's width and to the height above the tabs, measured from the halo's own
    // top.
    g.reduceClipRegion (0, 0, 440, juce::roundToInt (Geo::deckTop - Geo::haloOrigin.y));
    const auto circle = [centre] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre); };
    juce::Path band;
    band.addEllipse (circle (Geo::haloOuter - 12.0f));
    band.addEllipse (circle (Geo::bigKnobTrack + 12.0f));
    // With even-odd filling, only the area between the two circles is filled, leaving the knob's
    // middle dark.
    band.setUsingNonZeroWinding (false);
    g.setColour (ArtworkPalette::moonlightGlow.withAlpha (0.09f * value));
    g.fillPath (band);

    g.setColour (ArtworkPalette::moonlightGlow.withAlpha (0.45f * value));
    // Both 1-pixel lines lie half a pixel inside the edges of the band.
    g.drawEllipse (circle (Geo::haloOuter - 12.5f), 1.0f);
    g.setColour (ArtworkPalette::moonlightGlow.withAlpha (0.25f * value));
    g.drawEllipse (circle (Geo::bigKnobTrack + 12.5f), 1.0f);
}

void RingArtwork::paintAnimation (juce::Graphics& g, int frame, int frames)
{
    using Geo = ArtworkGeometry;
    // The phase divides by frames, not frames - 1, so the last frame stops one step short of phase
    // 1 and the loop joins without a repeated frame.
    const float phase = frames > 0 ? (float) frame / (float) frames : 0.0f;
    const auto centre = Geo::centreIn (Geo::animationOrigin);

    paintOrbit (g, centre, Geo::orbitInner, 24, phase, 1.0f, 1.5f, 0.9f);
    paintOrbit (g, centre, Geo::orbitOuter, 16, phase, -1.0f, 1.1f, 0.6f);
}
