// The value bubbles over the whole editor, in pictures: where a bubble's text
// is, the editor shows the bubble and nothing of what lies behind it (a level
// meter lit or dark, a mode switch there or not), at the sizes where the bubble
// lies over them.
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "support/UiTestSupport.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using Editor = VantrelZirnaAudioProcessorEditor;
using namespace paramIds;
using ProductEditorBubbles = ProductEditorFixture;

/** The editor drawn as it shows. */
juce::Image pictureOf (Editor& e)
{
    return e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
}

/** The pixels of image in area (which lies inside it), row by row. */
std::vector<juce::Colour> pixelsIn (const juce::Image& image, juce::Rectangle<int> area)
{
    std::vector<juce::Colour> pixels;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            pixels.push_back (image.getPixelAt (x, y));

    return pixels;
}

/** How many pixels of a and b differ. */
int differences (const std::vector<juce::Colour>& a, const std::vector<juce::Colour>& b)
{
    int count = 0;

    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        count += a[i] != b[i] ? 1 : 0;

    return count + (int) std::max (a.size(), b.size()) - (int) std::min (a.size(), b.size());
}
} // namespace

// Each case shows a knob's bubble over something that can change behind it and
// draws the editor twice, with it changed between the pictures. Where the text
// is, both pictures hold exactly the bubble's own pixels, which are opaque.
TEST_F (ProductEditorBubbles, ABubbleHidesWhatLiesBehindItsText)
{
    struct Case
    {
        const char* name;
        int sizeId;
        int page;
        std::vector<std::pair<const juce::String*, float>> values;
        const juce::String* knob;
        std::function<void (Editor&, bool)> changeBehind;   // the state behind for the first and the second picture
    };

    const auto meterLevel = [this] (Editor& e, bool lit)
    {
        processor->inputLevel = lit ? 1.0f : 0.0f;

        for (int tick = 0; tick < 200; ++tick)
            e.updateEditor();
    };

    const Case cases[] = {
        { "Input over its lit meter at Small", 1, 0, {}, &paramInput, meterLevel },
        { "Input over its lit meter at Medium", 2, 0, {}, &paramInput, meterLevel },
        { "TIME with Sync on over the delay mode switch", 2, 2, { { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 1.0f } },
          &paramTapeDelayNote, [] (Editor& e, bool shown) { e.delayModeSwitch.setVisible (shown); } },
        { "PITCH over the reverb mode switch", 3, 3, { { &paramReverbMode, 1.0f } },
          &paramShimmerPitch, [] (Editor& e, bool shown) { e.reverbModeSwitch.setVisible (shown); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto& [id, value] : c.values)
            set (*id, value);

        auto& e = open();
        e.setVisible (true);
        e.selectGuiSize (c.sizeId);
        e.selectPage (c.page);
        runPostedMessages();

        auto* knob = e.getKnob (*c.knob);
        ASSERT_NE (knob, nullptr);
        ASSERT_TRUE (knob->isVisible());

        // The pointer rests on the knob: its bubble opens.
        knob->mouseMove (UiTest::makeMouseEvent (*knob, knob->getLocalBounds().getCentre().toFloat()));
        auto* bubble = knob->getValuePopup();
        ASSERT_NE (bubble, nullptr);
        ASSERT_TRUE (bubble->isVisible());

        const auto textInBubble = bubble->getTextArea();
        ASSERT_FALSE (textInBubble.isEmpty());
        const auto text = e.getLocalArea (bubble, textInBubble);
        ASSERT_TRUE (e.getLocalBounds().contains (text)) << text.toString();

        const auto own = pixelsIn (bubble->createComponentSnapshot (bubble->getLocalBounds(), true, 1.0f), textInBubble);
        EXPECT_TRUE (std::all_of (own.begin(), own.end(), [] (juce::Colour p) { return p.isOpaque(); }))
            << "the bubble is not opaque where its text is";

        const auto picturesBehind = [&]
        {
            c.changeBehind (e, false);
            const auto first = pixelsIn (pictureOf (e), text);
            c.changeBehind (e, true);
            return std::make_pair (first, pixelsIn (pictureOf (e), text));
        };

        // Without the bubble the change shows where its text goes; with it, nothing does.
        bubble->setVisible (false);
        const auto [bareFirst, bareSecond] = picturesBehind();
        ASSERT_GT (differences (bareFirst, bareSecond), 0) << "nothing changes behind the text";

        bubble->setVisible (true);
        const auto [first, second] = picturesBehind();
        EXPECT_EQ (differences (first, second), 0) << "of " << first.size() << " pixels";
        EXPECT_EQ (differences (second, own), 0) << "of " << own.size() << " pixels";

        editor.reset();
        processor = std::make_unique<VantrelZirnaAudioProcessor>();
    }
}
