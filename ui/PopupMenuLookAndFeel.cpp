/*
 * Gives popup menus a plain font whose height comes from popupFontHeight.
 */
#include "PopupMenuLookAndFeel.h"

namespace ZEK
{
PopupMenuLookAndFeel::PopupMenuLookAndFeel() = default;

PopupMenuLookAndFeel::~PopupMenuLookAndFeel() = default;

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    return juce::Font (popupFontHeight, juce::Font::plain);
}
} // namespace ZEK
