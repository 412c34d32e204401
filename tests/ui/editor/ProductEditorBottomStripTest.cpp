// The expanded bottom strip as it is shown at each size: lighting a lamp changes
// nothing near the captions' text.
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "support/UiTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
using BottomStrip = ProductEditorFixture;

/** The pixels inside area where a and b differ by more than threshold in some channel. */
std::vector<juce::Point<int>> changedPixels (const juce::Image& a, const juce::Image& b,
                                             juce::Rectangle<int> area, int threshold)
{
    std::vector<juce::Point<int>> changed;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);
            const auto differs = [threshold] (juce::uint8 p, juce::uint8 q) { return std::abs ((int) p - (int) q) > threshold; };

            if (differs (ca.getRed(), cb.getRed()) || differs (ca.getGreen(), cb.getGreen())
                || differs (ca.getBlue(), cb.getBlue()))
                changed.push_back ({ x, y });
        }

    return changed;
}

/** A component's bounds in the editor's pixels (strip components are drawn through a transform). */
juce::Rectangle<int> boundsInEditor (VantrelZirnaAudioProcessorEditor& e, juce::Component& c)
{
    return e.getLocalArea (&c, c.getLocalBounds());
}

/** Smallest distance (the larger of the x and y distances) from a pixel of one set to one of the other. */
int closestApproach (const std::vector<juce::Point<int>>& a, const std::vector<juce::Point<int>>& b)
{
    int closest = std::numeric_limits<int>::max();

    for (const auto& p : a)
        for (const auto& q : b)
            closest = std::min (closest, std::max (std::abs (p.x - q.x), std::abs (p.y - q.y)));

    return closest;
}
} // namespace

TEST_F (BottomStrip, LitLampsKeepClearOfTheCaptionsAtEverySize)
{
    auto& e = open();
    e.setExpanded (true);

    // The titles the lamps flank, each with its pair of lamps.
    struct Group { const char* what; juce::Label* title; juce::Button* first; juce::Button* second; };
    const Group groups[] = {
        { "filter: Pre and Post", &e.filterTitle, &e.preButton, &e.postButton },
        { "delay and reverb filters", &e.delayReverbTitle, &e.delayFilterButton, &e.reverbFilterButton },
    };

    for (const int sizeId : { 1, 2, 3 })
    {
        e.selectGuiSize (sizeId);
        runPostedMessages();

        for (const auto& group : groups)
        {
            SCOPED_TRACE (juce::String (group.what) + ", size " + juce::String (sizeId));

            // The title and its lamps, drawn as the editor draws them; areas in the picture's pixels.
            const auto titleArea = boundsInEditor (e, *group.title);
            const auto area = titleArea.getUnion (boundsInEditor (e, *group.first))
                                       .getUnion (boundsInEditor (e, *group.second)).expanded (4);
            const auto shot = [&] { return e.createComponentSnapshot (area); };
            const auto inPicture = [&] (juce::Component& c) { return boundsInEditor (e, c) - area.getPosition(); };

            // The title's ink: with and without its text.
            const auto text = group.title->getText();
            const auto withTitle = shot();
            group.title->setText ({}, juce::dontSendNotification);
            const auto withoutTitle = shot();
            group.title->setText (text, juce::dontSendNotification);
            const auto ink = changedPixels (withTitle, withoutTitle, inPicture (*group.title), 12);
            ASSERT_FALSE (ink.empty());

            // What lighting the lamps changes: one lit and then the other. (The click
            // the editor posts on opening leaves "Delay filter" drawn pressed for a
            // while: both lamps are shown released.)
            const auto light = [&] (juce::Button& on, juce::Button& off)
            {
                on.setToggleState (true, juce::sendNotification);
                off.setToggleState (false, juce::sendNotification);
                for (auto* lamp : { &on, &off })
                    lamp->setState (juce::Button::buttonNormal);
                return shot();
            };
            const auto firstLit = light (*group.first, *group.second);
            const auto secondLit = light (*group.second, *group.first);

            std::vector<juce::Point<int>> lit;
            for (auto* lamp : { group.first, group.second })
            {
                const auto changed = changedPixels (firstLit, secondLit, inPicture (*lamp), 6);
                EXPECT_FALSE (changed.empty()) << lamp->getName() << " looks the same lit and dark";
                lit.insert (lit.end(), changed.begin(), changed.end());
            }

            // Two untouched pixels at least between a lamp's light and the title.
            EXPECT_GE (closestApproach (lit, ink), 3) << "a lit lamp touches or crowds the title";
        }
    }
}
