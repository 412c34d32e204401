// The dialog layer without a responder: real JUCE windows, opened without a
// modal loop. Needs an X display (the suite runs under xvfb-run).
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "ui/dialogs/DialogLayer.h"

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

    // The window the layer opened: the topmost modal component.
    template <typename WindowType>
    static WindowType* openWindow()
    {
        runMessageLoopFor (50);
        return modal().getNumModalComponents() > 0 ? dynamic_cast<WindowType*> (modal().getModalComponent (0)) : nullptr;
    }

    std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
    int answers = 0;
};
} // namespace

TEST_F (DialogWindowOnDesktop, AlertWindowShowsTheRequestAndClosesWithItsOwnerWithoutAnswer)
{
    DialogLayer::showAlert (*owner, newPresetDialog(), [this] (const ZEK::AlertResult&) { ++answers; });

    auto* window = openWindow<juce::AlertWindow>();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isShowing());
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
    ZEK::AlertResult result;
    DialogLayer::showAlert (*owner, newPresetDialog(), [&] (const ZEK::AlertResult& r)
    {
        result = r;
        ++answers;
    });

    auto* window = openWindow<juce::AlertWindow>();
    ASSERT_NE (window, nullptr);
    window->getComboBoxComponent ("bank_name")->setText ("Pads");
    window->getTextEditor ("preset_name")->setText ("Lead");

    juce::Component::SafePointer<juce::Component> safeWindow (window);
    juce::Component& keyTarget = *window;
    EXPECT_TRUE (keyTarget.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); // the key of "Save"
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
    auto* box = openWindow<juce::AlertWindow>();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Warning");
    EXPECT_EQ (box->getNumButtons(), 1);

    ZEK::FileChooserRequest chooser;
    chooser.title = "Load preset";
    chooser.startFolder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    chooser.patterns = "*.vantrel";
    chooser.nativeDialog = false; // JUCE's own dialog: no outside program in a test
    DialogLayer::chooseFiles (*owner, chooser, [this] (const juce::Array<juce::File>&) { ++answers; });
    ASSERT_NE (openWindow<juce::FileChooserDialogBox>(), nullptr);

    EXPECT_EQ (modal().getNumModalComponents(), 3);
    EXPECT_EQ (DialogLayer::getNumOpenDialogs(), 3);

    owner.reset();
    runMessageLoopFor (100);
    EXPECT_EQ (modal().getNumModalComponents(), 0);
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
        int result = -1;
        DialogLayer::showAlert (*owner, question, [&] (const ZEK::AlertResult& r) { result = r.button; });

        auto* window = openWindow<juce::AlertWindow>();
        ASSERT_NE (window, nullptr);
        auto* focused = dynamic_cast<juce::TextButton*> (juce::Component::getCurrentlyFocusedComponent());
        ASSERT_NE (focused, nullptr);
        EXPECT_EQ (focused->getButtonText(), "Yes");

        juce::Component& keyTarget = *window;
        EXPECT_TRUE (keyTarget.keyPressed (juce::KeyPress (key)));
        runMessageLoopFor (100);
        EXPECT_EQ (result, expected);
    }
}
