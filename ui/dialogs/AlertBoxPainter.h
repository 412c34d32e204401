// How the editor's looks draw an alert box: the frame, an icon wholly inside
// it, and the title and message laid out in the room left beside the icon and
// above the box's fields and buttons.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
/**
    Draws an alert box for a look's drawAlertBox. JUCE's own drawing puts the
    icon partly outside the box and lays the text out in balanced lines for a
    box wider than the one it gets when the box is narrowed to fit its parent;
    this one lays the text out again, each line as full as the width it has
    allows, and shrinks it when it would come near the fields or buttons.
    Message thread.
*/
class AlertBoxPainter
{
public:
    /** Draws the box: background, outline, icon (if any) and the alert's title and
        message in look's alert fonts, into textLayout. */
    static void paint (juce::LookAndFeel& look, juce::Graphics& g, juce::AlertWindow& alert, juce::TextLayout& textLayout);

    /** Where the icon goes; empty when the alert has none. Always inside the box. */
    static juce::Rectangle<int> getIconArea (const juce::AlertWindow& alert);

    /** Where the title and message go: beside the icon, above the fields and buttons. */
    static juce::Rectangle<int> getTextArea (const juce::AlertWindow& alert);

    /** The title and message laid out to fit the text area (fonts scaled down when
        they would not fit at full size, to no less than half). */
    static juce::TextLayout layOutText (juce::LookAndFeel& look, const juce::AlertWindow& alert);

    /** Where textLayout (from layOutText) is drawn: at the top of the text area, or
        in its middle for a question without fields. */
    static juce::Rectangle<float> placeText (const juce::AlertWindow& alert, const juce::TextLayout& textLayout);

private:
    static void paintIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area, juce::Colour glyphColour);
};
} // namespace ZEK
