// The editor base: sizes and scale, layout, wrapper names, knob set-up, the
// tick, reset hooks, visibility and the calibration and tempo hooks.
#include <gtest/gtest.h>

#include "tests/ui/editor/EditorBaseTestSupport.h"
#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"

#include <limits>
#include <memory>

namespace
{
// Fixture that owns one processor and at most one editor, so each test can build the editor after
// adjusting the processor or with or without the registered default sizes.
struct EditorBase : ::testing::Test
{
    // The editor is reset before posted messages run, so any message it queued, even during its
    // own destruction, is handled while the processor still exists.
    void TearDown() override
    {
        editor.reset();
        runPostedMessages();
    }

    // With registerSizes true, ids 1 to 3 exist. With false, the test registers its own sizes.
    // Calling this again replaces the previous editor.
    TestEditor& makeEditor (bool registerSizes = true)
    {
        editor = std::make_unique<TestEditor> (processor, registerSizes);
        return *editor;
    }

    EditorTestProcessor processor;
    std::unique_ptr<TestEditor> editor;
};

// Builds an event at local point (2, 2) of the given component. Tests pass it straight to the
// editor's own mouse handlers, with no real click.
juce::MouseEvent eventOn (juce::Component& c, juce::ModifierKeys mods, int clicks)
{
    return UiTest::makeMouseEvent (c, { 2.0f, 2.0f }, mods, clicks);
}
} // namespace

// Each product in single precision, truncated: 0.7 x 864 = 604.8 gives 604 and
// 0.7f x 980 lands on 686 exactly.
TEST_F (EditorBase, SizesOfTheThreeScalesAtBothViewHeights)
{
    auto& e = makeEditor();

    struct Case { int id; int viewHeight; int width; int height; };
    const Case cases[] = { { 1, 864, 420, 604 }, { 2, 864, 480, 691 }, { 3, 864, 540, 777 },
                           { 1, 980, 420, 686 }, { 2, 980, 480, 784 }, { 3, 980, 540, 882 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.viewHeight));
        // The view height is written into the container directly. The forced setScale below then
        // lays the editor out again with that height.
        e.mainContainer.viewHeight = c.viewHeight;
        e.selectGuiSize (c.id);
        e.setScale (e.uiScale, true);   // the new view height takes effect

        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        // The chosen size is reflected in three places: the scale, the id stored in the settings
        // and the size box's selection.
        EXPECT_FLOAT_EQ (e.uiScale, e.guiSizes[c.id].scale);
        EXPECT_EQ (e.settings.getGuiSize(), c.id);
        EXPECT_EQ (e.sizeBox.getSelectedId(), c.id);

        // The container fills the editor, rounded; the view and its panel fill the container.
        EXPECT_EQ (e.mainContainer.getBounds(),
                   juce::Rectangle<int> (0, 0, juce::roundToInt (600 * e.uiScale), juce::roundToInt ((float) c.viewHeight * e.uiScale)));
        // The view and the panel are expected to fill their parents exactly, with no margin at any
        // of the six sizes.
        EXPECT_EQ (e.mainContainer.view.getBounds(), e.mainContainer.getLocalBounds());
        EXPECT_EQ (e.panel.getBounds(), e.mainContainer.view.getLocalBounds());
        EXPECT_FLOAT_EQ (e.mainContainer.scale, e.uiScale);
        EXPECT_FLOAT_EQ (e.panel.scale, e.uiScale);
        // The MIDI mappings panel is expected to take the container's bounds, so it covers the
        // whole scaled area.
        EXPECT_EQ (e.midiMappingsPanel.getBounds(), e.mainContainer.getBounds());
        // The popup font scales from 25 at scale 1, for example 17.5 at scale 0.7.
        EXPECT_FLOAT_EQ (e.popupLook.popupFontHeight, 25.0f * e.uiScale);
    }
}

