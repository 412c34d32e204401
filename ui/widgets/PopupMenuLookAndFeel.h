// The look of the framework's popup menus and dialogs: JUCE's V4 look with a
// larger menu font and alert boxes drawn by AlertBoxPainter.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
/** Draws menus as the V4 look does, in a plain font of popupFontHeight pixels. */
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PopupMenuLookAndFeel();
    ~PopupMenuLookAndFeel() override;

    /** A plain font of popupFontHeight. */
    juce::Font getPopupMenuFont() override;
    /** The box with its icon inside it and its text laid out to fit (AlertBoxPainter). */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    float popupFontHeight = 32.0f;   // pixels

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuLookAndFeel)
};
} // namespace ZEK
