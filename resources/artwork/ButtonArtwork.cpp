/*
 * Paints the button pictures: the four family tabs in three states, the lamp and slide switches,
 * the expand chevron, the power symbol and the icon buttons of the top bar and preset bar. Each
 * public paint function draws at hard-coded coordinates and takes only its state flags, except
 * paintPower, which also takes the picture size. A tab builds a FamilySymbol for its family, a set
 * of paths grouped by how they are drawn, and paintSymbol draws those groups in a fixed order. The
 * icon buttons share iconColour for their normal, over and down colours and pressedPlate for the
 * down state.
 */
#include "ButtonArtwork.h"
#include "ArtworkDrawing.h"
#include "ArtworkGeometry.h"
#include "ArtworkPalette.h"

namespace
{
using Pt = juce::Point<float>;

// Curved joints and rounded caps, used for the symbols, glows, chevron and arrows so that line
// ends look soft.
juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::Colour iconColour (ButtonArtwork::IconState state)
{
    switch (state)
    {
        case ButtonArtwork::IconState::over: return ArtworkPalette::iconOver;
        case ButtonArtwork::IconState::down: return ArtworkPalette::iconDown;
        // normal, and any other value, falls back to the dim icon colour.
        default:                             return ArtworkPalette::iconNormal;
    }
}

// A faint plate behind a pressed icon button.
void pressedPlate (juce::Graphics& g, ButtonArtwork::IconState state, juce::Rectangle<float> area)
{
    // Only the down state gets a plate; normal and over draw the icon straight onto transparency.
    if (state == ButtonArtwork::IconState::down)
    {
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRoundedRectangle (area, 4.0f);
    }
}

// The symbol of an effect family, centred at (39, 34) of a tab: outlines to
// stroke and shapes to fill.
struct FamilySymbol
{
    juce::Path stroked;
    // Only the wave of family 0, the one symbol with a stroked path, changes this, to 3.
    float strokeWidth = 2.6f;
    juce::Path filled;
    // Parts drawn fainter: echoes, reflections, a beam of light.
    juce::Path faintStroked;
    juce::Path faintFilled;
    // Small windows cut into the filled shape, drawn in the tile's own dark.
    juce::Path windows;
};

juce::Path fourPointStar (Pt centre, float outer, float inner)
{
    juce::Path star;
    // Eight vertices at 45-degree steps alternate between the outer and inner radius. Angle 0 is
    // twelve o'clock, so the four points face up, right, down and left.
    for (int i = 0; i < 8; ++i)
    {
        const float r = (i % 2 == 0) ? outer : inner;
        const auto p = centre.getPointOnCircumference (r, juce::MathConstants<float>::pi * 0.25f * (float) i);
        if (i == 0)
            star.startNewSubPath (p);
        else
            star.lineTo (p);
    }
    star.closeSubPath();
    return star;
}

// Circle (a, r1) less circle (b, r2), for circles that overlap.
juce::Path crescent (Pt a, float r1, Pt b, float r2)
{
    // Uses the law of cosines on the triangle formed by the two centres and an intersection point.
    const float d = a.getDistanceFrom (b);
    const float alpha = b.getAngleToPoint (a); // direction from b through a, clockwise from twelve
    // beta is the half-angle, around a, of the arc of circle a that lies outside circle b,
    // measured from alpha, the direction pointing away from b. gamma is the half-angle, around b,
    // of the arc of circle b that lies inside circle a. The clamps keep acos defined if the
    // circles do not meet. For the reverb moon, r1 12.5, r2 11 and d = sqrt(61) ≈ 7.81 give beta ≈
    // 2.09 and gamma ≈ 1.42 radians.
    const float beta = std::acos (juce::jlimit (-1.0f, 1.0f, (r2 * r2 - r1 * r1 - d * d) / (2.0f * r1 * d)));
    const float gamma = std::acos (juce::jlimit (-1.0f, 1.0f, (r2 * r2 + d * d - r1 * r1) / (2.0f * r2 * d)));

    juce::Path p;
    // The outer edge runs clockwise through alpha and ends at an intersection point. The inner
    // edge starts there on circle b and runs back anticlockwise; it joins the first arc because it
    // does not start a new sub-path.
    p.addCentredArc (a.x, a.y, r1, r1, 0.0f, alpha - beta, alpha + beta, true);
    p.addCentredArc (b.x, b.y, r2, r2, 0.0f, alpha + gamma, alpha - gamma, false);
    p.closeSubPath();
    return p;
}

FamilySymbol familySymbol (int family)
{
    FamilySymbol s;
    // Every symbol is laid out around this point; its x of 39 is also the centre of the tab's
    // indicator bar.
    const Pt c (39.0f, 34.0f);

    switch (family)
    {
        case 0: // wow and flutter: a slow wave with a fast ripple on it
        {
            // Draws 97 points from x 18 to 60. The envelope sin(pi t) shapes 1.5 slow cycles of up
            // to 10 pixels, while the ripple of 8 cycles at 1.2 pixels is not enveloped. Both
            // terms are zero at t 0 and t 1, so the line starts and ends on y 34.
            constexpr int steps = 96;
            for (int i = 0; i <= steps; ++i)
            {
                const float t = (float) i / (float) steps;
                const float x = c.x - 21.0f + 42.0f * t;
                const float envelope = std::sin (juce::MathConstants<float>::pi * t);
                const float y = c.y - 10.0f * envelope * std::sin (juce::MathConstants<float>::twoPi * 1.5f * t)
                                + 1.2f * std::sin (juce::MathConstants<float>::twoPi * 8.0f * t);
                if (i == 0)
                    s.stroked.startNewSubPath (x, y);
                else
                    s.stroked.lineTo (x, y);
            }
            s.strokeWidth = 3.0f;
            break;
        }
        case 1: // modulation: a saucer with its lights and a beam
        {
            // Angles from -pi/2 to pi/2 sweep from nine o'clock over twelve to three o'clock,
            // giving the dome's top half, closed along its base.
            s.filled.addCentredArc (c.x, c.y - 1.0f, 8.5f, 8.0f, 0.0f, -juce::MathConstants<float>::halfPi,
                                    juce::MathConstants<float>::halfPi, true);
            s.filled.closeSubPath();
            juce::Path body;
            // The hull spans x 21 to 57 and y 30.5 to 40.5, overlapping the dome's base.
            body.addEllipse (c.x - 18.0f, c.y - 3.5f, 36.0f, 10.0f);
            s.filled.addPath (body);
            // Three lights, 3.6 pixels across, centred at x 30, 39 and 48 along the hull.
            for (int i = -1; i <= 1; ++i)
                s.windows.addEllipse (c.x + 9.0f * (float) i - 1.8f, c.y - 0.3f, 3.6f, 3.6f);
            // The beam is a trapezoid below the hull, 10 pixels wide at y 41 and 20 pixels wide at
            // y 51.
            s.faintFilled.startNewSubPath (c.x - 5.0f, c.y + 7.0f);
            s.faintFilled.lineTo (c.x + 5.0f, c.y + 7.0f);
            s.faintFilled.lineTo (c.x + 10.0f, c.y + 17.0f);
            s.faintFilled.lineTo (c.x - 10.0f, c.y + 17.0f);
            s.faintFilled.closeSubPath();
            break;
        }
        case 2: // delay: a star and two fading echoes
        {
            // The main star sits lower left at (31, 37); the echoes shrink and fade toward the
            // upper right, at (47.5, 30) and (57, 24).
            s.filled = fourPointStar (c.translated (-8.0f, 3.0f), 13.0f, 3.4f);
            s.faintFilled = fourPointStar (c.translated (8.5f, -4.0f), 7.5f, 2.0f);
            s.faintFilled.addPath (fourPointStar (c.translated (18.0f, -10.0f), 4.5f, 1.3f));
            break;
        }
        // Any family index other than 0, 1 or 2 takes this branch.
        default: // reverb: a crescent moon and its reflections
        {
            // The cutting circle is offset up and to the right, so what remains of the moon faces
            // lower left.
            const Pt moon = c.translated (-3.0f, 1.0f);
            s.filled = crescent (moon, 12.5f, moon.translated (6.0f, -5.0f), 11.0f);
            // Two reflection arcs, at radii 17 and 22, run clockwise from 3.75 to 5.55 radians, on
            // the moon's left side.
            for (float r : { 17.0f, 22.0f })
                s.faintStroked.addCentredArc (moon.x, moon.y, r, r, 0.0f, 3.75f, 5.55f, true);
            break;
        }
    }
    return s;
}

void paintSymbol (juce::Graphics& g, const FamilySymbol& s, juce::Colour colour, float glowAlpha)
{
    // With a glow, the stroked outlines and the outlines of the filled shapes are traced in two
    // wider passes, 9 and 5.5 pixels, at 0.35 and 0.6 of glowAlpha. The wider, fainter layer lies
    // under the narrower one, and the faint parts get no glow.
    if (glowAlpha > 0.0f)
    {
        const auto glow = colour.withAlpha (glowAlpha);
        for (float width : { 9.0f, 5.5f })
        {
            g.setColour (glow.withMultipliedAlpha (width > 6.0f ? 0.35f : 0.6f));
            g.strokePath (s.stroked, roundStroke (s.strokeWidth + width));
            g.strokePath (s.filled, roundStroke (width));
        }
    }

    // The faint parts, at half alpha, go first so that the main shapes cover them where they meet.
    // The windows are filled last, in the tile's panel colour, so they read as holes in the filled
    // shape.
    g.setColour (colour.withMultipliedAlpha (0.5f));
    g.fillPath (s.faintFilled);
    g.strokePath (s.faintStroked, roundStroke (1.6f));
    g.setColour (colour);
    g.fillPath (s.filled);
    g.strokePath (s.stroked, roundStroke (s.strokeWidth));
    g.setColour (ArtworkPalette::panel);
    g.fillPath (s.windows);
}
} // namespace

