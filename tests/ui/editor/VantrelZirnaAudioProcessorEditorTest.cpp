// The product editor without a window: layout at the three scales, bindings,
// pages and sub-modes, the page it opens on, meters and big-knob strips, the
// power look, the expand strip, the hint line, the size and settings menus, the
// web button, "Pre" and "Post", the settings and the shared look.
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "support/UiTestSupport.h"
#include "ui/editor/BuildStamp.h"
#include "ui/dialogs/DesktopLauncher.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <set>
#include <typeinfo>

namespace juce
{
// Bounds in failure messages as x y width height.
inline void PrintTo (const Rectangle<int>& r, std::ostream* out) { *out << r.toString(); }
} // namespace juce

namespace
{
using Editor = VantrelZirnaAudioProcessorEditor;
using namespace paramIds;

// Shorthand for a rectangle in the tables below, in x, y, width, height order, so each row reads
// like the design's numbers.
juce::Rectangle<int> box (int x, int y, int w, int h) { return { x, y, w, h }; }

// True only when the transform is exactly a scale by s about the origin, with no translation; the
// matrix compares with exact float equality, so s must be the same float the editor uses, such as
// 0.8f rather than a computed 0.8.
bool isScaledBy (const juce::Component& c, float s)
{
    return c.getTransform() == juce::AffineTransform::scale (s);
}

using ProductEditor = ProductEditorFixture;
} // namespace

//==============================================================================
// Scaled bounds round each product to the nearest integer (ties to even);
// transformed ones keep their design bounds under a scale transform.
TEST_F (ProductEditor, BoundsOfEachKindOfControlAtMediumScale)
{
    auto& e = open();
    // With no size stored the editor opens at size 2, whose scale is 0.8.
    ASSERT_FLOAT_EQ (e.uiScale, 0.8f);   // no size stored: "Medium"
    // The design is 600 wide, so 600 x 0.8 gives 480.
    EXPECT_EQ (e.getWidth(), 480);
    // The collapsed design height is 864, where the bottom strip starts; 864 x 0.8 = 691.2, and
    // the editor keeps 691.
    EXPECT_EQ (e.getHeight(), 691);

    // Controls placed by multiplying their design bounds by the scale: each keeps an identity
    // transform and carries the rounded product as its bounds, so column B's section knob at 202,
    // 710, 75 becomes 162, 568, 60 at 0.8.
    struct Scaled { juce::Component* control; juce::Rectangle<int> bounds; };
    const Scaled scaled[] = {
        { e.getKnob (paramWowFlutterFlutterRate), box (162, 568, 60, 60) },   // section knob, column B
        { e.getKnob (paramDelayMix), box (100, 132, 280, 280) },               // big knob
        { e.glowStrip.get(), box (100, 132, 280, 280) },
        { &e.presetBar, box (307, 5, 240, 28) },
        { &e.powerButton, box (8, 6, 16, 18) },                                // natural 20 x 22
        { &e.settingsButton, box (54, 7, 16, 16) },
        { &e.sizeBox, box (30, 0, 120, 22) },
        { &e.inputMeter, box (-34, 102, 160, 320) },
        { &e.outputMeter, box (354, 102, 160, 320) },
        { &e.hintLabel, box (0, 666, 480, 24) },
    };

    // Each scaled control must also have no transform; a transform on top of scaled bounds would
    // shrink it twice.
    for (const auto& c : scaled)
    {
        SCOPED_TRACE (c.bounds.toString());
        ASSERT_NE (c.control, nullptr);
        EXPECT_EQ (c.control->getBounds(), c.bounds);
        EXPECT_TRUE (c.control->getTransform().isIdentity());
    }

    // Controls that keep their design bounds and get the scale as a transform instead, so their
    // bounds here are the design's own numbers, unchanged at any scale.
    struct Transformed { juce::Component* control; juce::Rectangle<int> designBounds; };
    const Transformed transformed[] = {
        { &e.background, box (0, 0, 600, 864) },
        { &e.bottomStripBackground, box (0, 864, 600, 116) },
        { e.getKnob (paramInput), box (40, 491, 35, 35) },                      // strip knob
        { e.getKnob (paramMix), box (467, 904, 35, 35) },
        { e.ringStrip.get(), box (50, 89, 500, 500) },
        { e.haloStrip.get(), box (80, 121, 440, 440) },
        { &e.animation, box (55, 94, 500, 500) },
        { &e.delayTab, box (321, 581, 78, 78) },                                // natural 78 x 78
        { &e.moonButton, box (466, 540, 28, 29) },
        { &e.delayModeSwitch, box (340, 690, 39, 17) },
        { &e.expandButton, box (575, 835, 15, 15) },
        { &e.captionB, box (190, 786, 100, 30) },
        { &e.delayReverbTitle, box (250, 881, 100, 30) },
    };

    for (const auto& c : transformed)
    {
        SCOPED_TRACE (c.designBounds.toString());
        ASSERT_NE (c.control, nullptr);
        EXPECT_EQ (c.control->getBounds(), c.designBounds);
        EXPECT_TRUE (isScaledBy (*c.control, 0.8f));
    }

    // The hint line's font follows the scale (18 x 0.8 = 14.4). The filter title and both menu
    // looks keep fixed heights whatever the size.
    EXPECT_FLOAT_EQ (e.hintLabel.getFont().getHeight(), 18.0f * 0.8f);
    EXPECT_FLOAT_EQ (e.filterTitle.getFont().getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (e.menuLook.popupFontHeight, 16.0f);
    EXPECT_FLOAT_EQ (e.popupLook.popupFontHeight, 20.0f);
}

// Every placed control, at each scale, where its row of the layout table puts
// it: scaled bounds are the row's times the scale, rounded; transformed ones
// keep the row's bounds under a scale transform; a button takes its normal
// image's size and a strip-drawn control its frame's. Labels carry the row's
// text as made, knobs its suffix and parameter; nothing in the view is left
// unplaced.
TEST_F (ProductEditor, EveryControlWhereItsRowOfTheLayoutTablePutsIt)
{
    using Kind = Editor::ControlKind;
    // The editor's layout table: one row per placed control, giving its kind, placing, design
    // position and size, caption text or suffix, and parameter.
    const auto& rows = Editor::controlSpecs();

    // Before the posted page click replaces the column captions.
    editor = std::make_unique<Editor> (*processor, processor->parameters);
    // Built directly rather than through open(), so no posted message has run yet and the captions
    // still hold the table's text.
    auto& e = *editor;

    for (const auto& row : rows)
    {
        // Only the two caption kinds are checked here; once posted messages run, the page click
        // replaces the column captions.
        if (row.kind == Kind::caption || row.kind == Kind::stripCaption)
        {
            EXPECT_EQ (dynamic_cast<juce::Label&> (row.control (e)).getText(), juce::String (row.text));
        }
    }

    // Runs the page click posted at construction before the layout is checked at each size.
    runPostedMessages();

    // Size ids 1, 2 and 3 select the three scales; each pass lays out every row again.
    for (const int sizeId : { 1, 2, 3 })
    {
        e.selectGuiSize (sizeId);
        const auto s = e.uiScale;

        for (const auto& row : rows)
        {
            auto& c = row.control (e);
            SCOPED_TRACE (juce::String (sizeId) + ": row at " + juce::String (row.x) + ", " + juce::String (row.y)
                          + " " + row.text + (row.parameterID != nullptr ? *row.parameterID : juce::String()));
            // Every row's control is a direct child of the scrolling view, and none sits in an
            // intermediate container.
            EXPECT_EQ (c.getParentComponent(), &e.mainContainer.view);

            auto width = row.width;
            auto height = row.height;

            // Button rows store a 0 x 0 size; the real size is taken from the button's normal
            // image, which must not be empty.
            if (row.kind == Kind::button)
            {
                const auto& normal = dynamic_cast<juce::ImageButton&> (c).getNormalImage();
                EXPECT_EQ (width, 0);
                EXPECT_EQ (height, 0);
                width = normal.getWidth();
                height = normal.getHeight();
                EXPECT_GT (width * height, 0);
            }

            // A control drawn from a strip of frames must have the row size equal to one frame's
            // size, or the frames would be stretched.
            if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&c.getLookAndFeel()); look != nullptr && look->frames.frameWidth > 0)
            {
                EXPECT_EQ (width, look->frames.frameWidth);
                EXPECT_EQ (height, look->frames.frameHeight);
            }

            // Scaled rows: each of x, y, width and height is multiplied by the scale in single
            // precision and rounded separately, so the width is not derived from the rounded
            // corners.
            if (row.placing == Editor::Placing::scaled)
            {
                EXPECT_EQ (c.getBounds(), box (juce::roundToInt ((float) row.x * s), juce::roundToInt ((float) row.y * s),
                                               juce::roundToInt ((float) width * s), juce::roundToInt ((float) height * s)));
                EXPECT_TRUE (c.getTransform().isIdentity());
            }
            else
            {
                EXPECT_EQ (c.getBounds(), box (row.x, row.y, width, height));
                EXPECT_TRUE (isScaledBy (c, s));
            }

            // Every knob row names a parameter, getKnob finds this very control by that id, and
            // the row's text is the knob's value suffix.
            if (Editor::isKnob (row.kind))
            {
                ASSERT_NE (row.parameterID, nullptr);
                EXPECT_EQ (e.getKnob (*row.parameterID), &c);
                EXPECT_EQ (dynamic_cast<juce::Slider&> (c).getTextValueSuffix(), juce::String (row.text));
            }

            // Strip captions keep a 13-point font at every scale.
            if (row.kind == Kind::stripCaption)
            {
                EXPECT_FLOAT_EQ (dynamic_cast<juce::Label&> (c).getFont().getHeight(), 13.0f);
            }
        }
    }

    // One row per control, and every child of the view has one, but for the
    // knobs' value-entry fields, which their knobs place.
    std::set<juce::Component*> placed;

    // insert returns false for a control already seen, so two rows pointing at one control fail
    // here, with the second row's position in the message.
    for (const auto& row : rows)
        EXPECT_TRUE (placed.insert (&row.control (e)).second) << row.x << ", " << row.y;

    // Value-entry fields are added only after the duplicate check: they have no rows, since their
    // knobs place them.
    for (const auto& row : rows)
        if (Editor::isKnob (row.kind))
            placed.insert (&dynamic_cast<juce::ZEKSlider&> (row.control (e)).getValueEditor());

    // Any child of the view that is neither in a row nor a knob's value field fails, and the
    // message names its type.
    for (auto* child : e.mainContainer.view.getChildren())
        EXPECT_EQ (placed.count (child), 1u) << typeid (*child).name();
}

