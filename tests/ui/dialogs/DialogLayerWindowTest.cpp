// The dialog layer without a responder: real JUCE windows, opened without a
// modal loop; an alert without an editor around its owner is a window of its
// own, outside JUCE's modal state. Needs an X display (the suite runs under
// xvfb-run).
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "ui/dialogs/DialogLayer.h"
#include "ui/dialogs/FileChooserWindow.h"

#include <memory>

using ZEK::DialogLayer;

namespace
{
struct DialogWindowOnDesktop : ::testing::Test
{
    void SetUp() override
    {
        ZIRNA_REQUIRE_DISPLAY();
    }

    void TearDown() override
    {
        owner.reset();
        runMessageLoopFor (50);
        EXPECT_EQ (DialogLayer::getNumOpenDialogs(), 0);
        EXPECT_EQ (modal().getNumModalComponents(), 0);
    }

    static juce::ModalComponentManager& modal() { return *juce::ModalComponentManager::getInstance(); }

    static ZEK::AlertRequest newPresetDialog()
    {
        ZEK::AlertRequest dialog;
        dialog.title = "New preset";
        dialog.fields = { ZEK::DialogField::comboBox ("bank_name", "Bank", {}, true, "Bank 1"),
                          ZEK::DialogField::textEditor ("preset_name", "Preset", "New Preset") };
        dialog.buttons = { { "Cancel", 0 }, { "Save", 1, juce::KeyPress (juce::KeyPress::returnKey) } };
        return dialog;
    }

    // The menu the layer opened: the topmost modal component.
    template <typename WindowType>
    static WindowType* openWindow()
    {
        runMessageLoopFor (50);
        return modal().getNumModalComponents() > 0 ? dynamic_cast<WindowType*> (modal().getModalComponent (0)) : nullptr;
    }

    // The alert the layer opened.
    static juce::AlertWindow* openAlert()
    {
        runMessageLoopFor (50);
        return UiTest::newestAlert();
    }

    // A key as the window system hands it to the alert's window.
    static void press (juce::AlertWindow& window, int keyCode)
    {
        ASSERT_NE (window.getPeer(), nullptr);
        window.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
    }

    // Shows newPresetDialog(); its answer goes to result.
    void showNewPresetDialog()
    {
        DialogLayer::showAlert (*owner, newPresetDialog(), [this] (const ZEK::AlertResult& r)
        {
            result = r;
            ++answers;
        });
    }

    std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
    ZEK::AlertResult result;
    int answers = 0;
};
} // namespace

TEST_F (DialogWindowOnDesktop, AlertWindowShowsTheRequestAndClosesWithItsOwnerWithoutAnswer)
{
    showNewPresetDialog();

    auto* window = openAlert();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isShowing());
    EXPECT_EQ (modal().getNumModalComponents(), 0);
    EXPECT_EQ (window->getName(), "New preset");
    EXPECT_EQ (window->getNumButtons(), 2);
    auto* combo = window->getComboBoxComponent ("bank_name");
    ASSERT_NE (combo, nullptr);
    EXPECT_TRUE (combo->isTextEditable());
    EXPECT_EQ (combo->getText(), "Bank 1");
    EXPECT_EQ (window->getTextEditorContents ("preset_name"), "New Preset");

    juce::Component::SafePointer<juce::Component> safeWindow (window);
    owner.reset();
    EXPECT_EQ (safeWindow, nullptr);

    runMessageLoopFor (50);
    EXPECT_EQ (answers, 0);
}

TEST_F (DialogWindowOnDesktop, AlertWindowAnswersWithThePressedButtonAndTheTypedTexts)
{
    showNewPresetDialog();

    auto* window = openAlert();
    ASSERT_NE (window, nullptr);
    window->getComboBoxComponent ("bank_name")->setText ("Pads");
    window->getTextEditor ("preset_name")->setText ("Lead");

    juce::Component::SafePointer<juce::Component> safeWindow (window);
    press (*window, juce::KeyPress::returnKey); // the key of "Save"
    runMessageLoopFor (100);

    EXPECT_EQ (answers, 1);
    EXPECT_EQ (result.button, 1);
    EXPECT_EQ (result.text ("bank_name"), "Pads");
    EXPECT_EQ (result.text ("preset_name"), "Lead");
    EXPECT_EQ (safeWindow, nullptr);
}