void ButtonArtwork::paintTab (juce::Graphics& g, int family, TabState state)
{
    const auto accent = ArtworkPalette::family (family);
    // The 70-pixel tile is inset 4 pixels from the origin, which leaves room for the lit spill
    // rings drawn up to 3 pixels outside it.
    const juce::Rectangle<float> tile (4.0f, 4.0f, 70.0f, 70.0f);
    constexpr float corner = 10.0f;
    // The bar is centred on x 39, under the symbol.
    const juce::Rectangle<float> bar (27.0f, 62.0f, 24.0f, 3.0f);
    const auto symbol = familySymbol (family);

    if (state == TabState::lit)
    {
        // A faint light spilling round the tile.
        for (float grow : { 3.0f, 1.5f })
        {
            g.setColour (accent.withAlpha (grow > 2.0f ? 0.06f : 0.12f));
            g.drawRoundedRectangle (tile.expanded (grow), corner + grow, 2.0f);
        }
    }

    // The tile.
    const auto top = state == TabState::lit ? accent.interpolatedWith (ArtworkPalette::panelLight, 0.86f)
                                            : ArtworkPalette::panelLight;
    // When lit, the top of the gradient takes 14% of the accent, because interpolatedWith at 0.86
    // moves 86% of the way to panelLight.
    juce::ColourGradient fill (top, tile.getTopLeft(), ArtworkPalette::panel, tile.getBottomLeft(), false);
    // A dark copy drawn 1.5 pixels lower first leaves a shadow line under the tile's bottom edge.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (tile.translated (0.0f, 1.5f), corner);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (tile, corner);

    if (state == TabState::lit)
    {
        // The clip keeps the soft glow inside the tile's rounded corners; restoreState drops the
        // clip before the outline is drawn.
        g.saveState();
        g.reduceClipRegion ([&] { juce::Path p; p.addRoundedRectangle (tile, corner); return p; }());
        ArtworkDrawing::softDot (g, { 39.0f, 36.0f }, 38.0f, accent.withAlpha (0.16f));
        g.restoreState();
    }

    // Outline: the family colour marks the selected tab, bright when lit, dim when unlit.
    switch (state)
    {
        case TabState::lit:
            g.setColour (accent.withAlpha (0.9f));
            g.drawRoundedRectangle (tile.reduced (0.7f), corner, 1.4f);
            break;
        case TabState::unlit:
            g.setColour (accent.withAlpha (0.38f));
            g.drawRoundedRectangle (tile.reduced (0.7f), corner, 1.4f);
            break;
        case TabState::normal:
            g.setColour (ArtworkPalette::edge);
            g.drawRoundedRectangle (tile.reduced (0.5f), corner, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.04f));
            // The faint highlight sits one pixel inside the top of the tile and stops short of the
            // rounded corners.
            g.drawHorizontalLine (5, tile.getX() + corner, tile.getRight() - corner);
            break;
    }

    // The symbol.
    switch (state)
    {
        case TabState::lit:
            // Only the lit state glows. Unlit mixes the accent half-way to the panel, and normal
            // moves it 62% toward a neutral grey, so the symbol keeps a hint of its family colour.
            paintSymbol (g, symbol, accent.brighter (0.1f), 0.22f);
            break;
        case TabState::unlit:
            paintSymbol (g, symbol, accent.interpolatedWith (ArtworkPalette::panel, 0.5f), 0.0f);
            break;
        case TabState::normal:
            paintSymbol (g, symbol, accent.interpolatedWith (juce::Colour (0xff5d6367), 0.62f), 0.0f);
            break;
    }

    // The indicator bar under the symbol.
    if (state == TabState::lit)
    {
        ArtworkDrawing::softDot (g, bar.getCentre(), 16.0f, accent.withAlpha (0.35f));
        g.setColour (accent.brighter (0.2f));
        g.fillRoundedRectangle (bar, 1.5f);
    }
    else
    {
        g.setColour (ArtworkPalette::recess);
        g.fillRoundedRectangle (bar, 1.5f);
        if (state == TabState::unlit)
        {
            g.setColour (accent.withAlpha (0.45f));
            g.drawRoundedRectangle (bar.expanded (0.5f), 2.0f, 1.0f);
        }
    }
}

