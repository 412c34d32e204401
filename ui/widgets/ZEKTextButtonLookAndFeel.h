// The look of ZEKTextButton: JUCE's V4 look with a text font of a set height.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** Draws text buttons as the V4 look does, in a plain font of fontHeight pixels. */
class ZEKTextButtonLookAndFeel : public LookAndFeel_V4
{
public:
    ZEKTextButtonLookAndFeel();
    ~ZEKTextButtonLookAndFeel() override;

    /** A plain font of fontHeight. */
    Font getTextButtonFont (TextButton& button, int buttonHeight) override;

    float fontHeight = 32.0f;   // pixels

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKTextButtonLookAndFeel)
};
} // namespace juce
