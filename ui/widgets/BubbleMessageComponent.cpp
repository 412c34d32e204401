/*
 * Shows a laid-out text bubble pointed at an area and keeps it opaque for a display time measured
 * on EditorClock. It then lowers the alpha linearly over fadeOutMs and hides the bubble. Each
 * showAt restarts that timing.
 */
#include "ui/widgets/BubbleMessageComponent.h"

#include "ui/widgets/EditorClock.h"

namespace ZEK
{
namespace
{
// Room around the text, as JUCE's bubble message leaves it.
constexpr float paddingX = 20.0f;
constexpr float paddingY = 14.0f;

// Steps of the fade.
constexpr int timerIntervalMs = 30;
} // namespace

BubbleMessageComponent::BubbleMessageComponent (int fadeOutLengthMs) : fadeOutMs (fadeOutLengthMs)
{
    setVisible (false);
}

BubbleMessageComponent::~BubbleMessageComponent() = default;

void BubbleMessageComponent::showAt (juce::Rectangle<int> target, const juce::AttributedString& text, int newDisplayMs)
{
    textLayout.createLayoutWithBalancedLineLengths (text, maxTextWidth);
    targetArea = target;
    setPosition (target);

    // A negative display time counts as zero, so the fade begins on the first tick.
    displayMs = juce::jmax (0, newDisplayMs);
    shownAtMs = EditorClock::getMillisecondCounterHiRes();

    setAlpha (1.0f);
    setVisible (true);
    startTimer (timerIntervalMs);
    repaint();
}

void BubbleMessageComponent::timerCallback()
{
    const auto elapsed = EditorClock::getMillisecondCounterHiRes() - shownAtMs;

    if (elapsed < (double) displayMs)
        return;

    const auto fading = elapsed - (double) displayMs;

    // With displayMs 1000 and fadeOutMs 150, an elapsed time of 1075 ms gives an alpha of 0.5, and
    // from 1150 ms the bubble hides. A fade length of zero hides it at once.
    if (fadeOutMs > 0 && fading < (double) fadeOutMs)
    {
        setAlpha ((float) (1.0 - fading / (double) fadeOutMs));
        return;
    }

    stopTimer();
    setVisible (false);
    setAlpha (1.0f);
}

void BubbleMessageComponent::getContentSize (int& width, int& height)
{
    // The padding is split evenly: paintContent draws the text half of it in from each edge.
    width = (int) (paddingX + textLayout.getWidth());
    height = (int) (paddingY + textLayout.getHeight());
}

void BubbleMessageComponent::paintContent (juce::Graphics& g, int width, int height)
{
    textLayout.draw (g, { paddingX / 2.0f, paddingY / 2.0f, (float) width - paddingX, (float) height - paddingY });
}
} // namespace ZEK