void ButtonArtwork::paintModeButton (juce::Graphics& g, bool on)
{
    // The halo ends a pixel short of the picture's edges.
    ArtworkDrawing::lamp (g, { 14.0f, 14.5f }, 9.5f, 6.0f, on, ArtworkPalette::moonlight, 13.0f);
}

void ButtonArtwork::paintSmallSwitch (juce::Graphics& g, bool on)
{
    using Geo = ArtworkGeometry;
    // A halo radius of 0 is not larger than the bezel radius, so the lamp draws no halo and its
    // light stays within the bezel.
    ArtworkDrawing::lamp (g, Geo::smallLampCentre, Geo::smallLampBezel, Geo::smallLampLens, on,
                          ArtworkPalette::moonlight, 0.0f);
}

void ButtonArtwork::paintTypeSwitch (juce::Graphics& g, bool on)
{
    // The track spans x 1.5 to 37.5 and y 2.5 to 14.5 and is centred on y 8.5 like the thumb; the
    // thumb positions 8 and 31 each sit 6.5 pixels in from an end.
    const juce::Rectangle<float> track (1.5f, 2.5f, 36.0f, 12.0f);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    // The faint white copy one pixel lower, drawn before the dark track, shows only as a lip along
    // the track's lower edge.
    g.fillRoundedRectangle (track.translated (0.0f, 1.0f), 6.0f);
    g.setColour (ArtworkPalette::recess);
    g.fillRoundedRectangle (track, 6.0f);
    g.setColour (ArtworkPalette::edge);
    g.drawRoundedRectangle (track.reduced (0.5f), 5.5f, 1.0f);

    const Pt thumb (on ? 31.0f : 8.0f, 8.5f);
    if (on)
    {
        g.setColour (ArtworkPalette::moonlight.withAlpha (0.22f));
        // When on, the lit fill runs from the track's inner left edge to the thumb's centre, so
        // the thumb covers its end.
        g.fillRoundedRectangle (track.reduced (2.0f).withRight (thumb.x), 4.0f);
    }

    // The other end shows a small mark, so both positions read as places.
    const Pt other (on ? 8.0f : 31.0f, 8.5f);
    g.setColour (ArtworkPalette::edgeLight);
    g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (other));

    const auto knob = juce::Rectangle<float> (10.0f, 10.0f).withCentre (thumb);
    juce::ColourGradient knobFill (juce::Colour (0xffe4e9ec), knob.getTopLeft(), juce::Colour (0xff9aa3a8), knob.getBottomLeft(), false);
    g.setGradientFill (knobFill);
    g.fillEllipse (knob);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (knob, 0.8f);
}

