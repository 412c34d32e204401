/*
 * Implements the image button and its hover bubble. The button owns at most one
 * PopupDisplayComponent through popup. mouseMove creates it when the gap since the last close
 * allows and restarts its time-out; mouseExit, the time-out and the destructor destroy it; and a
 * click updates its text. The bubble writes its close time into lastPopupCloseMs, which the next
 * mouseMove reads. setHintText keeps the hint and the help text the same.
 */
#include "ui/widgets/ZEKImageButton.h"

#include "ui/widgets/ContextualHelpManager.h"

namespace juce
{
//==============================================================================
ZEKImageButton::PopupDisplayComponent::PopupDisplayComponent (ZEKImageButton& o, bool isOnDesktop)
    : ValueBubble (o, Font(), isOnDesktop, o.lastPopupCloseMs),
      button (o)
{
}

void ZEKImageButton::PopupDisplayComponent::updatePosition (const String& newText)
{
    Rectangle<int> target;

    // A bubble in another component than the button's parent gets the button's bounds moved into
    // that component's coordinates; a desktop bubble uses the button's screen area.
    if (auto* parent = getParentComponent())
    {
        target = button.getBoundsInParent();

        if (auto* buttonParent = button.getParentComponent(); buttonParent != nullptr && buttonParent != parent)
            target = parent->getLocalArea (buttonParent, target);
    }
    else
    {
        target = ownerScreenArea();
    }

    // Example: a 100×40 target with popupMargin (10, 5) becomes an 80×30 area.
    pointAt (target.reduced (button.popupMargin.x, button.popupMargin.y), newText);
}

void ZEKImageButton::PopupDisplayComponent::closeThroughOwner()
{
    // Resetting popup destroys this bubble, so nothing may run in it afterwards.
    button.hidePopupDisplay();
}

//==============================================================================
ZEKImageButton::ZEKImageButton()
    : ImageButton (String())
{
}

ZEKImageButton::~ZEKImageButton()
{
    // Destroys the bubble first, while every member it refers to is still alive.
    popup.reset();
}

void ZEKImageButton::setButtonImages (const Image& normal, const Image& over, const Image& down)
{
    setImages (true, true, true,
               normal, 1.0f, Colours::transparentBlack,
               over, 1.0f, Colours::transparentBlack,
               down, 1.0f, Colours::transparentBlack,
               0.0f);

    // A null normal image records a size of 0 by 0.
    imageWidth = normal.isNull() ? 0 : normal.getWidth();
    imageHeight = normal.isNull() ? 0 : normal.getHeight();
}

void ZEKImageButton::setButtonImagesAndAddTo (Component* parent, const Image& normal, const Image& over, const Image& down)
{
    setButtonImages (normal, over, down);
    setVisible (true);

    // Without a parent the button is only marked visible.
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}

void ZEKImageButton::setPopupTexts (const String& offText, const String& onText, Component* bubbleParent)
{
    showPopup = true;
    popupOffText = offText;
    popupOnText = onText;
    popupParent = bubbleParent;
}

void ZEKImageButton::setHintText (const String& newHint)
{
    ZEK::SettableHintClient::setHintText (newHint);
    helpText = newHint;
}

void ZEKImageButton::showPopupDisplay()
{
    if (popup != nullptr)
        return;

    // A null popupParent puts the bubble on the desktop, which also gives it the display scale.
    popup = std::make_unique<PopupDisplayComponent> (*this, popupParent == nullptr);
    popup->addTo (popupParent);

    // Positioned and given its text before it is made visible.
    popup->updatePosition (textForState());
    popup->setVisible (true);
}

void ZEKImageButton::hidePopupDisplay()
{
    popup.reset();
}

void ZEKImageButton::mouseMove (const MouseEvent& e)
{
    ImageButton::mouseMove (e);

    if (helpManager != nullptr && helpEnabled && helpText.isNotEmpty())
        helpManager->showHelp (*this, helpText);

    // Each move restarts the time-out, so the bubble closes popupHideDelayMs after the mouse
    // stops; after such a close, further moves reopen it only once more than 250 ms have passed.
    if (showPopup && ZEK::ValueBubble::hoverMayOpen (lastPopupCloseMs))
    {
        showPopupDisplay();

        if (popup != nullptr)
            popup->startHoverTimeout (popupHideDelayMs);
    }
}

void ZEKImageButton::mouseExit (const MouseEvent& e)
{
    ImageButton::mouseExit (e);

    if (showPopup)
        hidePopupDisplay();
}

bool ZEKImageButton::hitTest (int x, int y)
{
    // The comparisons are strict, so a point on an edge is outside. Example: width 50 with
    // hitBoxRightAdjust -10 accepts x from hitBoxLeft + 1 up to 39.
    if (customHitBox)
        return hitBoxLeft < x && x < getWidth() + hitBoxRightAdjust
            && hitBoxTop < y && y < getHeight() + hitBoxBottomAdjust;

    return ImageButton::hitTest (x, y);
}

void ZEKImageButton::clicked()
{
    // The toggle state has already changed when this runs.
    if (popup != nullptr)
        popup->updatePosition (textForState());
}
} // namespace juce
