// The product editor in a real window: the pointer over its controls shows
// their hints, a press on a tab shows its page, a press on a switch reaches
// the host as one value in one gesture, and the window paints.
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "support/UiTestSupport.h"

#include <map>
#include <set>
#include <vector>

namespace
{
using ProductEditorOnDesktop = ProductEditorFixture;
} // namespace

TEST_F (ProductEditorOnDesktop, PointerHintsAndTabPresses)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = open();
    UiTest::DesktopWindow window (e);
    runMessageLoopFor (100);

    // Centre of a section knob (column B of the Wow/Flutter page) at scale 0.8.
    window.moveMouseTo ({ 192.0f, 598.0f });
    EXPECT_EQ (e.hintLabel.getText(), "Sets the fast Flutter frequency.");

    // Onto the Reverb tab (design 441..519, 581..659, drawn at 0.8).
    window.moveMouseTo ({ 384.0f, 496.0f });
    EXPECT_EQ (e.hintLabel.getText(), "A selection of two reverb modes: Hall and Shimmer.");

    window.clickAt ({ 384.0f, 496.0f });
    runMessageLoopFor (50);
    EXPECT_EQ (e.getCurrentPage(), 3);
    EXPECT_TRUE (e.reverbTab.getToggleState());
    EXPECT_EQ (e.captionD.getText(), "MOD DEPTH");

    // Over the background: the line empties when the pointer leaves the tab.
    window.moveMouseTo ({ 240.0f, 20.0f });
    EXPECT_EQ (e.hintLabel.getText(), "");

    const auto image = UiTest::snapshot (e);
    EXPECT_FALSE (UiTest::isBlank (image));
    EXPECT_EQ (image.getWidth(), 480);
    EXPECT_EQ (image.getHeight(), 691);
}

//==============================================================================
namespace
{
/** Counts how often each watched control is shown or hidden. */
struct VisibilityCounter : juce::ComponentListener
{
    explicit VisibilityCounter (std::initializer_list<juce::Component*> watched) : components (watched)
    {
        for (auto* c : components)
            c->addComponentListener (this);
    }
    ~VisibilityCounter() override
    {
        for (auto* c : components)
            c->removeComponentListener (this);
    }
    void componentVisibilityChanged (juce::Component& c) override { ++changes[&c]; }

    std::vector<juce::Component*> components;
    std::map<juce::Component*, int> changes;
};

/** The centre of control in the editor, where a press or hover reaches it. */
juce::Point<int> centreOf (juce::Component& editor, juce::Component& control)
{
    return editor.getLocalArea (&control, control.getLocalBounds()).getCentre();
}

bool pointerReaches (juce::Component& editor, juce::Component& control, juce::Point<int> at)
{
    auto* hit = editor.getComponentAt (at);
    return hit == &control || control.isParentOf (hit);
}
} // namespace

