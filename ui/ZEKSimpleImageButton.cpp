/*
 * Holds a parameter pointer it does not own, and repaints only when setParameter actually changes
 * it.
 */
#include "ZEKSimpleImageButton.h"

namespace juce
{
ZEKSimpleImageButton::ZEKSimpleImageButton() = default;

ZEKSimpleImageButton::~ZEKSimpleImageButton() = default;

void ZEKSimpleImageButton::setParameter (AudioProcessorParameter* p)
{
    if (p == parameter)
        return;

    parameter = p;
    repaint();
}
} // namespace juce
