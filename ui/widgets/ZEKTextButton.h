// A text button whose font height follows the button's height.
#pragma once

#include "ui/widgets/ZEKTextButtonLookAndFeel.h"

namespace juce
{
/**
    A TextButton drawn by its own ZEKTextButtonLookAndFeel: the font is
    fontHeight pixels high, or half the button's height when fontHeight is -1.
*/
class ZEKTextButton : public TextButton
{
public:
    explicit ZEKTextButton (const String& buttonName);
    ~ZEKTextButton() override;

    /** Sets the look's font height from fontHeight or the button's height. */
    void resized() override;

    /** The button's own look. */
    ZEKTextButtonLookAndFeel& getTextLookAndFeel() noexcept { return look; }

    float fontHeight = -1.0f;   // pixels; -1: half the button's height

private:
    ZEKTextButtonLookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKTextButton)
};
} // namespace juce
