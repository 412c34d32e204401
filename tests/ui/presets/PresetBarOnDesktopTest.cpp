// Renaming the current preset through the name label's own in-place editor, in
// a real window: a double-click opens it (not on a factory preset's name), Return
// renames, Escape keeps the name, and a preset that changes while the name is
// being edited drops the edit.
#include "tests/ui/presets/NameClickTiming.h"
#include "tests/ui/presets/PresetBarTestSupport.h"

using namespace PresetBarTest;

namespace
{
using PresetBarOnDesktop = Fixture;
} // namespace

TEST_F (PresetBarOnDesktop, InPlaceEditorRenamesOnReturnOnly)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    const auto pad = writePreset (user ("Mine/Pad.vantrel"), 6.0f);
    makeBar();
    model().loadPreset (lead, false);
    bar->setBounds (0, 0, 300, 35);
    UiTest::DesktopWindow window (*bar);
    auto& label = bar->getNameLabel();

    const auto edit = [&] (const juce::String& text, int key)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);

        if (key != 0)
            editor->keyPressed (juce::KeyPress (key));

        settle();
    };

    edit ("Bass", juce::KeyPress::escapeKey);
    EXPECT_EQ (label.getText(), "Lead");
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_FALSE (user ("Mine/Bass.vantrel").exists());

    edit ("Bass", juce::KeyPress::returnKey);
    EXPECT_EQ (label.getText(), "Bass");
    EXPECT_FALSE (lead.exists());
    EXPECT_EQ (storedGain (user ("Mine/Bass.vantrel")), 4.0f);
    EXPECT_EQ (model().getCurrentPresetFile(), user ("Mine/Bass.vantrel"));

    // The host puts another preset back while a new name is being typed: the typed
    // name was meant for the preset that has gone, so nothing is renamed.
    edit ("Typed", 0);
    model().setCurrentPresetFile (pad);
    bar->timerCallback();
    settle();

    EXPECT_EQ (label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label.getText(), "Pad");
    EXPECT_TRUE (pad.existsAsFile());
    EXPECT_TRUE (user ("Mine/Bass.vantrel").existsAsFile());
    EXPECT_FALSE (user ("Mine/Typed.vantrel").exists());
}

// The window system's own events: the second press of a double-click reaches the
// name, whose editor opens, and no menu follows; later a single click opens the menu.
TEST_F (PresetBarOnDesktop, DoubleClickOnTheNameEditsItAndASingleClickOpensTheMenu)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    makeBar();
    model().loadPreset (lead, false);
    bar->setBounds (0, 0, 300, 35);
    UiTest::DesktopWindow window (*bar);
    auto& label = bar->getNameLabel();

    NameClickTiming::checkOnDesktop (window, label, label.getBounds().getCentre().toFloat(), clock, dialogs);
    settle();
    EXPECT_EQ (model().getCurrentPresetFile(), user ("Mine/Renamed.vantrel"));
    EXPECT_EQ (storedGain (user ("Mine/Renamed.vantrel")), 4.0f);
    EXPECT_FALSE (lead.exists());
}

// A factory preset keeps its name: a double-click on it opens no editor (and, being
// a double-click, no menu); on a user preset's name it opens one.
TEST_F (PresetBarOnDesktop, DoubleClickOnAFactoryPresetsNameOpensNoEditor)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto radide = writePreset (factory ("FX/Radide.vantrel"), 3.0f, true);
    const auto lead = writePreset (user ("Mine/Lead.vantrel"), 4.0f);
    model().loadPreset (radide, false);
    makeBar();
    bar->setBounds (0, 0, 300, 35);
    UiTest::DesktopWindow window (*bar);
    auto& label = bar->getNameLabel();
    const auto name = label.getBounds().getCentre().toFloat();
    const auto before = treeOf (presets);

    window.clickAt (name);
    window.clickAt (name);
    EXPECT_FALSE (label.isBeingEdited());
    clock.advance (3.0 * juce::MouseEvent::getDoubleClickTimeout());
    runMessageLoopFor (40);
    settle();
    EXPECT_TRUE (dialogs.requests.empty()) << "a double-click opened a menu";
    EXPECT_EQ (treeOf (presets), before);

    // The next preset is a user one: its name opens the editor.
    runMessageLoopFor (juce::MouseEvent::getDoubleClickTimeout() + 50);
    model().loadPreset (lead, false);
    window.clickAt (name);
    window.clickAt (name);
    EXPECT_TRUE (label.isBeingEdited());
    label.hideEditor (true);
}