// A few rows of the design, typed from it, at each scale: the table agrees
// with the design (each value times the scale in single precision, rounded
// with ties to even, for the scaled ones).
TEST_F (ProductEditor, LayoutTableAgreesWithTheDesignAtEachScale)
{
    // The expected bounds below are typed from the design independently of the layout table, so an
    // edit to the table that drifts from the design fails here.
    auto& e = open();

    // scaled tells whether the design bounds are multiplied by the scale or kept unchanged under a
    // transform.
    struct Spot { juce::Component* control; juce::Rectangle<int> design; bool scaled; };
    const Spot spots[] = {
        { e.getKnob (paramWowFlutterFlutterRate), box (202, 710, 75, 75), true },    // section knob, column B
        { e.getKnob (paramShimmerPitch), box (443, 710, 75, 75), true },             // column D
        { e.getKnob (paramDelayMix), box (125, 165, 350, 350), true },               // big knob
        { e.glowStrip.get(), box (125, 165, 350, 350), true },
        { &e.presetBar, box (384, 6, 300, 35), true },
        { &e.powerButton, box (10, 8, 20, 22), true },                               // natural size
        { &e.webButton, box (90, 9, 37, 20), true },
        { &e.sizeBox, box (38, 0, 150, 28), true },
        { &e.inputMeter, box (-42, 128, 200, 400), true },
        { &e.hintLabel, box (0, 832, 600, 30), true },
        { &e.bottomStripBackground, box (0, 864, 600, 116), false },
        { e.getKnob (paramOutput), box (524, 491, 35, 35), false },
        { e.getKnob (paramReverbLowPassFilterCutoff), box (307, 904, 35, 35), false },
        { e.haloStrip.get(), box (80, 121, 440, 440), false },
        { &e.reverbTab, box (441, 581, 78, 78), false },
        { &e.starsButton, box (346, 540, 28, 29), false },
        { &e.reverbModeSwitch, box (461, 690, 39, 17), false },
        { &e.syncButton, box (372, 786, 28, 29), false },
        { &e.postButton, box (150, 881, 28, 29), false },
        { &e.reverbFilterButton, box (337, 881, 28, 29), false },
        { &e.captionD, box (431, 786, 100, 30), false },
        { &e.filterLpfCaption, box (128, 933, 70, 30), false },
        { &e.mixTitle, box (425, 881, 70, 30), false },
    };

    // Each scale maps to its size id through the ternary; ASSERT_EQ compares floats exactly, so
    // uiScale must be the very literal 0.7f, 0.8f or 0.9f.
    for (const float s : { 0.7f, 0.8f, 0.9f })
    {
        e.selectGuiSize (s == 0.7f ? 1 : s == 0.8f ? 2 : 3);
        ASSERT_EQ (e.uiScale, s);

        for (const auto& spot : spots)
        {
            SCOPED_TRACE (juce::String (s) + " " + spot.design.toString());
            ASSERT_NE (spot.control, nullptr);
            const auto& d = spot.design;

            // Scaled spots go through the same single-precision multiply and roundToInt as the
            // editor, so half-way products show which way ties go.
            if (spot.scaled)
                EXPECT_EQ (spot.control->getBounds(), box (juce::roundToInt ((float) d.getX() * s), juce::roundToInt ((float) d.getY() * s),
                                                           juce::roundToInt ((float) d.getWidth() * s), juce::roundToInt ((float) d.getHeight() * s)));
            else
                EXPECT_EQ (spot.control->getBounds(), d);
        }
    }

    // At "Small" the ties go to even: 0.7 x 75 = 52.5 gives 52, 0.7 x 125 = 87.5 gives 88,
    // 0.7 x 165 = 115.5 gives 116 and 0.7 x 35 = 24.5 gives 24.
    e.selectGuiSize (1);
    // 443 x 0.7 = 310.1 gives 310 and 710 x 0.7 = 497; the 52 comes from the 52.5 tie noted above.
    EXPECT_EQ (e.getKnob (paramShimmerPitch)->getBounds(), box (310, 497, 52, 52));
    // 350 x 0.7 = 245 exactly; 88 and 116 are the two ties that round up to even.
    EXPECT_EQ (e.getKnob (paramDelayMix)->getBounds(), box (88, 116, 245, 245));
    // 384 x 0.7 = 268.8 gives 269, 6 x 0.7 = 4.2 gives 4 and 300 x 0.7 = 210.
    EXPECT_EQ (e.presetBar.getBounds(), box (269, 4, 210, 24));
}