void ButtonArtwork::paintExpand (juce::Graphics& g, bool on)
{
    juce::Path chevron;
    if (on)
    {
        // On draws an upward chevron with its apex at y 5.5; off draws a downward one with its
        // apex at y 9.5.
        chevron.startNewSubPath (3.5f, 9.5f);
        chevron.lineTo (7.5f, 5.5f);
        chevron.lineTo (11.5f, 9.5f);
    }
    else
    {
        chevron.startNewSubPath (3.5f, 5.5f);
        chevron.lineTo (7.5f, 9.5f);
        chevron.lineTo (11.5f, 5.5f);
    }
    g.setColour (on ? ArtworkPalette::iconDown : ArtworkPalette::iconNormal);
    g.strokePath (chevron, roundStroke (1.7f));
}

void ButtonArtwork::paintPower (juce::Graphics& g, bool on, int width, int height)
{
    // The symbol is centred on the given picture size, half a pixel low: a 20 by 22 picture gives
    // (10, 11.5) and a 20 by 21 picture gives (10, 11).
    const Pt c ((float) width * 0.5f, (float) height * 0.5f + 0.5f);
    juce::Path symbol;
    // The arc leaves a gap of 1.44 radians, about 82 degrees, centred on twelve o'clock. The stem,
    // from 8.2 to 2 pixels above the centre, crosses the ring's 6.2-pixel radius through that gap.
    symbol.addCentredArc (c.x, c.y, 6.2f, 6.2f, 0.0f, 0.72f, juce::MathConstants<float>::twoPi - 0.72f, true);
    symbol.startNewSubPath (c.x, c.y - 8.2f);
    symbol.lineTo (c.x, c.y - 2.0f);

    if (on)
    {
        // When lit, a soft dot and a wide faint stroke under the thin bright stroke form the glow;
        // when off, only the thin stroke is drawn, in grey.
        ArtworkDrawing::softDot (g, c, 10.0f, ArtworkPalette::moonlightGlow.withAlpha (0.5f));
        g.setColour (ArtworkPalette::moonlightGlow.withAlpha (0.35f));
        g.strokePath (symbol, roundStroke (4.2f));
        g.setColour (ArtworkPalette::moonlightBright);
    }
    else
    {
        g.setColour (juce::Colour (0xff596064));
    }
    g.strokePath (symbol, roundStroke (1.8f));
}

