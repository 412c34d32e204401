/*
 * Text buttons drawn by this look get a plain font of fontHeight, whatever their height.
 */
#include "ui/widgets/ZEKTextButtonLookAndFeel.h"

namespace juce
{
ZEKTextButtonLookAndFeel::ZEKTextButtonLookAndFeel() = default;

ZEKTextButtonLookAndFeel::~ZEKTextButtonLookAndFeel() = default;

Font ZEKTextButtonLookAndFeel::getTextButtonFont (TextButton&, int)
{
    return Font (fontHeight, Font::plain);
}
} // namespace juce
