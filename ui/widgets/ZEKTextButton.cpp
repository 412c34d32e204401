/*
 * Each resize sets the button's own look's font height from fontHeight or the button's height.
 */
#include "ui/widgets/ZEKTextButton.h"

namespace juce
{
ZEKTextButton::ZEKTextButton (const String& buttonName)
    : TextButton (buttonName)
{
    setLookAndFeel (&look);
}

ZEKTextButton::~ZEKTextButton()
{
    setLookAndFeel (nullptr);
}

void ZEKTextButton::resized()
{
    TextButton::resized();
    // With fontHeight -1, a 40-pixel-high button gets a 20-pixel font.
    look.fontHeight = fontHeight == -1.0f ? (float) getHeight() / 2.0f : fontHeight;
}
} // namespace juce