// An equal scale without force leaves a moved and resized editor alone. Forcing restores the
// scaled size but keeps the top-left corner.
TEST_F (EditorBase, TheSameScaleChangesNothingUnlessForced)
{
    auto& e = makeEditor();
    e.setScale (0.8f, false);
    ASSERT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 480, 691));

    e.setBounds (30, 40, 100, 100);
    e.setScale (0.8f, false);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (30, 40, 100, 100));

    e.setScale (0.8f, true);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (30, 40, 480, 691));   // position kept

    // The top and bottom heights count too.
    e.mainContainer.topHeight = 20;
    e.mainContainer.bottomHeight = 96;
    e.mainContainer.bottomWidth = 600;
    // The design height becomes 20 + 864 + 96 = 980, giving 686 at 0.7. The view starts at 20 x
    // 0.7 = 14, and the bottom bar starts at (20 + 864) x 0.7 = 618.8, which rounds to 619.
    e.setScale (0.7f, false);
    EXPECT_EQ (e.getHeight(), (int) (980.0f * 0.7f));
    EXPECT_EQ (e.mainContainer.view.getY(), juce::roundToInt (20.0f * 0.7f));
    EXPECT_EQ (e.mainContainer.bottomBar.getY(), juce::roundToInt (884.0f * 0.7f));
    // The bottom bar gets its position yet stays hidden.
    EXPECT_FALSE (e.mainContainer.bottomBar.isVisible());
}

// In this mode, layout stays in design units of 600 x 864, uiScale reads 1 and the 0.7 moves into
// the container's transform. Only the editor's own outer size is scaled.
TEST_F (EditorBase, ScalingByTransformLaysOutInDesignUnits)
{
    auto& e = makeEditor();
    e.scaleByTransform = true;
    e.setScale (0.7f, false);

    EXPECT_FLOAT_EQ (e.uiScale, 1.0f);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 420, 604));
    EXPECT_EQ (e.mainContainer.getBounds(), juce::Rectangle<int> (0, 0, 600, 864));
    EXPECT_EQ (e.panel.getBounds(), juce::Rectangle<int> (0, 0, 600, 864));
    EXPECT_TRUE (e.mainContainer.getTransform() == juce::AffineTransform::scale (0.7f));
}

TEST_F (EditorBase, GuiSizeRegistryAndTheSizeBox)
{
    auto& e = makeEditor (false);

    e.addGuiSize ({ 4, "", 0.5f });        // kept, not listed
    e.addGuiSize ({ 0, "Zero", 0.6f });    // kept, not listed
    e.addGuiSize ({ 1, "Small", 0.7f });
    e.addGuiSize ({ 1, "Smaller", 0.65f }); // replaces the entry and its name

    // Three entries remain because the second id 1 replaced the first. Id 0 and an empty name each
    // keep their entry out of the size box.
    EXPECT_EQ (e.guiSizes.size(), 3);
    EXPECT_EQ (e.sizeBox.getNumItems(), 1);
    EXPECT_EQ (e.sizeBox.getItemText (0), "Smaller");
    EXPECT_EQ (e.sizeBox.getItemId (0), 1);
    EXPECT_FLOAT_EQ (e.guiSizes[1].scale, 0.65f);

    // A registered id that is not listed still selects its scale and is stored in the settings.
    e.selectGuiSize (4);
    EXPECT_FLOAT_EQ (e.uiScale, 0.5f);
    EXPECT_EQ (e.settings.getGuiSize(), 4);

    // Choosing an item in the size box selects that size.
    e.sizeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (e.uiScale, 0.65f);
    EXPECT_EQ (e.settings.getGuiSize(), 1);
}

// A stored id that is not registered (an old or edited settings file) gives the
// default size 2, never an unlisted scale; the settings then hold 2.
TEST_F (EditorBase, UnknownSizeIdSelectsTheDefaultSize)
{
    auto& e = makeEditor();
    e.settings.setGuiSize (7);

    // As a product restores its size: the size box first, then the size itself.
    e.sizeBox.setSelectedId (e.settings.getGuiSize(), juce::sendNotificationSync);
    e.selectGuiSize (7);

    EXPECT_FLOAT_EQ (e.uiScale, 0.8f);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 480, 691));
    EXPECT_EQ (e.settings.getGuiSize(), 2);
    EXPECT_EQ (e.sizeBox.getSelectedId(), 2);
    EXPECT_FALSE (e.guiSizes.contains (7));

    // A negative id also falls back to size 2's scale.
    e.selectGuiSize (-1);
    EXPECT_FLOAT_EQ (e.uiScale, 0.8f);
}