// Bubble offsets are pixels: 20 x 0.7 and 15 x 0.7 truncated; the strip
// knobs keep (0, -10) and Input and Output (0, 0) at every scale.
TEST_F (ProductEditor, BubbleOffsetsFollowTheScaleWhereTheyShould)
{
    auto& e = open();

    // big is the big knob's bubble offset, section a section knob's, and margin the popup margin
    // of the "Pre" and Zirna buttons.
    struct Case { int sizeId; int big; int section; int margin; };

    // At 0.8: 20 x 0.8 = 16 and 15 x 0.8 = 12; at 0.9: 20 x 0.9 = 18 and 15 x 0.9 = 13.5,
    // truncated to 13. The big knob's offset is negative, the section knob's positive.
    for (const auto& c : { Case { 1, -14, 10, 14 }, Case { 2, -16, 12, 16 }, Case { 3, -18, 13, 18 } })
    {
        SCOPED_TRACE (c.sizeId);
        e.selectGuiSize (c.sizeId);

        EXPECT_EQ (e.getKnob (paramReverbMix)->popupOffset, juce::Point<int> (0, c.big));
        EXPECT_EQ (e.getKnob (paramHallReverbSize)->popupOffset, juce::Point<int> (0, c.section));
        // Magnitude is a strip knob: its offset stays (0, -10) at every size.
        EXPECT_EQ (e.getKnob (paramMagnitude)->popupOffset, juce::Point<int> (0, -10));
        EXPECT_EQ (e.getKnob (paramInput)->popupOffset, juce::Point<int> (0, 0));
        EXPECT_EQ (e.preButton.popupMargin, juce::Point<int> (0, c.margin));
        EXPECT_EQ (e.zirnaButton.popupMargin, juce::Point<int> (0, c.margin));
    }

    // The big knob and Mix put their bubbles below, the section knob and Output above.
    EXPECT_EQ (e.getKnob (paramReverbMix)->popupPlacement, (int) juce::BubbleComponent::below);
    EXPECT_EQ (e.getKnob (paramHallReverbSize)->popupPlacement, (int) juce::BubbleComponent::above);
    EXPECT_EQ (e.getKnob (paramMix)->popupPlacement, (int) juce::BubbleComponent::below);
    EXPECT_EQ (e.getKnob (paramOutput)->popupPlacement, (int) juce::BubbleComponent::above);
}

// Widths are 600 times the scale. Heights are the design heights (864 collapsed, 980 expanded)
// times the scale with the fraction dropped: 864 x 0.7 = 604.8 gives 604, 864 x 0.9 = 777.6 gives
// 777, 980 x 0.7 = 686.
TEST_F (ProductEditor, ExpandingAndCollapsingAtEachScale)
{
    auto& e = open();

    struct Case { int sizeId; int width; int collapsed; int expanded; };

    for (const auto& c : { Case { 1, 420, 604, 686 }, Case { 2, 480, 691, 784 }, Case { 3, 540, 777, 882 } })
    {
        SCOPED_TRACE (c.sizeId);
        e.selectGuiSize (c.sizeId);
        ASSERT_EQ (e.getHeight(), c.collapsed);

        // triggerClick posts the click, so posted messages must run before the new size shows.
        e.expandButton.triggerClick();
        runPostedMessages();
        EXPECT_TRUE (e.isExpanded());
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.expanded);
        // Expanding keeps the design height at 980; the view's own height is that times the scale,
        // rounded.
        EXPECT_EQ (e.mainContainer.viewHeight, 980);
        EXPECT_EQ (e.mainContainer.view.getHeight(), juce::roundToInt (980.0f * e.uiScale));

        e.expandButton.triggerClick();
        runPostedMessages();
        EXPECT_FALSE (e.isExpanded());
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.collapsed);
    }

    // The tools' way gives the same.
    e.setExpanded (true);
    EXPECT_EQ (e.getHeight(), 882);
    // A second call with the same value keeps the editor expanded and does not toggle it.
    e.setExpanded (true);
    EXPECT_TRUE (e.isExpanded());
    e.setExpanded (false);
    // Collapsing at Large returns to 864 x 0.9 with the fraction dropped: 777.
    EXPECT_EQ (e.getHeight(), 777);
}