// A press on a switch reaches the host as exactly one value in one gesture,
// also for the radio pair "Pre" and "Post" (JUCE runs the click handler of the
// button a click turns off); the filter selectors, the tabs and the page
// switches' pages send nothing, and a selector shows its own pair only.
TEST_F (ProductEditorOnDesktop, EachPressSendsTheHostOneValueInOneGesture)
{
    ZIRNA_REQUIRE_DISPLAY();
    using namespace paramIds;

    set (paramFilterMode, 0.0f);
    auto& e = open();
    e.setExpanded (true);
    UiTest::DesktopWindow window (e);
    runMessageLoopFor (100);

    HostRecorder host { *processor };
    VisibilityCounter pairs { &e.delayHighPassKnob, &e.delayLowPassKnob, &e.delayHpfCaption, &e.delayLpfCaption,
                              &e.reverbHighPassKnob, &e.reverbLowPassKnob, &e.reverbHpfCaption, &e.reverbLpfCaption };

    constexpr float toggles = -1.0f;   // the switch's value turns over

    struct Press
    {
        juce::Button* button;
        const juce::String* parameterID;   // null: nothing for the host
        float value = toggles;
    };

    const Press presses[] = {
        { &e.postButton, &paramFilterMode, 1.0f },
        { &e.preButton, &paramFilterMode, 0.0f },
        { &e.preButton, &paramFilterMode, 0.0f },   // the lit one: its value once more
        { &e.postButton, &paramFilterMode, 1.0f },
        { &e.reverbFilterButton, nullptr },
        { &e.reverbFilterButton, nullptr },
        { &e.delayFilterButton, nullptr },
        { &e.powerButton, &paramPower },
        { &e.powerButton, &paramPower },
        { &e.zirnaButton, &paramZirnaBypass },
        { &e.alienButton, &paramAlienBypass },
        { &e.starsButton, &paramStarsBypass },
        { &e.moonButton, &paramMoonBypass },
        { &e.moonButton, &paramMoonBypass },
        { &e.delayTab, nullptr },
        { &e.syncButton, &paramTapeDelaySync },
        { &e.syncButton, &paramTapeDelaySync },
        { &e.delayModeSwitch, &paramDelayMode },
        { &e.reverseButton, &paramGranularDelayReverse },
        { &e.delayModeSwitch, &paramDelayMode },
        { &e.reverbTab, nullptr },
        { &e.reverbModeSwitch, &paramReverbMode },
        { &e.reverbModeSwitch, &paramReverbMode },
        { &e.modFxTab, nullptr },
        { &e.wowFlutterTab, nullptr },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE ((press.parameterID != nullptr ? *press.parameterID : juce::String ("no parameter"))
                      + " " + juce::String ((juce::pointer_sized_int) (&press - presses)));

        const auto at = centreOf (e, *press.button);
        ASSERT_TRUE (pointerReaches (e, *press.button, at));

        juce::StringArray expected;

        if (press.parameterID != nullptr)
        {
            const auto value = press.value == toggles ? 1.0f - get (*press.parameterID) : press.value;
            expected = { "begin " + *press.parameterID, *press.parameterID + "=" + juce::String (value),
                         "end " + *press.parameterID };
        }

        pairs.changes.clear();
        window.clickAt (at.toFloat());
        runPostedMessages();

        EXPECT_EQ (host.take().joinIntoString (", "), expected.joinIntoString (", "));

        // The lamps follow the parameter; one selector lit, its pair shown,
        // and no control of the pairs shown or hidden twice.
        EXPECT_EQ (e.preButton.getToggleState(), get (paramFilterMode) == 0.0f);
        EXPECT_EQ (e.postButton.getToggleState(), get (paramFilterMode) == 1.0f);
        EXPECT_NE (e.delayFilterButton.getToggleState(), e.reverbFilterButton.getToggleState());
        EXPECT_EQ (e.delayHighPassKnob.isVisible(), e.delayFilterButton.getToggleState());
        EXPECT_EQ (e.reverbLowPassKnob.isVisible(), e.reverbFilterButton.getToggleState());

        for (const auto& [component, count] : pairs.changes)
            EXPECT_LE (count, 1);
    }

    EXPECT_EQ (e.getCurrentPage(), 0);
}

// Every control with a hint, on the page and sub-mode that shows it, under the
// real pointer: the hint line shows its hint, and empties when the pointer
// moves on to the background. A control that lacks the editor as its mouse
// listener shows nothing.
TEST_F (ProductEditorOnDesktop, EveryHintedControlShowsItsHintUnderThePointer)
{
    ZIRNA_REQUIRE_DISPLAY();
    using namespace paramIds;

    auto& e = open();
    e.setExpanded (true);
    UiTest::DesktopWindow window (e);
    runMessageLoopFor (100);

    std::set<juce::Component*> hinted, reached;

    for (auto* c : e.mainContainer.view.getChildren())
        if (e.getHint (*c).isNotEmpty())
            hinted.insert (c);

    ASSERT_EQ (hinted.count (&e.preButton), 1u);
    ASSERT_EQ (hinted.count (e.getKnob (paramShimmerPitch)), 1u);

    const juce::Point<int> background { 240, 20 };
    ASSERT_TRUE (pointerReaches (e, e.background, background));

    const auto hoverEachShown = [&]
    {
        for (auto* c : hinted)
        {
            if (! c->isShowing())
                continue;

            SCOPED_TRACE (e.getHint (*c));
            const auto at = centreOf (e, *c);
            ASSERT_TRUE (pointerReaches (e, *c, at));

            window.moveMouseTo (at.toFloat());
            EXPECT_EQ (e.hintLabel.getText(), e.getHint (*c));

            window.moveMouseTo (background.toFloat());
            EXPECT_EQ (e.hintLabel.getText(), "");
            reached.insert (c);
        }
    };

    struct State
    {
        int page;
        std::vector<std::pair<const juce::String*, float>> settings;
    };

    const State states[] = {
        { 0, {} },
        { 1, { { &paramModFXMode, 0.0f } } },
        { 1, { { &paramModFXMode, 1.0f } } },
        { 1, { { &paramModFXMode, 2.0f } } },
        { 2, { { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 0.0f } } },
        { 2, { { &paramTapeDelaySync, 1.0f } } },
        { 2, { { &paramDelayMode, 1.0f } } },
        { 3, { { &paramReverbMode, 0.0f } } },
        { 3, { { &paramReverbMode, 1.0f } } },
    };

    for (const auto& state : states)
    {
        SCOPED_TRACE (state.page);
        e.selectPage (state.page);

        for (const auto& [id, value] : state.settings)
            set (*id, value);

        hoverEachShown();
    }

    e.reverbFilterButton.triggerClick();
    runPostedMessages();
    hoverEachShown();

    EXPECT_EQ (reached, hinted);
}