// With no size 2 registered there is nothing to fall back to. An unknown id then shows scale 1 at
// the full design size, keeps the stored id 3 and registers nothing new.
TEST_F (EditorBase, WithoutADefaultSizeAnUnknownIdShowsScaleOne)
{
    auto& e = makeEditor (false);
    e.addGuiSize ({ 3, "Large", 0.9f });
    e.settings.setGuiSize (3);

    e.selectGuiSize (9);
    EXPECT_FLOAT_EQ (e.uiScale, 1.0f);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 600, 864));
    EXPECT_EQ (e.settings.getGuiSize(), 3);
    EXPECT_EQ (e.guiSizes.size(), 1);
}

TEST_F (EditorBase, ScaledAndTransformedBounds)
{
    auto& e = makeEditor();
    e.selectGuiSize (1);

    juce::Component c;
    e.setScaledBounds (c, 10, 15, 51, 30);   // 7, 10.5, 35.7, 21 at 0.7
    // The y value is written as the same float product the code computes, so the test does not
    // depend on which way 10.5 rounds. The width 35.7 rounds to 36.
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (7, juce::roundToInt (15 * 0.7f), 36, 21));

    // Here the design-unit bounds are kept unchanged, and the size's 0.7 goes into the component's
    // transform instead.
    e.setTransformedBounds (c, 10, 15, 51, 30);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (10, 15, 51, 30));
    EXPECT_TRUE (c.getTransform() == juce::AffineTransform::scale (0.7f));
}

TEST (EditorBaseNames, WrapperTypes)
{
    const char* const names[] = { "Undefined", "VST", "VST3", "Audio Unit", "Audio Unit v3",
                                  "AAX", "Standalone", "Unity", "Unknown", "Unknown" };

    // Ids 0 to 7 have names. Ids 8, 9 and -1 fall outside that range and give "Unknown".
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ (ZEKAudioProcessorEditorBase::wrapperTypeName (type), names[type]) << type;

    EXPECT_EQ (ZEKAudioProcessorEditorBase::wrapperTypeName (-1), "Unknown");
}

// The processor's wrapper type reaches the about panel and the knobs' reset gesture.
TEST (EditorBaseNames, FormatOfTheRunningModule)
{
    struct Case { juce::AudioProcessor::WrapperType type; const char* row; bool resetWithAlt; };
    const Case cases[] = { { juce::AudioProcessor::wrapperType_VST3, "VST3 64-bit", false },
                           { juce::AudioProcessor::wrapperType_AAX, "AAX 64-bit", true },
                           { juce::AudioProcessor::wrapperType_LV2, "Unknown 64-bit", false } };

    for (const auto& c : cases)
    {
        // The type for the next plugin is static state that the processor constructor reads. It is
        // set just before construction and reset right after, so later processors are Undefined
        // again.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.type);
        EditorTestProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        {
            TestEditor e (processor);
            // Row 4 joins the wrapper name with " 64-bit". In these cases, only AAX also switches
            // the knob's reset gesture to Alt.
            EXPECT_EQ (e.aboutPanel.getRowText (4), c.row);

            juce::ZEKSlider knob;
            e.setupSlider (knob, &e.mainContainer.view, nullptr, juce::Slider::RotaryVerticalDrag);
            EXPECT_EQ (knob.resetWithAlt, c.resetWithAlt);
        }

        runPostedMessages();
    }
}