//==============================================================================
TEST_F (ProductEditor, EveryKnobAndButtonIsBoundToItsParameterAndFilterModeToNone)
{
    auto& e = open();

    // One slider attachment per knob and one button attachment per bound button; Filter Mode has
    // neither.
    ASSERT_EQ (e.sliderAttachments.size(), 45u);
    ASSERT_EQ (e.buttonAttachments.size(), 9u);

    std::set<juce::Component*> knobs;

    // Every parameter is tried: the ten listed below are driven by buttons, switches or "Pre" and
    // "Post", so they have no knob; every other one must have exactly one.
    for (const auto* id : paramIds::allParameters)
    {
        SCOPED_TRACE (*id);
        auto* knob = e.getKnob (*id);

        if (*id == paramPower || *id == paramFilterMode || *id == paramDelayMode || *id == paramReverbMode
            || *id == paramTapeDelaySync || *id == paramGranularDelayReverse || *id == paramZirnaBypass
            || *id == paramAlienBypass || *id == paramStarsBypass || *id == paramMoonBypass)
        {
            EXPECT_EQ (knob, nullptr);
            continue;
        }

        ASSERT_NE (knob, nullptr);
        knobs.insert (knob);
        // The knob's bound parameter must be the same id, not merely a parameter with the same
        // range.
        auto* bound = dynamic_cast<juce::RangedAudioParameter*> (knob->getParameter());
        ASSERT_NE (bound, nullptr);
        EXPECT_EQ (bound->paramID, *id);
        EXPECT_EQ (knob->getParentComponent(), &e.mainContainer.view);
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_TRUE (knob->showValuePopup);
        EXPECT_TRUE (knob->resetOnDoubleClick);
        EXPECT_FALSE (knob->textEntryOnDoubleClick);
        EXPECT_EQ (knob->popupParent, &e.mainContainer.view);

        // The knob follows its parameter.
        auto* parameter = processor->parameters.getParameter (*id);
        // The normalised value 0.25 is converted back to the parameter's real range before
        // comparing, and the knob must follow without any posted message running.
        parameter->setValueNotifyingHost (0.25f);
        EXPECT_NEAR (knob->getValue(), bound->convertFrom0to1 (parameter->getValue()), 1.0e-4);
    }

    // 45 distinct knobs for 45 attachments: no knob is shared by two parameters.
    EXPECT_EQ (knobs.size(), 45u);

    // The nine bound buttons follow their parameters both ways.
    const std::pair<juce::Button*, const juce::String*> buttons[] = {
        { &e.powerButton, &paramPower }, { &e.delayModeSwitch, &paramDelayMode },
        { &e.reverbModeSwitch, &paramReverbMode }, { &e.syncButton, &paramTapeDelaySync },
        { &e.reverseButton, &paramGranularDelayReverse }, { &e.zirnaButton, &paramZirnaBypass },
        { &e.alienButton, &paramAlienBypass }, { &e.moonButton, &paramMoonBypass },
        { &e.starsButton, &paramStarsBypass } };

    // Each button is checked both ways: setting the parameter sets the toggle, and a toggle change
    // sent with notification writes the parameter.
    for (const auto& [button, id] : buttons)
    {
        SCOPED_TRACE (*id);
        set (*id, 1.0f);
        EXPECT_TRUE (button->getToggleState());
        set (*id, 0.0f);
        EXPECT_FALSE (button->getToggleState());

        button->setToggleState (true, juce::sendNotification);
        EXPECT_EQ (get (*id), 1.0f);
    }

    // "Pre" and "Post" write Filter Mode themselves; nothing else is bound to it.
    e.preButton.triggerClick();
    runPostedMessages();
    EXPECT_EQ (get (paramFilterMode), 0.0f);
    EXPECT_TRUE (e.preButton.getToggleState());
    EXPECT_FALSE (e.postButton.getToggleState());

    e.postButton.triggerClick();
    runPostedMessages();
    EXPECT_EQ (get (paramFilterMode), 1.0f);
    EXPECT_FALSE (e.preButton.getToggleState());
    EXPECT_TRUE (e.postButton.getToggleState());

    // And the buttons follow a Filter Mode set elsewhere, without writing it again.
    set (paramFilterMode, 0.0f);
    EXPECT_TRUE (e.preButton.getToggleState());
    EXPECT_FALSE (e.postButton.getToggleState());
}

// The host hears the stored Filter Mode once more, and nothing else: no one
// touched a control, so there is no gesture.
TEST_F (ProductEditor, OpeningSendsTheStoredFilterModeThroughItsButton)
{
    // Both stored values are tried, each with a fresh editor.
    for (const auto value : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (value);
        set (paramFilterMode, value);

        // The recorder is made before open(), so it captures everything opening sends; take()
        // returns the entries as "id=value", and exactly one is expected.
        HostRecorder host { *processor };
        auto& e = open();

        EXPECT_EQ (e.preButton.getToggleState(), value == 0.0f);
        EXPECT_EQ (e.postButton.getToggleState(), value == 1.0f);
        EXPECT_EQ (get (paramFilterMode), value);
        EXPECT_EQ (host.take().joinIntoString (", "), paramFilterMode + "=" + juce::String (value));
        // The editor is closed before the next value, so each opening is recorded on its own.
        editor.reset();
    }
}

//==============================================================================
TEST_F (ProductEditor, PagesShowTheirKnobsSwitchesAndCaptionsPerSubMode)
{
    auto& e = open();

    // A page index, the sub-mode parameters to set, the controls that must be shown (by parameter
    // id, or by name for the switches), and the four captions A to D in order.
    struct Case
    {
        int page;
        std::vector<std::pair<const juce::String*, float>> settings;
        std::set<juce::String> shown;
        juce::StringArray captions;
    };

    const Case cases[] = {
        { 0, {}, { paramWowFlutterModulationDepth, paramWowFlutterWowRate, paramWowFlutterFlutterRate,
                   paramWowFlutterModStereo, paramWowFlutterBlend },
          { "WOW RATE", "FLUTTER RATE", "STEREO", "BLEND" } },
        { 1, { { &paramModFXMode, 0.0f } },
          { paramModFXModulationAmount, paramModFXMode, paramModFXChorusFrequency, paramModFXChorusFeedback, paramModFXChorusStereo },
          { "MODE", "FREQUENCY", "FEEDBACK", "STEREO" } },
        { 1, { { &paramModFXMode, 1.0f } },
          { paramModFXModulationAmount, paramModFXMode, paramModFXPhaserFrequency, paramModFXPhaserStereo, paramModFXPhaserMix },
          { "MODE", "FREQUENCY", "STEREO", "MIX" } },
        { 1, { { &paramModFXMode, 2.0f } },
          { paramModFXModulationAmount, paramModFXMode, paramModFXFlangerFrequency, paramModFXFlangerFeedback, paramModFXFlangerStereo },
          { "MODE", "FREQUENCY", "FEEDBACK", "STEREO" } },
        { 2, { { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 0.0f } },
          { paramDelayMix, "delayModeSwitch", paramTapeDelayFeedback, paramTapeDelayDamping, paramTapeDelayTime,
            paramTapeDelayStereoOffset, "sync" },
          { "FEEDBACK", "DAMPING", "TIME", "OFFSET" } },
        { 2, { { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 1.0f } },
          { paramDelayMix, "delayModeSwitch", paramTapeDelayFeedback, paramTapeDelayDamping, paramTapeDelayNote,
            paramTapeDelayStereoOffset, "sync" },
          { "FEEDBACK", "DAMPING", "TIME", "OFFSET" } },
        { 2, { { &paramDelayMode, 1.0f } },
          { paramDelayMix, "delayModeSwitch", paramGranularDelayGrainCount, paramGranularDelayGrainSize,
            paramGranularDelayDetune, paramGranularDelayFeedback, "reverse" },
          { "GRAIN COUNT", "GRAIN SIZE", "DETUNE", "FEEDBACK" } },
        { 3, { { &paramReverbMode, 0.0f } },
          { paramReverbMix, "reverbModeSwitch", paramHallReverbDecay, paramHallReverbSize, paramHallReverbDamping,
            paramHallReverbModDepth },
          { "DECAY", "SIZE", "DAMPING", "MOD DEPTH" } },
        { 3, { { &paramReverbMode, 1.0f } },
          { paramReverbMix, "reverbModeSwitch", paramShimmerDecay, paramShimmerSize, paramShimmerBrightness,
            paramShimmerPitch },
          { "DECAY", "SIZE", "BRIGHTNESS", "PITCH" } },
    };

    // Each case twice: the sub-mode set before the page is chosen, and changed
    // (by the host, on the message thread) while the page is shown.
    for (const bool whileShown : { false, true })
    {
        // The same nine cases run in both passes.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.page) + " " + c.captions.joinIntoString (",") + (whileShown ? " while shown" : ""));

            // In the second pass the page is chosen first, so the settings below change while it
            // is shown.
            if (whileShown)
                e.selectPage (c.page);

            for (const auto& [id, value] : c.settings)
                set (*id, value);

            if (! whileShown)
            {
                // In the first pass another page is chosen and then this one, so the page is
                // selected after the settings; (page + 1) % 4 is always a different page from 0 to
                // 3.
                e.selectPage ((c.page + 1) % 4);
                e.selectPage (c.page);
            }

            EXPECT_EQ (e.getCurrentPage(), c.page);
            // Selecting a page also stores it in the processor's guiLastView, which decides the
            // page at the next opening.
            EXPECT_EQ (processor->guiLastView.load(), c.page);
            EXPECT_EQ (shownSectionControls (e), c.shown);
            EXPECT_EQ (juce::StringArray (e.captionA.getText(), e.captionB.getText(),
                                          e.captionC.getText(), e.captionD.getText()),
                       c.captions);
        }
    }

    // A sub-mode that changes while another page is shown changes nothing visible...
    e.selectPage (3);
    // A snapshot of the reverb page's controls before the other pages' sub-modes change.
    const auto reverbShown = shownSectionControls (e);
    set (paramModFXMode, 2.0f);
    set (paramDelayMode, 1.0f);
    EXPECT_EQ (shownSectionControls (e), reverbShown);

    // ... until its page is shown.
    e.selectPage (1);
    // Showing the modulation page applies the Flanger mode set while the reverb page was shown.
    EXPECT_TRUE (shownSectionControls (e).count (paramModFXFlangerFrequency));
}

