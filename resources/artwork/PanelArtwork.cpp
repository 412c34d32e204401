#include "PanelArtwork.h"
#include "ArtworkDrawing.h"
#include "ArtworkGeometry.h"
#include "ArtworkPalette.h"
#include "MeterArtwork.h"

namespace
{
using Geo = ArtworkGeometry;
using Pt = juce::Point<float>;

juce::Rectangle<float> circle (Pt centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}

// A horizontal seam between two bands: a dark line with a faint light line under it.
void seam (juce::Graphics& g, float y, float width)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRect (0.0f, y, width, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.035f));
    g.fillRect (0.0f, y + 1.0f, width, 1.0f);
}

// A round socket sunk into the panel, for a knob or a lamp.
void socket (juce::Graphics& g, Pt centre, float radius)
{
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.fillEllipse (circle (centre.translated (0.0f, 1.0f), radius));
    g.setColour (ArtworkPalette::recess);
    g.fillEllipse (circle (centre, radius));
    juce::ColourGradient inner (ArtworkPalette::well, centre.translated (0.0f, -radius),
                                ArtworkPalette::groundDark, centre.translated (0.0f, radius), false);
    g.setGradientFill (inner);
    g.fillEllipse (circle (centre.translated (0.0f, 0.8f), radius - 1.0f));
}

void paintTopBar (juce::Graphics& g)
{
    juce::ColourGradient bar (juce::Colour (0xff151718), { 0.0f, 0.0f }, ArtworkPalette::groundDark, { 0.0f, 46.0f }, false);
    g.setGradientFill (bar);
    g.fillRect (0.0f, 0.0f, (float) Geo::width, 46.0f);
    seam (g, 46.0f, (float) Geo::width);

    // The product name between the top buttons and the preset bar: the maker dim, the product light.
    const float height = 17.0f, kerning = 0.06f, centreX = 258.0f;
    const juce::String maker ("Vantrel "), product ("Zirna");
    const float makerWidth = ArtworkDrawing::textWidth (maker, height, kerning);
    const float left = centreX - (makerWidth + ArtworkDrawing::textWidth (product, height, kerning)) * 0.5f;
    ArtworkDrawing::text (g, maker, { left, 6.0f, makerWidth + 4.0f, 34.0f }, height, ArtworkPalette::textDim,
                          juce::Justification::centredLeft, kerning);
    ArtworkDrawing::text (g, product, { left + makerWidth, 6.0f, 120.0f, 34.0f }, height, ArtworkPalette::text,
                          juce::Justification::centredLeft, kerning);

    // The preset bar: a display well behind the preset name and its arrows.
    const auto origin = Geo::presetBarOrigin;
    const juce::Rectangle<float> display (origin.x + 54.0f, origin.y + 1.0f, 158.0f, 30.0f);
    ArtworkDrawing::recessedRect (g, display, 5.0f, ArtworkPalette::well);
    g.setColour (ArtworkPalette::edge.withAlpha (0.7f));
    g.fillRect (origin.x + 188.0f, display.getY() + 5.0f, 1.0f, display.getHeight() - 10.0f);
    g.fillRect (origin.x + 191.0f, origin.y + 14.0f, 14.0f, 1.0f);
}