TEST_F (EditorBase, KnobSetUpOffersMidiLearnToTheProcessor)
{
    auto& e = makeEditor();
    // This is set before the knob is set up, since the test expects setupSlider to carry it into
    // the knob's showParameterMenu.
    e.parameterMenuEnabled = true;

    juce::ZEKSlider knob;
    e.setupSlider (knob, &e.mainContainer.view, nullptr, juce::Slider::LinearVertical);

    EXPECT_EQ (knob.getParentComponent(), &e.mainContainer.view);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_TRUE (knob.showParameterMenu);
    EXPECT_TRUE (knob.parameterMenu.showMidiLearnItem);
    EXPECT_FALSE (knob.resetWithAlt);

    juce::ZEKMidiMapping mapping;
    mapping.type = juce::ZEKMidiMapping::typeParameter;
    mapping.data1 = "gain";
    // The learn callback arms learning in the processor with the given mapping. It is cancelled
    // after each check so the next step starts with learning inactive.
    ASSERT_TRUE (knob.parameterMenu.onMidiLearn);
    knob.parameterMenu.onMidiLearn (mapping);
    EXPECT_TRUE (processor.isMidiLearnActive());
    EXPECT_EQ (processor.getLearnMapping().data1, "gain");
    processor.cancelMidiLearn();

    // The same set-up through the callbacks, and the image buttons' one.
    juce::ZEKSlider other;
    // The controlSetup callbacks are expected to give the same set-up as calling setupSlider
    // directly.
    e.controlSetup->sliderSetup (other, &e.mainContainer.view, nullptr, juce::Slider::RotaryVerticalDrag);
    EXPECT_TRUE (other.showParameterMenu);

    juce::ZEKSimpleImageButton button;
    auto image = UiTest::makeImage (20, 10, juce::Colours::grey);
    // The button takes its width of 20 from the image and uses the editor as its help manager.
    e.controlSetup->imageButtonSetup (button, &e.mainContainer.view, image, image, image);
    EXPECT_EQ (button.getParentComponent(), &e.mainContainer.view);
    EXPECT_EQ (button.getWidth(), 20);
    EXPECT_TRUE (button.showParameterMenu);
    EXPECT_TRUE (button.parameterMenu.showMidiLearnItem);
    EXPECT_EQ (button.helpManager, &e);
    button.parameterMenu.onMidiLearn (mapping);
    EXPECT_TRUE (processor.isMidiLearnActive());
    processor.cancelMidiLearn();
}

TEST_F (EditorBase, ControlParameterIndex)
{
    auto& e = makeEditor();
    juce::ZEKSlider bound, unbound;
    bound.setParameter (processor.parameters.getParameter ("mix"));

    // A bound slider gives its parameter's index. An unbound slider, and a component that is not a
    // control at all, give -1.
    EXPECT_EQ (e.getControlParameterIndex (bound), processor.parameters.getParameter ("mix")->getParameterIndex());
    EXPECT_EQ (e.getControlParameterIndex (unbound), -1);
    EXPECT_EQ (e.getControlParameterIndex (e.panel), -1);
}

TEST_F (EditorBase, ResetGesturesReachTheHook)
{
    auto& e = makeEditor();
    juce::Component control;

    e.mouseDown (eventOn (control, juce::ModifierKeys::leftButtonModifier, 1));
    e.mouseUp (eventOn (control, juce::ModifierKeys(), 1));
    // A single left click followed by a plain release is not a reset gesture.
    EXPECT_TRUE (e.resets.empty());

    // A double-click press and a release with the command modifier each count as one reset. Both
    // name the component under the event.
    e.mouseDown (eventOn (control, juce::ModifierKeys::leftButtonModifier, 2));
    e.mouseUp (eventOn (control, juce::ModifierKeys::commandModifier, 1));
    ASSERT_EQ (e.resets.size(), 2u);
    EXPECT_EQ (e.resets[0], &control);
    EXPECT_EQ (e.resets[1], &control);
}

// The editor's visibility is mirrored into the processor's atomic flag. Destroying a visible
// editor clears the flag, so the processor does not report a deleted editor as shown.
TEST_F (EditorBase, VisibilityIsKeptInTheProcessor)
{
    auto& e = makeEditor();
    EXPECT_FALSE (processor.editorVisible.load());

    e.setVisible (true);
    EXPECT_TRUE (processor.editorVisible.load());
    e.setVisible (false);
    EXPECT_FALSE (processor.editorVisible.load());

    e.setVisible (true);
    editor.reset();
    EXPECT_FALSE (processor.editorVisible.load());
}