TEST_F (ProductEditor, OpensOnThePageLastShown)
{
    struct Case { int lastView; int page; };

    // -1 opens on page 0 and is stored back as 0; 0 to 3 open on their own page.
    for (const auto& c : { Case { -1, 0 }, Case { 0, 0 }, Case { 1, 1 }, Case { 2, 2 }, Case { 3, 3 } })
    {
        SCOPED_TRACE (c.lastView);
        processor->guiLastView = c.lastView;
        auto& e = open();

        EXPECT_EQ (e.getCurrentPage(), c.page);
        EXPECT_EQ (processor->guiLastView.load(), c.page);
        // Each page's big knob is indexed by page number and must be visible.
        EXPECT_TRUE (e.getKnob (*std::array { &paramWowFlutterModulationDepth, &paramModFXModulationAmount,
                                              &paramDelayMix, &paramReverbMix }[(size_t) c.page])->isVisible());
        EXPECT_EQ (e.captionA.getText(), juce::StringArray ({ "WOW RATE", "MODE", "FEEDBACK", "DECAY" })[c.page]);
        editor.reset();
    }

    // Any other value chooses no page: every section control stays visible.
    processor->guiLastView = 7;
    auto& e = open();
    EXPECT_EQ (processor->guiLastView.load(), 7);
    EXPECT_FALSE (e.wowFlutterTab.getToggleState() || e.modFxTab.getToggleState()
                  || e.delayTab.getToggleState() || e.reverbTab.getToggleState());
    EXPECT_EQ (shownSectionControls (e).size(), 35u + 4u);
    EXPECT_EQ (e.captionA.getText(), "Knob A");
}

TEST_F (ProductEditor, FilterSelectorsShowOnePairWithItsCaptions)
{
    auto& e = open();

    // delay true means the delay high- and low-pass knobs and their captions are shown and the
    // reverb pair is hidden, and false the opposite; the two pairs are never shown together.
    const auto delayPairShown = [&e] (bool delay)
    {
        EXPECT_EQ (e.delayHighPassKnob.isVisible(), delay);
        EXPECT_EQ (e.delayLowPassKnob.isVisible(), delay);
        EXPECT_EQ (e.delayHpfCaption.isVisible(), delay);
        EXPECT_EQ (e.delayLpfCaption.isVisible(), delay);
        EXPECT_EQ (e.reverbHighPassKnob.isVisible(), ! delay);
        EXPECT_EQ (e.reverbLowPassKnob.isVisible(), ! delay);
        EXPECT_EQ (e.reverbHpfCaption.isVisible(), ! delay);
        EXPECT_EQ (e.reverbLpfCaption.isVisible(), ! delay);
    };

    // Opening posts a click on the delay filter selector, which open() has already run.
    delayPairShown (true);   // the click posted at opening
    EXPECT_TRUE (e.delayFilterButton.getToggleState());

    e.reverbFilterButton.triggerClick();
    runPostedMessages();
    delayPairShown (false);
    EXPECT_FALSE (e.delayFilterButton.getToggleState());

    e.delayFilterButton.triggerClick();
    runPostedMessages();
    delayPairShown (true);
}

//==============================================================================
TEST_F (ProductEditor, MeterLaw)
{
    // gainToMeterPosition maps a linear gain to 0 to 1 along a decibel scale; its second argument
    // is the floor.
    struct Case { float gain; float position; };
    // 0.1 is -20 dB at 0.62, 0.01 is -40 dB at 0.22, 0.0316228 is -30 dB at 0.42, 0.316228 is -10
    // dB at 0.81 and 0.5 is about -6 dB at 0.8896. Gains above 1 and infinity give 1; zero,
    // negative, NaN, 1e-6 and 1e-7 give 0.
    const Case cases[] = {
        { 1.0f, 1.0f }, { 2.0f, 1.0f }, { 0.5f, 0.8896f }, { 0.1f, 0.62f }, { 0.01f, 0.22f },
        { 0.001f, 0.146667f }, { 0.0f, 0.0f }, { -1.0f, 0.0f }, { 1.0e-6f, 0.0f }, { 1.0e-7f, 0.0f },
        { std::nanf (""), 0.0f }, { std::numeric_limits<float>::infinity(), 1.0f },
        { 0.0316228f, 0.42f }, { 0.316228f, 0.81f }, { 0.562341f, 0.91f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gain);
        // A tolerance of 1e-4 absorbs the rounding in the decibel conversion.
        EXPECT_NEAR (Editor::gainToMeterPosition (c.gain, 0.0f), c.position, 1.0e-4f);
    }

    // The differences between the points are single-precision values.
    EXPECT_EQ (Editor::gainToMeterPosition (0.1f, 0.0f), 0.42f + (-20.0f + 30.0f) * (0.62f - 0.42f) / 10.0f);

    // A floor lifts the silent end and the lowest segment only.
    EXPECT_FLOAT_EQ (Editor::gainToMeterPosition (0.0f, 0.1f), 0.1f);
    // With floor 0.1, -60 dB lies 40/60 of the way up the lowest segment from the floor to the -40
    // dB point: 0.1 + 0.12 x 40 / 60 = 0.18. With floor 0 the same sum gives the 0.146667 in the
    // table above.
    EXPECT_FLOAT_EQ (Editor::gainToMeterPosition (0.001f, 0.1f), (0.22f - 0.1f) * 40.0f / 60.0f + 0.1f);
    // At -20 dB the floor makes no difference: 0.62.
    EXPECT_FLOAT_EQ (Editor::gainToMeterPosition (0.1f, 0.1f), 0.62f);
}

