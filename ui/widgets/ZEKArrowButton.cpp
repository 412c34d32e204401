/*
 * Draws an arrow button. The constructor builds the arrow once in the unit square, turned about
 * its centre to point the asked way. paintButton copies that path, scales it into the button, then
 * draws a shadow and the stroked chevron or filled triangle over an optional rounded V4-style
 * background.
 */
#include "ui/widgets/ZEKArrowButton.h"

namespace juce
{
ZEKArrowButton::ZEKArrowButton (const String& name, bool pointsRight, Colour colour, int arrowStyle)
    : Button (name), style (arrowStyle), arrowColour (colour)
{
    float turns = 0.0f;

    // The chevron is drawn pointing left, so a right-pointing one needs a half turn; the triangle
    // is the other way round.
    if (style == 0)
    {
        arrowPath.startNewSubPath (1.0f, 0.0f);   // points left
        arrowPath.lineTo (0.0f, 0.5f);
        arrowPath.lineTo (1.0f, 1.0f);
        turns = pointsRight ? 0.5f : 0.0f;
    }
    else if (style == 1)
    {
        arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);   // points right
        turns = pointsRight ? 0.0f : 0.5f;
    }

    // Turning about (0.5, 0.5) keeps the path in the unit square; for any other style the path is
    // empty and nothing turns.
    arrowPath.applyTransform (AffineTransform::rotation (MathConstants<float>::twoPi * turns, 0.5f, 0.5f));
}

ZEKArrowButton::~ZEKArrowButton() = default;

void ZEKArrowButton::paintBackground (Graphics& g, bool highlighted, bool down)
{
    // As JUCE's V4 look draws a button background.
    constexpr float cornerSize = 6.0f;
    // The half-pixel inset puts the 1-pixel outline stroke on whole pixels.
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f, 0.5f);

    // Focus raises the saturation (1.3 instead of 0.9) and a disabled button is drawn at half
    // alpha.
    auto baseColour = getLookAndFeel().findColour (TextButton::buttonColourId)
                          .withMultipliedSaturation (hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);

    // Pressed shifts the colour by 0.2 towards contrast, hovered by 0.05.
    if (down || highlighted)
        baseColour = baseColour.contrasting (down ? 0.2f : 0.05f);

    const auto flatOnLeft = isConnectedOnLeft();
    const auto flatOnRight = isConnectedOnRight();
    const auto flatOnTop = isConnectedOnTop();
    const auto flatOnBottom = isConnectedOnBottom();

    Path outline;
    // A corner is rounded only when neither of its two sides joins a neighbouring button.
    outline.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                 cornerSize, cornerSize,
                                 ! (flatOnLeft || flatOnTop),
                                 ! (flatOnRight || flatOnTop),
                                 ! (flatOnLeft || flatOnBottom),
                                 ! (flatOnRight || flatOnBottom));

    g.setColour (baseColour);
    g.fillPath (outline);
    g.setColour (findColour (ComboBox::outlineColourId));
    g.strokePath (outline, PathStrokeType (1.0f));
}

void ZEKArrowButton::paintButton (Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (drawBackground)
        paintBackground (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // A copy is scaled so the stored unit path stays the same for later repaints.
    auto path = arrowPath;

    // Example: a 60×40 button puts the chevron in a 15×20 box at (20, 10), proportions not kept.
    if (style == 0)
        path.scaleToFit (width / 3.0f, height / 4.0f, width / 4.0f, height / 2.0f, false);
    else if (style == 1)
        path.scaleToFit (6.0f, 6.0f, width - 12.0f, height - 12.0f, false);

    // The shadow uses the button colour at alpha 76 of 255, with radius 2 when pressed and 4
    // otherwise.
    DropShadow (getLookAndFeel().findColour (TextButton::buttonColourId).withAlpha ((uint8) 76),
                shouldDrawButtonAsDown ? 2 : 4, {})
        .drawForPath (g, path);

    g.setColour (arrowColour);

    // The chevron is stroked 2 pixels wide with mitered joins and butt ends; the triangle is
    // filled.
    if (style == 0)
        g.strokePath (path, PathStrokeType (2.0f, PathStrokeType::mitered, PathStrokeType::butt));
    else
        g.fillPath (path);
}
} // namespace juce
