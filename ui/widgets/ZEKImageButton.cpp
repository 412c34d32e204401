#include "ui/widgets/ZEKImageButton.h"

#include "ui/widgets/ContextualHelpManager.h"
#include "ui/widgets/EditorClock.h"

namespace juce
{
namespace
{
constexpr double bubbleGapMs = 250.0;
constexpr int bubbleDistance = 15;
constexpr int bubbleArrowLength = 10;
} // namespace

//==============================================================================
ZEKImageButton::PopupDisplayComponent::PopupDisplayComponent (ZEKImageButton& o, bool isOnDesktop)
    : owner (o)
{
    if (isOnDesktop)
        setTransform (AffineTransform::scale (Component::getApproximateScaleFactorForComponent (&owner)));

    setAlwaysOnTop (true);
    setLookAndFeel (&owner.getLookAndFeel());
}

ZEKImageButton::PopupDisplayComponent::~PopupDisplayComponent()
{
    owner.lastPopupCloseMs = ZEK::EditorClock::getMillisecondCounterHiRes();
}

void ZEKImageButton::PopupDisplayComponent::updatePosition (const String& newText)
{
    text = newText;

    Rectangle<int> target;

    if (auto* parent = getParentComponent())
    {
        target = owner.getBoundsInParent();

        if (auto* ownerParent = owner.getParentComponent(); ownerParent != nullptr && ownerParent != parent)
            target = parent->getLocalArea (ownerParent, target);
    }
    else
    {
        target = owner.getScreenBounds().transformedBy (getTransform().inverted());
    }

    setPosition (target.reduced (owner.popupMargin.x, owner.popupMargin.y), bubbleDistance, bubbleArrowLength);
    repaint();
}

void ZEKImageButton::PopupDisplayComponent::timerCallback()
{
    owner.hidePopupDisplay();   // deletes this bubble
}

void ZEKImageButton::PopupDisplayComponent::getContentSize (int& width, int& height)
{
    width = font.getStringWidth (text) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void ZEKImageButton::PopupDisplayComponent::paintContent (Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (TooltipWindow::textColourId, true));
    g.drawFittedText (text, Rectangle<int> (width, height), Justification::centred, 1);
}

//==============================================================================
ZEKImageButton::ZEKImageButton()
    : ImageButton (String())
{
}

ZEKImageButton::~ZEKImageButton()
{
    popup.reset();
}

void ZEKImageButton::setButtonImages (const Image& normal, const Image& over, const Image& down)
{
    setImages (true, true, true,
               normal, 1.0f, Colours::transparentBlack,
               over, 1.0f, Colours::transparentBlack,
               down, 1.0f, Colours::transparentBlack,
               0.0f);

    imageWidth = normal.isNull() ? 0 : normal.getWidth();
    imageHeight = normal.isNull() ? 0 : normal.getHeight();
}

void ZEKImageButton::setButtonImagesAndAddTo (Component* parent, const Image& normal, const Image& over, const Image& down)
{
    setButtonImages (normal, over, down);
    setVisible (true);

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

    popup = std::make_unique<PopupDisplayComponent> (*this, popupParent == nullptr);

    if (popupParent != nullptr)
        popupParent->addChildComponent (*popup);
    else
        popup->addToDesktop (ComponentPeer::windowIsTemporary
                             | ComponentPeer::windowIgnoresMouseClicks
                             | ComponentPeer::windowIgnoresKeyPresses);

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

    if (showPopup && ZEK::EditorClock::getMillisecondCounterHiRes() - lastPopupCloseMs > bubbleGapMs)
    {
        showPopupDisplay();

        if (popup != nullptr && popupHideDelayMs != -1)
            popup->startTimer (popupHideDelayMs);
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
