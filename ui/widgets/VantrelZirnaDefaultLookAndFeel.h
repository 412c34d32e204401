// The product's default look: the embedded font as the default sans-serif
// typeface (its italic face for italic fonts), the dark colour scheme, and the
// alert-title and popup-menu fonts.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A LookAndFeel_V4 that makes the embedded font every default font of the
    editor, with the product's dark colours for alert windows, text editors,
    text buttons, combo boxes, labels and popup menus. A font that asks for
    italic gets the embedded font's italic face.

    One look serves every open editor (share it through a
    juce::SharedResourcePointer). The embedded typefaces are made once and
    shared by every look alive. A look that goes while it is the desktop's default
    hands that role to another look of this class still alive (or back to
    JUCE's own), so what the other editors show stays as it was. Message thread.
*/
class VantrelZirnaDefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Makes (or shares) the embedded typefaces and sets the upright one as
        this look's default sans-serif typeface, then sets the fonts and colours. */
    VantrelZirnaDefaultLookAndFeel();
    ~VantrelZirnaDefaultLookAndFeel() override;

    /** Makes this look the desktop's default and clears JUCE's typeface cache,
        so that fonts looked up before it was installed are looked up again
        through it. */
    void installAsDesktopDefault();

    /** font at height 24. */
    juce::Font getAlertWindowTitleFont() override;
    /** font at height popupFontHeight. */
    juce::Font getPopupMenuFont() override;
    /** For the default sans-serif font and the embedded family: italicTypeface
        when the font is italic, else typeface; other families as JUCE finds them. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    /** The box with its icon inside it and its text laid out to fit (ZEK::AlertBoxPainter). */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    juce::Typeface::Ptr typeface;         // the embedded font's typeface, shared
    juce::Typeface::Ptr italicTypeface;   // its italic face, shared
    juce::Font font;                      // a font of typeface, height 14
    float popupFontHeight = 32.0f;        // popup-menu font height

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelZirnaDefaultLookAndFeel)
};