TEST_F (EditorBase, ConstructionBuildsTheHiddenPanels)
{
    auto& e = makeEditor();

    EXPECT_TRUE (e.isOpaque());
    EXPECT_EQ (e.mainContainer.getParentComponent(), &e);
    EXPECT_TRUE (e.mainContainer.isVisible());

    // Each overlay is a child of the main container rather than of the editor, and each starts
    // hidden.
    for (juce::Component* overlay : { (juce::Component*) &e.aboutPanel, (juce::Component*) &e.midiMappingsPanel,
                                      (juce::Component*) &e.midiLearnOverlay, (juce::Component*) &e.calibrationPanel,
                                      (juce::Component*) &e.helpBubble })
    {
        EXPECT_EQ (overlay->getParentComponent(), &e.mainContainer);
        EXPECT_FALSE (overlay->isVisible());
    }

    EXPECT_EQ (e.presetMenu.getParentComponent(), nullptr);
    EXPECT_EQ (e.tempoBox.getParentComponent(), nullptr);
    EXPECT_EQ (e.tempoBox.getTooltip(), "Host BPM Sync");
    EXPECT_EQ (e.tooltipWindow.getParentComponent(), &e);
    EXPECT_FALSE (e.tooltipWindow.isVisible());
    EXPECT_EQ (e.midiMappingsPanel.grid.getModel(), processor.midiMappingModel.get());
    EXPECT_EQ (e.aboutPanel.getRowText (1), "Vantrel Zirna");
    EXPECT_EQ (e.popupLook.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xdc2a2a2a));
    EXPECT_EQ (&e.sizeBox.getLookAndFeel(), &e.popupLook);
    // The tick timer runs from construction, every 33 ms.
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 33);
}

// The tick: an armed learn shows "Listening..." over the container; the cancel
// button ends the learn in the processor.
TEST_F (EditorBase, TickShowsTheMidiLearnOverlay)
{
    auto& e = makeEditor();
    e.selectGuiSize (1);

    // With learning inactive, the tick leaves the overlay hidden.
    e.updateEditor();
    EXPECT_FALSE (e.midiLearnOverlay.isVisible());

    juce::ZEKMidiMapping mapping;
    mapping.type = juce::ZEKMidiMapping::typeParameter;
    mapping.data1 = "gain";
    processor.startMidiLearn (mapping);

    e.timerCallback();
    EXPECT_TRUE (e.midiLearnOverlay.isVisible());
    // The overlay covers the container's whole local area.
    EXPECT_EQ (e.midiLearnOverlay.getBounds(), e.mainContainer.getLocalBounds());
    EXPECT_EQ (e.midiLearnOverlay.getDisplayText(), "Listening...");

    // The cancel button ends learning in the processor and hides the overlay at once, without
    // waiting for a tick.
    e.midiLearnOverlay.buttonClicked (&e.midiLearnOverlay.cancelButton);
    EXPECT_FALSE (processor.isMidiLearnActive());
    EXPECT_FALSE (e.midiLearnOverlay.isVisible());

    e.updateEditor();
    EXPECT_FALSE (e.midiLearnOverlay.isVisible());
}

TEST_F (EditorBase, CalibrationCancelReachesTheProcessor)
{
    auto& e = makeEditor();
    e.calibrationPanel.setVisible (true);

    // A cancel reaches the processor exactly once, and the panel hides itself.
    e.calibrationPanel.buttonClicked (&e.calibrationPanel.cancelButton);
    EXPECT_EQ (processor.calibrationCancels, 1);
    EXPECT_FALSE (e.calibrationPanel.isVisible());
}

// The tempo box's changes reach the processor as doubles, and only finite ones.
TEST_F (EditorBase, TempoReachesTheProcessor)
{
    auto& e = makeEditor();
    // Construction posts the box's start value. Draining the messages and then clearing the list
    // leaves only this test's values.
    runPostedMessages();   // the box's own start value (120)
    processor.tempos.clear();

    e.tempoBox.slider.setValue (133.0, juce::sendNotificationSync);
    // NaN and infinity passed straight to tempoChanged are dropped, so the single entry is the
    // box's 133.
    e.tempoChanged (std::numeric_limits<float>::quiet_NaN());
    e.tempoChanged (std::numeric_limits<float>::infinity());

    ASSERT_EQ (processor.tempos.size(), 1u);
    EXPECT_EQ (processor.tempos[0], 133.0);
}