TEST_F (ProductEditor, TicksMoveMetersAndTheBigKnobStripsByMagnitudeAndAmount)
{
    // The editor opens on the delay page with Delay Mix at 80 and Magnitude at 50; Wow depth at 0
    // is used when page 0 is chosen later.
    processor->guiLastView = 2;
    set (paramMagnitude, 50.0f);
    set (paramDelayMix, 80.0f);
    set (paramWowFlutterModulationDepth, 0.0f);
    auto& e = open();

    // updateEditor reads these processor levels as one timer tick would.
    processor->inputLevel = 0.1f;
    processor->outputLevel = 0.0f;
    e.updateEditor();

    // The glow shows the delay page's amount, 80 giving 0.8; the ring and halo follow Magnitude.
    EXPECT_FLOAT_EQ (e.glowStrip->getValue(), 0.8f);
    EXPECT_FLOAT_EQ (e.ringStrip->getValue(), 0.4f);
    EXPECT_FLOAT_EQ (e.haloStrip->getValue(), 0.4f);
    // The meter moves only part of the way towards the target on one tick.
    EXPECT_GT (e.inputMeter.getValue(), 0.4f);   // rising towards 0.62
    EXPECT_EQ (e.outputMeter.getValue(), 0.0f);

    // After 100 ticks the input meter has settled on -20 dB's position.
    for (int i = 0; i < 100; ++i)
        e.updateEditor();

    EXPECT_NEAR (e.inputMeter.getValue(), 0.62f, 1.0e-4f);

    // Moving a big knob moves the glow at once; the next tick brings the page's amount back.
    e.getKnob (paramReverbMix)->setValue (30.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (e.glowStrip->getValue(), 0.3f);
    // The next tick sets the glow back to the shown page's amount, Delay Mix 80.
    e.updateEditor();
    EXPECT_FLOAT_EQ (e.glowStrip->getValue(), 0.8f);

    // Page 0's amount, Wow depth, is 0, so the glow drops as soon as the page changes; the ring
    // and halo drop to 0 at the next tick.
    e.selectPage (0);
    EXPECT_FLOAT_EQ (e.glowStrip->getValue(), 0.0f);
    e.updateEditor();
    EXPECT_FLOAT_EQ (e.ringStrip->getValue(), 0.0f);
    EXPECT_FLOAT_EQ (e.haloStrip->getValue(), 0.0f);

    // A silent meter stops repainting.
    processor->inputLevel = 0.0f;
    for (int i = 0; i < 400; ++i)
        e.updateEditor();
    e.inputMeter.timerCallback();
    e.updateEditor();
    EXPECT_FALSE (e.inputMeter.isDirty());
}

TEST_F (ProductEditor, PowerLookOffAndOn)
{
    // The editor opens on the reverb page with animation on.
    processor->guiLastView = 3;
    auto& e = open();
    e.setAnimationEnabled (true);

    // on is the expected power state; animation is whether the animation should be shown with its
    // timer running. The halo is expected to stay visible either way.
    const auto look = [&e] (bool on, bool animation)
    {
        EXPECT_EQ (e.glowStrip->isVisible(), on);
        EXPECT_EQ (e.ringStrip->isVisible(), on);
        EXPECT_EQ (e.inputMeter.isVisible(), on);
        EXPECT_EQ (e.outputMeter.isVisible(), on);
        EXPECT_EQ (e.animation.isVisible(), animation);
        EXPECT_EQ (e.animation.isTimerRunning(), animation);
        EXPECT_TRUE (e.haloStrip->isVisible());

        // The selected tab lit or unlit; every tab keeps its normal image and size.
        EXPECT_TRUE (e.reverbTab.getDownImage().getPixelData() == e.tabImages[on ? 10 : 11].getPixelData());
        EXPECT_TRUE (e.reverbTab.getNormalImage().getPixelData() == e.tabImages[9].getPixelData());
        EXPECT_TRUE (e.wowFlutterTab.getDownImage().getPixelData() == e.tabImages[on ? 1 : 2].getPixelData());
        EXPECT_EQ (e.reverbTab.getBounds(), box (441, 581, 78, 78));
    };

    look (true, true);

    // Power off hides the animation and stops its timer even though animation is enabled.
    set (paramPower, 0.0f);
    look (false, false);

    // Animation disabled: power on brings back the glow and meters but not the animation.
    e.setAnimationEnabled (false);
    set (paramPower, 1.0f);
    look (true, false);

    e.setAnimationEnabled (true);
    look (true, true);
    // Re-enabling loads the animation's frames.
    EXPECT_GT (e.animationLook->frames.numFrames, 0);

    // The power button is the parameter's.
    e.powerButton.triggerClick();
    runPostedMessages();
    EXPECT_EQ (get (paramPower), 0.0f);
    look (false, false);
}

//==============================================================================
TEST_F (ProductEditor, HintLineFollowsTheMouse)
{
    auto& e = open();
    auto* wowRate = e.getKnob (paramWowFlutterWowRate);

    // The editor listens to the controls' mouse events, so a synthetic enter on the knob reaches
    // it directly.
    e.mouseEnter (UiTest::makeMouseEvent (*wowRate, { 5.0f, 5.0f }));
    EXPECT_EQ (e.hintLabel.getText(), "Sets the slow Wow frequency.");

    // Onto a big knob: leaving empties the line, the big knob has no hint.
    e.mouseExit (UiTest::makeMouseEvent (*wowRate, { 5.0f, 5.0f }));
    e.mouseEnter (UiTest::makeMouseEvent (*e.getKnob (paramWowFlutterModulationDepth), { 5.0f, 5.0f }));
    EXPECT_EQ (e.hintLabel.getText(), "");

    // Entering a hinted control replaces the line; entering a control with no hint, such as the
    // background, leaves the last hint in place, and only leaving a control empties it.
    e.mouseEnter (UiTest::makeMouseEvent (e.postButton, { 5.0f, 5.0f }));
    EXPECT_EQ (e.hintLabel.getText(), "Moves the filter after the effects in the signal chain.");
    e.mouseEnter (UiTest::makeMouseEvent (e.background, { 5.0f, 5.0f }));
    EXPECT_EQ (e.hintLabel.getText(), "Moves the filter after the effects in the signal chain.");

    // The hint map (that each hinted control has the editor as its mouse
    // listener is the desktop test's part, with the real pointer).
    EXPECT_EQ (e.getHint (*e.getKnob (paramTapeDelayNote)), "Sets the delay time in ms or note divisions.");
    EXPECT_EQ (e.getHint (e.reverbTab), "A selection of two reverb modes: Hall and Shimmer.");
    EXPECT_EQ (e.getHint (*e.getKnob (paramMix)), "Controls the Dry/Wet of the entire plugin.");
    EXPECT_EQ (e.getHint (e.expandButton), "");
    EXPECT_EQ (e.getHint (e.powerButton), "");
}

// At 30 the stereo offset shows "Ping Pong" rather than a number; below that its value reads as
// whole milliseconds.
TEST_F (ProductEditor, TapeStereoOffsetReadsPingPongAtItsEnd)
{
    auto& e = open();
    auto* knob = e.getKnob (paramTapeDelayStereoOffset);
    EXPECT_EQ (knob->getTextFromValue (30.0), "Ping Pong");
    EXPECT_EQ (knob->getTextFromValue (12.0), "12 ms");
    // Shimmer Pitch keeps the minus sign for negative semitones.
    EXPECT_EQ (e.getKnob (paramShimmerPitch)->getTextFromValue (-5.0), "-5 st");
}

//==============================================================================
TEST_F (ProductEditor, SettingsMenuEntriesAndTheAnimationSwitchWrittenAtClosing)
{
    // ScriptedDialogs answers menus and boxes from a queue filled by then(), and records each
    // request; last() is the newest.
    ScriptedDialogs dialogs;
    auto& e = open();

    // Choosing "Enable animation" turns animation on; before this click it was off.
    dialogs.then (ZEK::DialogAnswer::menuItem (Editor::enableAnimationItemId));
    e.settingsButton.triggerClick();
    runPostedMessages();

    const auto& shown = dialogs.last();
    EXPECT_EQ (shown.kind, ZEK::DialogRequest::Kind::menu);
    EXPECT_EQ (shown.owner, &e);
    EXPECT_EQ (shown.menuOptions.getTargetComponent(), &e.settingsButton);
    // menuText writes one item per line as text, " #" and id, followed by "ticked" or "disabled"
    // when set; "---" is a separator. The version line is disabled and drawn in its own colour.
    EXPECT_EQ (menuText (shown.menu),
               "Enable animation #1\n"
               "Open manual #2\n"
               "---\n"
               "Undefined 64-bit v1.0.4 #3 disabled\n");
    EXPECT_EQ (shown.menu[3].colour, juce::Colour (0xff808080));
    EXPECT_TRUE (e.isAnimationEnabled());

    dialogs.then (ZEK::DialogAnswer::menuItem (Editor::enableAnimationItemId));
    // The same menu opened through the action shows the item ticked, and choosing it again turns
    // animation off.
    e.showSettingsMenuAction();
    runPostedMessages();
    EXPECT_NE (menuText (dialogs.last().menu).find ("Enable animation #1 ticked"), std::string::npos);
    EXPECT_FALSE (e.isAnimationEnabled());
    // The settings tree changes at once, though the file is not yet written.
    EXPECT_FALSE ((bool) e.settings.tree.getChildWithName ("gui").getProperty ("enable_animation"));

    // Twice more on: the setting reaches the file when the editor closes.
    e.setAnimationEnabled (true);
    // The file on disk does not hold the new value while the editor is open.
    EXPECT_FALSE (settingsFile().loadFileAsString().contains ("enable_animation=\"1\""));
    // Closing the editor writes the settings file.
    editor.reset();

    ZEKPluginSettings reread { settingsFile() };
    EXPECT_TRUE ((bool) reread.tree.getChildWithName ("gui").getProperty ("enable_animation"));
    // The size written is Medium, since none was stored before.
    EXPECT_EQ (reread.getGuiSize(), 2);
}

TEST_F (ProductEditor, OpenManualWithoutAManualWarns)
{
    // The launcher is replaced by a recorder, so nothing is started on the desktop.
    ScriptedDialogs dialogs;
    std::vector<juce::StringArray> started;
    ZEK::DesktopLauncher::ScopedRunner launcher { [&] (const juce::StringArray& a) { started.push_back (a); return true; } };

    auto& e = open();
    // The first answer picks "Open manual"; the second dismisses the warning it brings.
    dialogs.then (ZEK::DialogAnswer::menuItem (Editor::openManualItemId)).then (ZEK::DialogAnswer::cancel());
    e.showSettingsMenuAction();
    runPostedMessages();

    // Two requests: the menu, then the message box; the launcher is never called when the manual
    // file is missing.
    ASSERT_EQ (dialogs.requests.size(), 2u);
    EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::messageBox);
    EXPECT_EQ (dialogs.last().alert.message, "Help file does not exist!");
    EXPECT_TRUE (started.empty());
}

