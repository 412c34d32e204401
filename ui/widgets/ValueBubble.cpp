/*
 * Runs the hover bubble's life. The constructor scales a desktop bubble to the owner's display and
 * takes the owner's look, and addTo places it. The hover time-out closes it through the owner, and
 * the destructor stamps the close time that hoverMayOpen checks before the next bubble. pointAt
 * stores the text and positions the bubble through BubbleComponent, which sizes the body from
 * getContentSize and fills it with paintContent.
 */
#include "ui/widgets/ValueBubble.h"

#include "ui/widgets/EditorClock.h"

#include <cmath>

namespace ZEK
{
ValueBubble::ValueBubble (juce::Component& o, const juce::Font& f, bool isOnDesktop, double& closeMs)
    : owner (o), lastCloseMs (closeMs), font (f)
{
    // Only a desktop bubble is scaled, because a child component already takes its parent's
    // scaling.
    if (isOnDesktop)
        setTransform (juce::AffineTransform::scale (juce::Component::getApproximateScaleFactorForComponent (&owner)));

    setAlwaysOnTop (true);
    setLookAndFeel (&owner.getLookAndFeel());
}

ValueBubble::~ValueBubble()
{
    // Written through the owner's reference, so the owner must outlive the bubble.
    lastCloseMs = EditorClock::getMillisecondCounterHiRes();
}

void ValueBubble::addTo (juce::Component* parent)
{
    if (parent != nullptr)
        parent->addChildComponent (*this);
    else
        addToDesktop (juce::ComponentPeer::windowIsTemporary
                      | juce::ComponentPeer::windowIgnoresMouseClicks
                      | juce::ComponentPeer::windowIgnoresKeyPresses);
}

bool ValueBubble::hoverMayOpen (double closeMs)
{
    // Example: a bubble closed at 1000 ms and a hover at 1200 ms give 200, not more than 250, so
    // no bubble opens; at 1251 ms one may.
    return EditorClock::getMillisecondCounterHiRes() - closeMs > gapMs;
}

void ValueBubble::startHoverTimeout (int delayMs)
{
    // With -1 no timer starts, and the bubble stays until its owner closes it.
    if (delayMs != -1)
        startTimer (delayMs);
}

void ValueBubble::timerCallback()
{
    stopTimer();
    // The timer is stopped first and nothing follows the call, because the bubble no longer exists
    // once it returns.
    closeThroughOwner();   // deletes this bubble
}

juce::Rectangle<int> ValueBubble::ownerScreenArea() const
{
    // Inverting the bubble's own scale undoes the constructor's scale, so the target lands on the
    // owner in the bubble's coordinates.
    return owner.getScreenBounds().transformedBy (getTransform().inverted());
}

void ValueBubble::pointAt (juce::Rectangle<int> target, const juce::String& newText)
{
    text = newText;
    setPosition (target, distance, arrowLength);
    repaint();
}

void ValueBubble::getContentSize (int& width, int& height)
{
    width = font.getStringWidth (text) + 2 * textMargin;
    // Example: a 14-pixel font gives a body 22 pixels high (14 × 1.6 = 22.4, truncated).
    height = (int) (font.getHeight() * 1.6f);
}

juce::Rectangle<int> ValueBubble::getTextArea() const
{
    // The body lies distance inside the bubble's bounds (see pointAt).
    const auto body = getLocalBounds().reduced (distance);
    const auto width = juce::jmin (body.getWidth(), font.getStringWidth (text) + 2 * textPadding);
    // Both sides are capped by the body, so a long text never paints its opaque area outside the
    // bubble.
    const auto height = juce::jmin (body.getHeight(), (int) std::ceil (font.getHeight()));

    return body.withSizeKeepingCentre (width, height);
}

void ValueBubble::paintContent (juce::Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
    g.drawFittedText (text, juce::Rectangle<int> (width, height), juce::Justification::centred, 1);
}
} // namespace ZEK