void paintBigKnobWell (juce::Graphics& g)
{
    const auto c = Geo::groupCentre;

    // A wide, shallow well that the knob group sits in.
    juce::ColourGradient well (ArtworkPalette::well, c, ArtworkPalette::ground, c.translated (232.0f, 0.0f), true);
    well.addColour (0.72, ArtworkPalette::well);
    well.addColour (0.86, juce::Colour (0xff151718));
    g.setGradientFill (well);
    g.fillEllipse (circle (c, 232.0f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (circle (c, 203.5f), 1.0f);
    ArtworkDrawing::strokeArc (g, c, 205.0f, 1.9f, 4.38f, 1.0f, juce::Colours::white.withAlpha (0.035f));

    // The ring's dashes, unlit; the ring strip lights them.
    for (int i = 0; i < Geo::ringDashes; ++i)
    {
        const float angle = Geo::angleOf ((float) i / (float) (Geo::ringDashes - 1));
        ArtworkDrawing::strokeLine (g, Geo::polar (c, Geo::ringInner, angle), Geo::polar (c, Geo::ringOuter, angle),
                                    3.0f, ArtworkPalette::dash);
    }

    // A socket for the big knob, with the knob's groove and shadow (the knob strip
    // holds only what moves).
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.fillEllipse (circle (c, Geo::bigKnobTrack + 9.0f));
    g.setColour (juce::Colours::white.withAlpha (0.03f));
    g.drawEllipse (circle (c, Geo::bigKnobTrack + 9.5f), 1.0f);
    ArtworkDrawing::knobGroove (g, c, Geo::bigKnobTrack, Geo::bigKnobGroove);
    ArtworkDrawing::knobShadow (g, c, Geo::bigKnobDisc);
}

void paintMeterSlot (juce::Graphics& g, Pt meterOrigin, const juce::String& label)
{
    const float x = meterOrigin.x + Geo::meterBarCentre;
    const juce::Rectangle<float> slot (x - 8.5f, meterOrigin.y + Geo::meterTop - 5.0f, 17.0f,
                                       Geo::meterBottom - Geo::meterTop + 9.0f);
    ArtworkDrawing::recessedRect (g, slot, 4.0f, ArtworkPalette::recess);
    for (int i = 0; i < Geo::meterSegments; ++i)
        MeterArtwork::paintDarkSegment (g, Geo::meterSegment (i).translated (meterOrigin.x, meterOrigin.y),
                                        MeterArtwork::segmentColour (i));

    ArtworkDrawing::text (g, label, { x - 30.0f, slot.getY() - 18.0f, 60.0f, 14.0f }, 10.5f,
                          ArtworkPalette::textDim, juce::Justification::centred, 0.12f);
}

void paintDeck (juce::Graphics& g)
{
    // The band of mode lamps and tabs.
    const juce::Rectangle<float> band (0.0f, Geo::deckTop, (float) Geo::width, 670.0f - Geo::deckTop);
    juce::ColourGradient fill (ArtworkPalette::panel, band.getTopLeft(), juce::Colour (0xff181a1c), band.getBottomLeft(), false);
    g.setGradientFill (fill);
    g.fillRect (band);
    seam (g, band.getY(), (float) Geo::width);

    for (int column = 0; column < 4; ++column)
    {
        const float x = Geo::columnCentre (column);
        const auto accent = ArtworkPalette::family (column);

        // The mode lamp's socket, ringed in its family's colour.
        const Pt lamp (x, Geo::modeButtonY + 14.5f);
        socket (g, lamp, 11.5f);
        g.setColour (accent.withAlpha (0.5f));
        g.drawEllipse (circle (lamp, 12.2f), 1.1f);

        // The tab's socket.
        const juce::Rectangle<float> tab (x - 39.0f, Geo::tabY, Geo::tabSize, Geo::tabSize);
        ArtworkDrawing::recessedRect (g, tab.reduced (1.0f), 12.0f, ArtworkPalette::groundDark);
    }
}

void paintSection (juce::Graphics& g)
{
    // The band of the section knobs and their captions.
    const juce::Rectangle<float> band (0.0f, 670.0f, (float) Geo::width, 158.0f);
    g.setColour (ArtworkPalette::ground);
    g.fillRect (band);
    seam (g, band.getY(), (float) Geo::width);

    for (int column = 0; column < 4; ++column)
    {
        const Pt centre (Geo::sectionKnobX (column) + Geo::sectionKnobSize * 0.5f,
                         Geo::sectionKnobY + Geo::sectionKnobSize * 0.5f);
        socket (g, centre, 38.5f);
    }

    // The hint line.
    const juce::Rectangle<float> hint (0.0f, 828.0f, (float) Geo::width, 36.0f);
    g.setColour (ArtworkPalette::groundDark);
    g.fillRect (hint);
    seam (g, hint.getY(), (float) Geo::width);
}
} // namespace

void PanelArtwork::paintBackground (juce::Graphics& g)
{
    juce::ColourGradient ground (juce::Colour (0xff1a1c1d), { 0.0f, 46.0f }, ArtworkPalette::ground, { 0.0f, Geo::deckTop }, false);
    g.setGradientFill (ground);
    g.fillAll();

    paintBigKnobWell (g);
    paintMeterSlot (g, Geo::inputMeterOrigin, "IN");
    paintMeterSlot (g, Geo::outputMeterOrigin, "OUT");
    socket (g, Geo::inputKnob.getCentre(), 19.0f);
    socket (g, Geo::outputKnob.getCentre(), 19.0f);
    paintTopBar (g);
    paintDeck (g);
    paintSection (g);
}

void PanelArtwork::paintBottomBackground (juce::Graphics& g)
{
    const float width = (float) Geo::width;
    g.fillAll (ArtworkPalette::groundDark);
    seam (g, 0.0f, width);

    // Three groups: filter, delay/reverb filter, magnitude and mix.
    const float knobCentres[] = { 113.5f, 162.5f, 274.5f, 324.5f, 434.5f, 484.5f };
    for (int group = 0; group < 3; ++group)
    {
        const float centre = (knobCentres[group * 2] + knobCentres[group * 2 + 1]) * 0.5f;
        ArtworkDrawing::raisedPanel (g, juce::Rectangle<float> (centre - 73.0f, 9.0f, 146.0f, 98.0f), 9.0f, ArtworkPalette::panel);
    }

    for (float x : knobCentres)
        socket (g, { x, Geo::stripKnobY + Geo::stripKnobSize * 0.5f }, 19.0f);

    // Pre and Post name their lamps, which flank the FILTER title: each mark on the
    // far side of its lamp, away from the title and from the lamp's light.
    ArtworkDrawing::text (g, "PRE", Geo::preMarkArea(), Geo::stripMarkHeight, ArtworkPalette::textDim,
                          juce::Justification::centredRight, 0.02f);
    ArtworkDrawing::text (g, "POST", Geo::postMarkArea(), Geo::stripMarkHeight, ArtworkPalette::textDim,
                          juce::Justification::centredLeft, 0.02f);
}