// Where the desktop has no program to open them with (no xdg-open), "Open manual"
// and the web button say that the manual or the web page could not be opened.
TEST_F (ProductEditor, OpenManualAndTheWebButtonSaySoWhenNothingCanOpenThem)
{
    ScriptedDialogs dialogs;
    // The runner reports failure for any command, as on a desktop with nothing to open the file or
    // page.
    ZEK::DesktopLauncher::ScopedRunner noOpener { [] (const juce::StringArray&) { return false; } };

    auto& e = open();
    // A file is written where the manual is looked for, so the missing-file warning is skipped and
    // the launcher is reached.
    const auto manual = e.aboutPanel.manualFile;
    ASSERT_TRUE (manual.getParentDirectory().createDirectory());
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4"));

    // Each case pairs the expected warning text with the action that should bring it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        { "The manual could not be opened.", [&]
          {
              dialogs.then (ZEK::DialogAnswer::menuItem (Editor::openManualItemId)).then (ZEK::DialogAnswer::cancel());
              e.showSettingsMenuAction();
          } },
        { "The web page could not be opened. Its address is https://www.vantrel.example/", [&]
          {
              dialogs.then (ZEK::DialogAnswer::cancel());
              e.webButton.triggerClick();
          } },
    };

    for (const auto& [message, act] : cases)
    {
        SCOPED_TRACE (message);
        // Requests are cleared so last() and the empty check refer to this action only.
        dialogs.requests.clear();
        act();
        runPostedMessages();

        ASSERT_FALSE (dialogs.requests.empty());
        EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::messageBox);
        EXPECT_EQ (dialogs.last().alert.title, "Warning");
        EXPECT_EQ (dialogs.last().alert.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (dialogs.last().alert.message, message);
    }

    // The manual's folder is removed so later tests find no manual.
    manual.getParentDirectory().deleteRecursively();
}

TEST_F (ProductEditor, SizeMenuListsTheSizesTicksTheCurrentAndSelects)
{
    ScriptedDialogs dialogs;
    auto& e = open();

    // The answer picks item 3, Large.
    dialogs.then (ZEK::DialogAnswer::menuItem (3));
    e.sizeButton.triggerClick();
    runPostedMessages();

    // The size menu is owned by the size box, though the size button opens it.
    EXPECT_EQ (dialogs.last().owner, &e.sizeBox);
    EXPECT_EQ (menuText (dialogs.last().menu), "Small #1\nMedium #2 ticked\nLarge #3\n");
    EXPECT_FLOAT_EQ (e.uiScale, 0.9f);
    // Large: 600 x 0.9 = 540; the size is stored in the settings and selected in the box.
    EXPECT_EQ (e.getWidth(), 540);
    EXPECT_EQ (e.settings.getGuiSize(), 3);
    EXPECT_EQ (e.sizeBox.getSelectedId(), 3);

    // A second press closes the open menu; dismissing it changes nothing.
    dialogs.then (ZEK::DialogAnswer::leaveOpen());
    e.toggleSizeMenuAction();
    runPostedMessages();
    EXPECT_TRUE (e.isSizeMenuOpen());
    EXPECT_NE (menuText (dialogs.last().menu).find ("Large #3 ticked"), std::string::npos);
    e.toggleSizeMenuAction();
    EXPECT_FALSE (e.isSizeMenuOpen());
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
    EXPECT_FLOAT_EQ (e.uiScale, 0.9f);

    // Closing the editor closes a menu left open.
    dialogs.then (ZEK::DialogAnswer::leaveOpen()).then (ZEK::DialogAnswer::leaveOpen());
    e.toggleSizeMenuAction();
    e.showSettingsMenuAction();
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 2);
    editor.reset();
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
}

