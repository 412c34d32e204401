/*
 * Gives popup menus a plain font of popupFontHeight pixels and hands alert-box painting to
 * AlertBoxPainter; everything else comes from JUCE's V4 look.
 */
#include "ui/widgets/PopupMenuLookAndFeel.h"

#include "ui/dialogs/AlertBoxPainter.h"

namespace ZEK
{
PopupMenuLookAndFeel::PopupMenuLookAndFeel() = default;

PopupMenuLookAndFeel::~PopupMenuLookAndFeel() = default;

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    // Reads popupFontHeight on each call, so a new height applies to fonts asked for afterwards.
    return juce::Font (popupFontHeight, juce::Font::plain);
}

void PopupMenuLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                         juce::TextLayout& textLayout)
{
    AlertBoxPainter::paint (*this, g, alert, textLayout);
}
} // namespace ZEK
