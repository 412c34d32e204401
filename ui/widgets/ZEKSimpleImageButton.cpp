/*
 * Binds an image button to a parameter and, when showParameterMenu is set, turns a right click
 * into the shared parameter menu instead of a press; the destructor closes that menu before
 * releasing its look.
 */
#include "ui/widgets/ZEKSimpleImageButton.h"

#include "ui/dialogs/DialogLayer.h"

namespace juce
{
ZEKSimpleImageButton::ZEKSimpleImageButton() = default;

ZEKSimpleImageButton::~ZEKSimpleImageButton()
{
    // No menu may outlive the look it draws with.
    ZEK::DialogLayer::closeDialogsOf (*this);
    ZEK::DialogLayer::releaseLook (parameterMenu.menuLookAndFeel);
}

void ZEKSimpleImageButton::setParameter (AudioProcessorParameter* p)
{
    // Rebinding the same parameter skips the repaint.
    if (p == parameter)
        return;

    parameter = p;
    repaint();
}

void ZEKSimpleImageButton::mouseDown (const MouseEvent& e)
{
    if (e.mods.isPopupMenu() && showParameterMenu)
    {
        parameterMenu.show (getScreenBounds(), parameter);
        return;
    }

    ZEKImageButton::mouseDown (e);
}
} // namespace juce
