#include "KnobArtwork.h"
#include "ArtworkDrawing.h"
#include "ArtworkGeometry.h"
#include "ArtworkPalette.h"

namespace
{
float valueOf (int frame, int frames)
{
    return frames > 1 ? (float) frame / (float) (frames - 1) : 0.0f;
}

struct KnobStyle
{
    float size;
    float discRadius;
    float trackRadius;
    float grooveWidth;
    float arcWidth;
    juce::Colour arcColour;
    float pointerInner;
    float pointerOuter;
    float pointerWidth;
    // The big knob always sits on the same place of the panel, which draws its
    // shadow and groove; the smaller knobs carry their own.
    bool ownShadowAndGroove = true;
};

// Groove, arc, body and position line: the parts every knob has.
void paintKnob (juce::Graphics& g, const KnobStyle& style, float value,
                const std::function<void (juce::Point<float>, float)>& decorateBody = nullptr)
{
    using Geo = ArtworkGeometry;
    const juce::Point<float> centre (style.size * 0.5f, style.size * 0.5f);
    const float angle = Geo::angleOf (value);

    // The groove over the whole range, then the accent arc up to the value.
    if (style.ownShadowAndGroove)
    {
        ArtworkDrawing::knobGroove (g, centre, style.trackRadius, style.grooveWidth);
        ArtworkDrawing::knobShadow (g, centre, style.discRadius);
    }
    ArtworkDrawing::strokeArc (g, centre, style.trackRadius, Geo::startAngle, angle, style.arcWidth, style.arcColour);

    ArtworkDrawing::knobBody (g, centre, style.discRadius);
    if (decorateBody)
        decorateBody (centre, angle);

    // The position line, with a faint dark edge so it reads on any part of the disc.
    const auto inner = Geo::polar (centre, style.pointerInner, angle);
    const auto outer = Geo::polar (centre, style.pointerOuter, angle);
    ArtworkDrawing::strokeLine (g, inner, outer, style.pointerWidth + 1.6f, juce::Colours::black.withAlpha (0.45f));
    ArtworkDrawing::strokeLine (g, inner, outer, style.pointerWidth, ArtworkPalette::pointer);
}
} // namespace

void KnobArtwork::paintBigKnob (juce::Graphics& g, int frame, int frames)
{
    using Geo = ArtworkGeometry;
    const KnobStyle style { 350.0f, Geo::bigKnobDisc, Geo::bigKnobTrack, Geo::bigKnobGroove, 2.6f,
                            ArtworkPalette::moonlight.withAlpha (0.55f), 46.0f, 108.0f, 7.0f, false };

    paintKnob (g, style, valueOf (frame, frames), [&g] (juce::Point<float> centre, float angle)
    {
        // A fine knurl round the rim turns with the knob.
        constexpr int ridges = 60;
        juce::Path knurl;
        for (int i = 0; i < ridges; ++i)
        {
            const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            knurl.startNewSubPath (ArtworkGeometry::polar (centre, 104.0f, a));
            knurl.lineTo (ArtworkGeometry::polar (centre, 116.5f, a));
        }
        g.setColour (juce::Colours::black.withAlpha (0.38f));
        g.strokePath (knurl, juce::PathStrokeType (1.6f));

        // The cap: a slightly lighter inner disc with a thin step.
        const auto cap = juce::Rectangle<float> (188.0f, 188.0f).withCentre (centre);
        juce::ColourGradient capFill (juce::Colour (0xff2a2f32), centre.translated (0.0f, -94.0f),
                                      juce::Colour (0xff1d2022), centre.translated (0.0f, 94.0f), false);
        g.setGradientFill (capFill);
        g.fillEllipse (cap);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (cap, 1.2f);
        ArtworkDrawing::strokeArc (g, centre, 93.0f, -1.2f, 1.2f, 1.0f, juce::Colours::white.withAlpha (0.07f));
    });
}

void KnobArtwork::paintBigKnobGlow (juce::Graphics& g, int frame, int frames)
{
    using Geo = ArtworkGeometry;
    const float value = valueOf (frame, frames);
    if (value <= 0.0f)
        return;

    const juce::Point<float> centre (175.0f, 175.0f);
    const float angle = Geo::angleOf (value);
    ArtworkDrawing::glowArc (g, centre, Geo::bigKnobTrack, Geo::startAngle, angle, 3.0f,
                             ArtworkPalette::moonlightBright, ArtworkPalette::moonlightGlow, 20.0f, 0.55f);

    // A brighter bead of light where the arc ends.
    const auto tip = Geo::polar (centre, Geo::bigKnobTrack, angle);
    ArtworkDrawing::softDot (g, tip, 13.0f, ArtworkPalette::moonlightGlow.withAlpha (0.55f));
    ArtworkDrawing::softDot (g, tip, 5.0f, ArtworkPalette::moonlightBright);
}

void KnobArtwork::paintMediumKnob (juce::Graphics& g, int frame, int frames)
{
    const KnobStyle style { 75.0f, 25.0f, 32.5f, 4.6f, 2.4f, ArtworkPalette::moonlight, 8.5f, 21.5f, 3.4f };
    paintKnob (g, style, valueOf (frame, frames));
}

void KnobArtwork::paintSmallKnob (juce::Graphics& g, int frame, int frames)
{
    const KnobStyle style { 35.0f, 11.0f, 15.2f, 3.0f, 1.8f, ArtworkPalette::moonlight, 3.5f, 9.6f, 2.3f };
    paintKnob (g, style, valueOf (frame, frames));
}