void ButtonArtwork::paintWeb (juce::Graphics& g, IconState state)
{
    pressedPlate (g, state, { 0.5f, 0.5f, 36.0f, 19.0f });
    const auto colour = iconColour (state);
    const Pt c (11.0f, 10.0f);

    juce::Path globe;
    // A 14-pixel circle, a 6-pixel-wide meridian ellipse and an equator line form the globe on the
    // left of the 36-pixel plate. The arrow to its right points up and to the right, with its head
    // at the corner (31, 6.5).
    globe.addEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (c));
    globe.addEllipse (juce::Rectangle<float> (6.0f, 14.0f).withCentre (c));
    globe.startNewSubPath (c.x - 7.0f, c.y);
    globe.lineTo (c.x + 7.0f, c.y);
    g.setColour (colour);
    g.strokePath (globe, juce::PathStrokeType (1.2f));

    juce::Path arrow;
    arrow.startNewSubPath (23.0f, 14.5f);
    arrow.lineTo (31.0f, 6.5f);
    arrow.startNewSubPath (25.5f, 6.5f);
    arrow.lineTo (31.0f, 6.5f);
    arrow.lineTo (31.0f, 12.0f);
    g.strokePath (arrow, roundStroke (1.5f));
}

void ButtonArtwork::paintSize (juce::Graphics& g, IconState state)
{
    pressedPlate (g, state, { 0.5f, 0.5f, 18.0f, 19.0f });
    g.setColour (iconColour (state));

    // A small window inside a large one, and an arrow between their corners.
    g.drawRoundedRectangle ({ 2.5f, 3.0f, 14.0f, 14.0f }, 2.0f, 1.3f);
    g.fillRoundedRectangle ({ 4.5f, 10.0f, 5.0f, 5.0f }, 1.0f);

    juce::Path arrow;
    // The arrow runs from the small window's corner toward the large window's upper right, with
    // its head at the corner (13.5, 6).
    arrow.startNewSubPath (9.0f, 10.5f);
    arrow.lineTo (13.5f, 6.0f);
    arrow.startNewSubPath (10.0f, 6.0f);
    arrow.lineTo (13.5f, 6.0f);
    arrow.lineTo (13.5f, 9.5f);
    g.strokePath (arrow, roundStroke (1.3f));
}