TEST_F (ProductEditor, WebButtonOpensTheMakersPageThroughTheLauncher)
{
    std::vector<juce::StringArray> started;
    ZEK::DesktopLauncher::ScopedRunner launcher { [&] (const juce::StringArray& a) { started.push_back (a); return true; } };

    auto& e = open();
    e.webButton.triggerClick();
    runPostedMessages();

    // One launch for one click: the launcher receives the opener command and the page's address.
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0], juce::StringArray ({ "xdg-open", "https://www.vantrel.example/" }));
    // The editor's page constant shares the domain suffix the launcher was given.
    EXPECT_TRUE (juce::URL (Editor::webPageUrl).getDomain().endsWith (".example"));
}

//==============================================================================
TEST_F (ProductEditor, SettingsReadAtOpening)
{
    // The stored size and animation flag, with the scale and collapsed height expected at opening.
    struct Case { int storedSize; bool animation; float scale; int height; };

    // 7 is not a known size, so Medium's 0.8 and 691 are used. 864 x 0.7 = 604.8 and 864 x 0.9 =
    // 777.6 drop their fractions as when resizing.
    for (const auto& c : { Case { 1, false, 0.7f, 604 }, Case { 3, true, 0.9f, 777 }, Case { 7, false, 0.8f, 691 } })
    {
        SCOPED_TRACE (c.storedSize);
        // The settings file is written before each opening.
        storeSettings (c.storedSize, c.animation);
        auto& e = open();

        EXPECT_FLOAT_EQ (e.uiScale, c.scale);
        EXPECT_EQ (e.getHeight(), c.height);
        EXPECT_EQ (e.isAnimationEnabled(), c.animation);
        EXPECT_EQ (e.animation.isVisible(), c.animation);
        // The editor opens collapsed whatever was stored.
        EXPECT_FALSE (e.isExpanded());
        editor.reset();
    }

    // An unknown size is written back as "Medium".
    EXPECT_EQ (ZEKPluginSettings (settingsFile()).getGuiSize(), 2);
}

TEST_F (ProductEditor, EditorsShareOneLookAndLeaveNothingBehind)
{
    // The default look before any editor, to check it is restored once both close.
    const auto* before = &juce::LookAndFeel::getDefaultLookAndFeel();
    auto& first = open();
    // A second editor on the same processor.
    auto second = std::make_unique<Editor> (*processor, processor->parameters);
    runPostedMessages();

    auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_NE (dynamic_cast<VantrelZirnaDefaultLookAndFeel*> (shared), nullptr);
    // Both editors hold the same shared look, which is the default while any editor is open.
    EXPECT_EQ (shared, &first.defaultLook.getObject());
    EXPECT_EQ (shared, &second->defaultLook.getObject());
    // The size box's typeface comes from the shared look.
    EXPECT_EQ (first.sizeBox.getLookAndFeel().getTypefaceForFont (juce::Font (12.0f)), first.defaultLook->typeface);

    // Closing one takes nothing from the other.
    editor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    second->selectPage (2);
    second->setExpanded (true);
    second->updateEditor();
    EXPECT_FALSE (UiTest::isBlank (UiTest::snapshot (*second)));

    // Once the last editor closes and posted messages run, the earlier default look is back.
    second.reset();
    runPostedMessages();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), before);
    EXPECT_EQ (dynamic_cast<VantrelZirnaDefaultLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (ProductEditor, AboutPanelKnowsTheProductAndTheBuild)
{
    // The about panel holds the product's name, maker, version and this build's stamp, which holds
    // only lowercase hex digits.
    auto& e = open();
    EXPECT_EQ (e.aboutPanel.productName, "Vantrel Zirna");
    EXPECT_EQ (e.aboutPanel.maker, "Vantrel");
    EXPECT_EQ (e.aboutPanel.version, "1.0.4");
    EXPECT_EQ (e.aboutPanel.buildStamp, BuildStamp::ofThisBuild());
    EXPECT_TRUE (e.aboutPanel.buildStamp.containsOnly ("0123456789abcdef"));
    // The about panel, the top bar and the size box are hidden at opening; the size box is still a
    // child of the view, as the size menu's owner.
    EXPECT_FALSE (e.aboutPanel.isVisible());
    EXPECT_FALSE (e.mainContainer.topBar.isVisible());
    EXPECT_FALSE (e.repaintEveryTick);
    EXPECT_FALSE (e.sizeBox.isVisible());
    EXPECT_EQ (e.sizeBox.getParentComponent(), &e.mainContainer.view);
}

TEST (BuildStamp, MinutesSinceTheEpochInLocalTimeAsHex)
{
    // TZ is process-wide, so its value is saved here and restored at the end.
    const auto* previous = std::getenv ("TZ");
    const std::string saved = previous != nullptr ? previous : "";

    // tzset makes the new TZ take effect for the local-time conversion.
    setenv ("TZ", "UTC", 1);
    tzset();
    // The stamp is the count of whole minutes since the epoch, in local time, written in hex.
    EXPECT_EQ (BuildStamp::fromCompileTime ("Nov 21 2023", "18:10:45"), "1b07b82");
    // 00:01:59 is one whole minute; the seconds are dropped, giving "1".
    EXPECT_EQ (BuildStamp::fromCompileTime ("Jan  1 1970", "00:01:59"), "1");

    // In POSIX TZ syntax "UTC-1" is one hour ahead of UTC, so 19:10:45 local is 18:10:45 UTC and
    // gives the same stamp.
    setenv ("TZ", "UTC-1", 1);   // one hour east of Greenwich
    tzset();
    EXPECT_EQ (BuildStamp::fromCompileTime ("Nov 21 2023", "19:10:45"), "1b07b82");

    // An unknown month, a missing year, a time without colons, empty strings and a month name in a
    // different form each give an empty stamp.
    for (const auto& [date, time] : { std::pair { "Foo 21 2023", "18:10:45" }, std::pair { "Nov 21", "18:10:45" },
                                      std::pair { "Nov 21 2023", "18h10" }, std::pair { "", "" },
                                      std::pair { "anF 21 2023", "18:10:45" } })
        EXPECT_EQ (BuildStamp::fromCompileTime (date, time), "") << date << " " << time;

    // The saved TZ is put back, or removed if there was none, and tzset applied again.
    if (previous != nullptr)
        setenv ("TZ", saved.c_str(), 1);
    else
        unsetenv ("TZ");
    tzset();
}
