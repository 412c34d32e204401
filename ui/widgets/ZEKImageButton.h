// The framework's image button: normal, hover and pressed images, an optional
// custom hit box, a text bubble for its off and on states and a help text.
#pragma once

#include "ui/widgets/SettableHintClient.h"
#include "ui/widgets/ValueBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
class ContextualHelpManager;

/**
    An ImageButton that can show a small text bubble while hovered (one text
    for the toggle state off, one for on), hand its help text to a help
    manager on mouse moves, and take clicks in a custom hit box. A new bubble
    is shown only when more than 250 ms passed since the last one closed; a
    bubble closes after popupHideDelayMs without mouse movement. Message thread.
*/
class ZEKImageButton : public ImageButton,
                       public ZEK::SettableHintClient
{
public:
    /** The text bubble: JUCE's slider value popup look, drawn by the button's look. */
    class PopupDisplayComponent : public ZEK::ValueBubble
    {
    public:
        /** A bubble for owner; one on the desktop takes the owner's display scale. */
        PopupDisplayComponent (ZEKImageButton& owner, bool isOnDesktop);

        /** Stores the text and points the bubble at the owner's bounds, inset by
            the owner's popupMargin. */
        void updatePosition (const String& newText);

    private:
        void closeThroughOwner() override;

        ZEKImageButton& button;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
    };

    /** An unnamed button with no images and no bubble. */
    ZEKImageButton();
    ~ZEKImageButton() override;

    /** Sets the three images (each at opacity 1, no overlay, alpha threshold 0),
        resizing the button to the normal image and scaling the images with the
        button, proportions kept; stores the normal image's size. */
    void setButtonImages (const Image& normal, const Image& over, const Image& down);

    /** setButtonImages, then makes the button visible in parent (when given). */
    void setButtonImagesAndAddTo (Component* parent, const Image& normal, const Image& over, const Image& down);

    /** Turns the bubble on with its texts for the off and on states; bubbleParent
        null puts the bubble on the desktop. */
    void setPopupTexts (const String& offText, const String& onText, Component* bubbleParent);

    /** Stores the text as the hint and as the help text. */
    void setHintText (const String& newHint) override;

    /** Shows the bubble if none is shown (no-op otherwise). */
    void showPopupDisplay();
    /** Closes the bubble, if one is shown. */
    void hidePopupDisplay();
    /** The bubble while shown, else null. */
    PopupDisplayComponent* getPopupDisplay() const noexcept { return popup.get(); }

    void mouseMove (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    using ImageButton::clicked;
    void clicked() override;

    int hitBoxLeft = 0;                    // custom hit box edges, in pixels
    int hitBoxTop = 0;
    int hitBoxRightAdjust = 0;
    int hitBoxBottomAdjust = 0;
    int imageWidth = 0;                    // size of the normal image last set
    int imageHeight = 0;
    bool showPopup = false;                // the text bubble is used
    Component* popupParent = nullptr;      // parent of the bubble; null: the desktop
    int popupHideDelayMs = 2000;           // hover time-out of the bubble; -1 keeps it
    double lastPopupCloseMs = 0.0;         // editor clock time of the last bubble close
    Point<int> popupMargin;                // inset of the bubble's target area
    bool customHitBox = false;             // use the hit box instead of the image's alpha
    String popupOffText;                   // bubble text while the toggle state is off
    String popupOnText;                    // and while it is on
    bool helpEnabled = true;               // mouse moves send the help text
    String helpText;                       // text for the help manager
    ContextualHelpManager* helpManager = nullptr;   // receiver of the help text (not owned)

private:
    const String& textForState() const noexcept { return getToggleState() ? popupOnText : popupOffText; }

    std::unique_ptr<PopupDisplayComponent> popup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKImageButton)
};
} // namespace juce
