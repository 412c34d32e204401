#include "ui/dialogs/AlertBoxPainter.h"

namespace ZEK
{
namespace
{
constexpr int edgeGap = 14;          // between the box's edge and its icon and text
constexpr int iconSize = 36;
constexpr int iconGap = 12;          // between the icon and the text
constexpr int fieldLabelHeight = 18; // AlertWindow draws a field's label in the 14 pixels above it
constexpr int controlGap = 10;       // between the text and the first field or button
constexpr float cornerSize = 4.0f;
constexpr float smallestTextScale = 0.5f;

// The top of the alert's fields and buttons (the bottom of the box when it has none).
int topOfControls (const juce::AlertWindow& alert)
{
    auto top = alert.getHeight() - edgeGap;

    for (auto* child : alert.getChildren())
    {
        // The message label JUCE keeps for screen readers lies over the text itself.
        if (dynamic_cast<juce::Label*> (child) != nullptr || ! child->isVisible())
            continue;

        const auto labelled = dynamic_cast<juce::Button*> (child) == nullptr;
        top = juce::jmin (top, child->getY() - (labelled ? fieldLabelHeight : 0) - controlGap);
    }

    return top;
}

// The alert's message: JUCE keeps it only in the description it gives screen
// readers, "<title>. <message>".
juce::String messageOf (const juce::AlertWindow& alert)
{
    const auto description = alert.getDescription();
    const auto prefix = alert.getName() + ". ";

    return description.startsWith (prefix) ? description.substring (prefix.length()).trim() : juce::String();
}
} // namespace

juce::Rectangle<int> AlertBoxPainter::getIconArea (const juce::AlertWindow& alert)
{
    if (alert.getAlertType() == juce::MessageBoxIconType::NoIcon)
        return {};

    const auto content = alert.getLocalBounds().reduced (edgeGap);
    const auto size = juce::jmax (0, juce::jmin (iconSize, content.getWidth() / 4, content.getHeight()));
    return content.withSize (size, size);
}

juce::Rectangle<int> AlertBoxPainter::getTextArea (const juce::AlertWindow& alert)
{
    auto area = alert.getLocalBounds().reduced (edgeGap);
    area.setBottom (juce::jmax (area.getY(), topOfControls (alert)));

    if (const auto icon = getIconArea (alert); ! icon.isEmpty())
        area.removeFromLeft (icon.getWidth() + iconGap);

    return area;
}

juce::TextLayout AlertBoxPainter::layOutText (juce::LookAndFeel& look, const juce::AlertWindow& alert)
{
    const auto area = getTextArea (alert);
    const auto titleFont = look.getAlertWindowTitleFont();
    const auto messageFont = look.getAlertWindowMessageFont();
    const auto justification = alert.getAlertType() == juce::MessageBoxIconType::NoIcon ? juce::Justification::centredTop
                                                                                        : juce::Justification::topLeft;
    const auto message = messageOf (alert);
    juce::TextLayout layout;

    for (auto scale = 1.0f;; scale *= 0.9f)
    {
        juce::AttributedString text;
        text.setJustification (justification);
        text.append (alert.getName(), titleFont.withHeight (titleFont.getHeight() * scale));

        if (message.isNotEmpty())
            text.append ("\n\n" + message, messageFont.withHeight (messageFont.getHeight() * scale));

        text.setColour (alert.findColour (juce::AlertWindow::textColourId));

        // Each line as full as the width allows (JUCE's balanced lines may use
        // only half of it, and need more lines).
        layout.createLayout (text, (float) area.getWidth());

        if (layout.getHeight() <= (float) area.getHeight() || scale < smallestTextScale)
            return layout;
    }
}

void AlertBoxPainter::paint (juce::LookAndFeel& look, juce::Graphics& g, juce::AlertWindow& alert, juce::TextLayout& textLayout)
{
    const auto box = alert.getLocalBounds().toFloat().reduced (1.0f);
    const auto background = alert.findColour (juce::AlertWindow::backgroundColourId);

    g.setColour (background);
    g.fillRoundedRectangle (box, cornerSize);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (box, cornerSize, 1.5f);

    if (const auto icon = getIconArea (alert); ! icon.isEmpty())
        paintIcon (g, alert.getAlertType(), icon.toFloat(), background);

    textLayout = layOutText (look, alert);
    textLayout.draw (g, placeText (alert, textLayout));
}

juce::Rectangle<float> AlertBoxPainter::placeText (const juce::AlertWindow& alert, const juce::TextLayout& textLayout)
{
    auto textArea = getTextArea (alert).toFloat();

    // A question without fields: its text in the middle of the room above the buttons.
    if (alert.getAlertType() == juce::MessageBoxIconType::NoIcon && ! alert.containsAnyExtraComponents())
        textArea.removeFromTop (juce::jmax (0.0f, (textArea.getHeight() - textLayout.getHeight()) / 2.0f));

    return textArea.withHeight (textLayout.getHeight());
}

void AlertBoxPainter::paintIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area,
                                 juce::Colour glyphColour)
{
    juce::Path shape;
    juce::Colour colour;
    juce::String glyph;
    auto glyphArea = area;

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        // A rounded triangle standing on the area's bottom edge, its corners inside the area.
        const auto inner = area.reduced (2.0f);
        shape.addTriangle (inner.getCentreX(), inner.getY(), inner.getRight(), inner.getBottom(), inner.getX(), inner.getBottom());
        shape = shape.createPathWithRoundedCorners (3.0f);
        colour = juce::Colour (0xffd9922e);
        glyph = "!";
        glyphArea = inner.withTrimmedTop (inner.getHeight() * 0.3f);
    }
    else
    {
        shape.addEllipse (area.reduced (1.0f));
        colour = juce::Colour (0xff3f8fb5);
        glyph = type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
    }

    g.setColour (colour);
    g.fillPath (shape);

    g.setColour (glyphColour);
    g.setFont (juce::Font (glyphArea.getHeight() * 0.75f, juce::Font::bold));
    g.drawText (glyph, glyphArea, juce::Justification::centred, false);
}
} // namespace ZEK
