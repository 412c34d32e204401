/*
 * Paints meter strip frames: every segment gets its tinted dark well, then, if the frame's level
 * reaches it, a faint halo and a top-to-bottom gradient faded by how far it is lit; PanelArtwork
 * reuses segmentColour and paintDarkSegment so the panel's unlit meter matches.
 */
#include "MeterArtwork.h"
#include "ArtworkDrawing.h"
#include "ArtworkGeometry.h"
#include "ArtworkPalette.h"

juce::Colour MeterArtwork::segmentColour (int i)
{
    // The top two segments are red, the four below amber, the rest green.
    if (i >= ArtworkGeometry::meterSegments - 2)
        return ArtworkPalette::meterRed;
    if (i >= ArtworkGeometry::meterSegments - 6)
        return ArtworkPalette::meterAmber;
    return ArtworkPalette::meterGreen;
}

void MeterArtwork::paintDarkSegment (juce::Graphics& g, juce::Rectangle<float> segment, juce::Colour lit)
{
    g.setColour (lit.interpolatedWith (ArtworkPalette::well, 0.86f));
    g.fillRoundedRectangle (segment, 1.5f);
}

void MeterArtwork::paintMeter (juce::Graphics& g, int frame, int frames)
{
    using Geo = ArtworkGeometry;
    // Level is measured in segments, so the last frame lights them all.
    const float level = (frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f) * (float) Geo::meterSegments;

    for (int i = 0; i < Geo::meterSegments; ++i)
    {
        const auto segment = Geo::meterSegment (i);
        const auto lit = segmentColour (i);
        paintDarkSegment (g, segment, lit);

        // E.g. level 3.4 gives segment 3 an amount of 0.4; segment 4 gets zero and is skipped.
        const float amount = juce::jlimit (0.0f, 1.0f, level - (float) i);
        if (amount <= 0.0f)
            continue;

        g.setColour (lit.withAlpha (0.16f * amount));
        g.fillRoundedRectangle (segment.expanded (3.0f, 2.5f), 4.0f);
        juce::ColourGradient fill (lit.brighter (0.25f).withMultipliedAlpha (amount), segment.getTopLeft(),
                                   lit.withMultipliedAlpha (amount), segment.getBottomLeft(), false);
        g.setGradientFill (fill);
        g.fillRoundedRectangle (segment, 1.5f);
    }
}