void ButtonArtwork::paintSettings (juce::Graphics& g, IconState state)
{
    pressedPlate (g, state, { 0.5f, 0.5f, 19.0f, 19.0f });
    const Pt c (10.0f, 10.0f);
    constexpr int teeth = 8;
    const float degree = juce::MathConstants<float>::pi / 180.0f;

    juce::Path gear;
    for (int k = 0; k < teeth; ++k)
    {
        // Teeth are 45 degrees apart, and each adds five points, given in degrees from the tooth's
        // centre. The outline runs at root radius 6.4 from -22.5 to -13, rises to tip radius 8.6
        // across -8.5 to 8.5, and drops back to 6.4 at 13. The next tooth's -22.5 falls at this
        // tooth's 22.5, so the roots join.
        const float a = juce::MathConstants<float>::twoPi * (float) k / (float) teeth;
        const std::pair<float, float> outline[] = { { -22.5f, 6.4f }, { -13.0f, 6.4f }, { -8.5f, 8.6f },
                                                    { 8.5f, 8.6f }, { 13.0f, 6.4f } };
        for (const auto& [offset, radius] : outline)
        {
            const auto p = c.getPointOnCircumference (radius, a + offset * degree);
            // Only the very first point starts the sub-path; every later point continues one
            // closed outline.
            if (k == 0 && offset < -20.0f)
                gear.startNewSubPath (p);
            else
                gear.lineTo (p);
        }
    }
    gear.closeSubPath();
    gear.addEllipse (juce::Rectangle<float> (5.6f, 5.6f).withCentre (c));
    // Even-odd filling cuts the centre circle out as a hole, whichever way the two outlines wind.
    gear.setUsingNonZeroWinding (false);

    g.setColour (iconColour (state));
    g.fillPath (gear);
}

void ButtonArtwork::paintPresetLoad (juce::Graphics& g, IconState state)
{
    pressedPlate (g, state, { 0.5f, 0.5f, 23.0f, 17.0f });
    const auto colour = iconColour (state);

    juce::Path back;
    // The back is an open stroke that draws the folder's side, its tab and its top edge, down to
    // where the front begins.
    back.startNewSubPath (3.0f, 15.0f);
    back.lineTo (3.0f, 3.5f);
    back.lineTo (8.5f, 3.5f);
    back.lineTo (10.5f, 5.5f);
    back.lineTo (18.5f, 5.5f);
    back.lineTo (18.5f, 8.5f);

    juce::Path front;
    front.startNewSubPath (3.0f, 15.0f);
    front.lineTo (6.0f, 8.5f);
    front.lineTo (21.5f, 8.5f);
    front.lineTo (18.5f, 15.0f);
    front.closeSubPath();

    // The front panel is filled at 0.3 alpha first, so both outlines are drawn over it.
    g.setColour (colour.withMultipliedAlpha (0.3f));
    g.fillPath (front);
    g.setColour (colour);
    g.strokePath (back, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.strokePath (front, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ButtonArtwork::paintPresetSave (juce::Graphics& g, IconState state)
{
    pressedPlate (g, state, { 0.5f, 0.5f, 17.0f, 17.0f });
    const auto colour = iconColour (state);

    juce::Path disk;
    // The outline's top-right corner is cut off; mitered joints keep its corners sharp, unlike the
    // rounded strokes of the other icons.
    disk.startNewSubPath (2.5f, 2.5f);
    disk.lineTo (12.5f, 2.5f);
    disk.lineTo (15.5f, 5.5f);
    disk.lineTo (15.5f, 15.5f);
    disk.lineTo (2.5f, 15.5f);
    disk.closeSubPath();

    g.setColour (colour);
    g.strokePath (disk, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered));
    // The shutter at the top, and a fainter label block below it.
    g.drawRect (juce::Rectangle<float> (5.5f, 2.5f, 6.0f, 4.0f), 1.1f);
    g.setColour (colour.withMultipliedAlpha (0.55f));
    g.fillRoundedRectangle ({ 5.0f, 9.5f, 8.0f, 5.0f }, 1.0f);
}

void ButtonArtwork::paintPresetArrow (juce::Graphics& g, bool previous, bool over)
{
    juce::Path triangle;
    // previous points up, with its apex at y 4; next points down, with its apex at y 9.
    if (previous)
        triangle.addTriangle (6.0f, 9.0f, 14.0f, 9.0f, 10.0f, 4.0f);
    else
        triangle.addTriangle (6.0f, 4.0f, 14.0f, 4.0f, 10.0f, 9.0f);

    g.setColour (over ? ArtworkPalette::iconDown : ArtworkPalette::iconNormal);
    g.fillPath (triangle);
    // Stroking the filled triangle with a one-pixel rounded line in the same colour enlarges it
    // slightly and softens its corners.
    g.strokePath (triangle, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