TEST_F (DialogWindowOnDesktop, MenuMessageBoxAndFileChooserCloseWithTheirOwner)
{
    juce::PopupMenu menu;
    menu.addItem ("Open manual", [this] { ++answers; });
    menu.addItem (5, "Medium");
    DialogLayer::showMenu (*owner, menu, juce::PopupMenu::Options().withTargetScreenArea ({ 100, 100, 10, 10 }),
                           [this] (int) { ++answers; });
    ASSERT_EQ (openWindow<juce::Component>() != nullptr, true);

    DialogLayer::showMessageBox (*owner, juce::MessageBoxIconType::WarningIcon, "Warning", "Help file does not exist!");
    auto* box = openAlert();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Warning");
    EXPECT_EQ (box->getNumButtons(), 1);

    ZEK::FileChooserRequest chooser;
    chooser.title = "Load preset";
    chooser.startFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    chooser.patterns = "*.vantrel";
    chooser.nativeDialog = false; // the layer's own window: no outside program in a test
    DialogLayer::chooseFiles (*owner, chooser, [this] (const juce::Array<juce::File>&) { ++answers; });
    runMessageLoopFor (50);
    juce::Component::SafePointer<ZEK::FileChooserWindow> chooserWindow (UiTest::newestWindowOf<ZEK::FileChooserWindow>());
    ASSERT_NE (chooserWindow, nullptr);
    EXPECT_TRUE (chooserWindow->isShowing());
    EXPECT_EQ (chooserWindow->getName(), "Load preset");

    EXPECT_EQ (modal().getNumModalComponents(), 1); // the menu: the chooser holds up no other window
    EXPECT_EQ (DialogLayer::getNumOpenDialogs(), 3);

    owner.reset();
    runMessageLoopFor (100);
    EXPECT_EQ (modal().getNumModalComponents(), 0);
    EXPECT_EQ (UiTest::newestAlert(), nullptr);
    EXPECT_EQ (chooserWindow, nullptr);
    EXPECT_EQ (answers, 0);
}

// Return presses the default button (here the last one that answers something
// other than 0, which has the keyboard focus) and Escape answers 0.
TEST_F (DialogWindowOnDesktop, ReturnPressesTheDefaultButtonAndEscapeAnswersZero)
{
    ZEK::AlertRequest question;
    question.title = "Overwrite preset";
    question.message = "Overwrite existing preset?";
    question.buttons = { { "No", 0 }, { "Yes", 1 }, { "Later", 0 } };

    for (const auto& [key, expected] : { std::pair { juce::KeyPress::returnKey, 1 }, { juce::KeyPress::escapeKey, 0 } })
    {
        SCOPED_TRACE (key);
        int pressed = -1;
        DialogLayer::showAlert (*owner, question, [&] (const ZEK::AlertResult& r) { pressed = r.button; });

        auto* window = openAlert();
        ASSERT_NE (window, nullptr);
        auto* focused = dynamic_cast<juce::TextButton*> (juce::Component::getCurrentlyFocusedComponent());
        ASSERT_NE (focused, nullptr);
        EXPECT_EQ (focused->getButtonText(), "Yes");

        press (*window, key);
        runMessageLoopFor (100);
        EXPECT_EQ (pressed, expected);
    }
}

// Return typed into a combo box's text answers as Return in the rest of the
// alert does, with the text typed there.
TEST_F (DialogWindowOnDesktop, ReturnInAComboBoxTextPressesTheDefaultButton)
{
    showNewPresetDialog();

    auto* window = openAlert();
    ASSERT_NE (window, nullptr);
    auto* combo = window->getComboBoxComponent ("bank_name");
    combo->showEditor();
    ASSERT_TRUE (combo->hasKeyboardFocus (true));

    for (const auto c : juce::String ("Pads"))
        window->getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));

    press (*window, juce::KeyPress::returnKey);
    runMessageLoopFor (100);

    EXPECT_EQ (answers, 1);
    EXPECT_EQ (result.button, 1);
    EXPECT_EQ (result.text ("bank_name"), "Pads");
    EXPECT_EQ (result.text ("preset_name"), "New Preset");
}
