/*
 * Builds the product's default look. Each new look shares the embedded upright and italic
 * typefaces with the looks already alive, makes the upright one the default sans-serif typeface
 * and sets the dark colours. liveLooks keeps every live look in creation order: the constructor
 * appends and the destructor removes. If the dying look is the desktop default, the destructor
 * hands that role to the newest survivor. getTypefaceForFont sends default and embedded-family
 * fonts to the shared typefaces. Steps that change which typeface a font resolves to clear JUCE's
 * typeface cache.
 */
#include "ui/widgets/VantrelZirnaDefaultLookAndFeel.h"

#include "ui/dialogs/AlertBoxPainter.h"

#include <BinaryData.h>

#include <algorithm>
#include <vector>

namespace
{
// Every look of this class alive, oldest first (message thread only).
std::vector<VantrelZirnaDefaultLookAndFeel*>& liveLooks()
{
    // A function-local static, built on first use, so it exists before any look registers.
    static std::vector<VantrelZirnaDefaultLookAndFeel*> looks;
    return looks;
}

// One typeface of each face for every look: fonts looked up through any of them stay the same.
juce::Typeface::Ptr embeddedTypeface (juce::Typeface::Ptr VantrelZirnaDefaultLookAndFeel::*face,
                                      const char* data, int size)
{
    // The pointer-to-member picks the upright or italic member; the first live look holding one
    // supplies it, and only when none does is a typeface made from the embedded data.
    for (auto* look : liveLooks())
        if (look->*face != nullptr)
            return look->*face;

    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
} // namespace

VantrelZirnaDefaultLookAndFeel::VantrelZirnaDefaultLookAndFeel()
{
    JUCE_ASSERT_MESSAGE_THREAD

    typeface = embeddedTypeface (&VantrelZirnaDefaultLookAndFeel::typeface,
                                 BinaryData::InterMedium_otf, BinaryData::InterMedium_otfSize);
    italicTypeface = embeddedTypeface (&VantrelZirnaDefaultLookAndFeel::italicTypeface,
                                       BinaryData::InterMediumItalic_otf, BinaryData::InterMediumItalic_otfSize);
    setDefaultSansSerifTypeface (typeface);
    // Drops typefaces resolved before the new default sans-serif typeface was set, so later
    // lookups go through getTypefaceForFont again.
    juce::Typeface::clearTypefaceCache();

    // With no typeface, font stays default-constructed and the title and popup fonts resize that
    // default font.
    if (typeface != nullptr)
        font = juce::Font (typeface).withHeight (14.0f);

    const auto darkGrey = juce::Colours::lightgrey.darker (0.4f);

    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff17191a));
    setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffdbdbdb));
    setColour (juce::AlertWindow::textColourId, juce::Colour (0xffaaaaaa));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff17191a));
    setColour (juce::TextEditor::outlineColourId, darkGrey);
    setColour (juce::TextEditor::highlightColourId, darkGrey);
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff17191a));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff595a5b));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffaaaaaa));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffaaaaaa));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff17191a));
    setColour (juce::Label::textColourId, juce::Colour (0xff747d81));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xdc2a2a2a));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff464646));

    // Registered last, so looks made later stand behind it and the newest becomes the successor in
    // the destructor.
    liveLooks().push_back (this);
}

VantrelZirnaDefaultLookAndFeel::~VantrelZirnaDefaultLookAndFeel()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto& looks = liveLooks();
    // The erase-remove drops this look's entry; other looks keep their own references to the
    // shared typefaces.
    looks.erase (std::remove (looks.begin(), looks.end(), this), looks.end());

    // The desktop must not be left with a default look that is gone: the
    // newest look still alive takes over, or JUCE's own when none is.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
    {
        // Example: looks A, B and C made in that order with B the default; when B goes, C becomes
        // the default. With no look left, null restores JUCE's own.
        juce::LookAndFeel::setDefaultLookAndFeel (looks.empty() ? nullptr : looks.back());
        juce::Typeface::clearTypefaceCache();
    }
}

void VantrelZirnaDefaultLookAndFeel::installAsDesktopDefault()
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

juce::Font VantrelZirnaDefaultLookAndFeel::getAlertWindowTitleFont()
{
    return font.withHeight (24.0f);
}

juce::Font VantrelZirnaDefaultLookAndFeel::getPopupMenuFont()
{
    return font.withHeight (popupFontHeight);
}

juce::Typeface::Ptr VantrelZirnaDefaultLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // A font made from the embedded typeface and then restyled asks by the family's name.
    const auto& name = font.getTypefaceName();
    // Matches the default sans-serif placeholder name or the embedded family's own name.
    const auto embedded = name == juce::Font::getDefaultSansSerifFontName()
                          || (typeface != nullptr && name == typeface->getName());

    if (embedded && typeface != nullptr)
        return font.isItalic() && italicTypeface != nullptr ? italicTypeface : typeface;

    return LookAndFeel_V4::getTypefaceForFont (font);
}

void VantrelZirnaDefaultLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                                  const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    ZEK::AlertBoxPainter::paint (*this, g, alert, textLayout);
}
