// The editor base in a real window: opened, rescaled and closed again, with its
// menus open when it closes.
#include <gtest/gtest.h>

#include "tests/ui/editor/EditorBaseTestSupport.h"
#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "ui/dialogs/DialogLayer.h"

#include <cstdlib>
#include <memory>

// Three times as a host does it: the editor in the host's window, shown,
// ticking and painting, resized through its sizes, then deleted with the main
// menu and the size menu still open. Each close leaves its size in
// "plugin.settings" under the test's own configuration folder; JUCE's
// assertions and leak detector (live in the sanitizer builds) stay silent.
TEST (EditorBaseOnDesktop, OpensRescalesAndClosesThreeTimes)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto settingsFile = ZEKPluginSettings::getDefaultFile();
    ASSERT_TRUE (settingsFile.isAChildOf (juce::File (juce::String (std::getenv ("XDG_CONFIG_HOME")))));
    settingsFile.deleteFile();

    EditorTestProcessor processor;
    const int chosenSizes[] = { 1, 3, 2 };
    const juce::Rectangle<int> sizes[] = { {}, { 420, 604 }, { 480, 691 }, { 540, 777 } };
    int previous = 2;

    for (const int chosen : chosenSizes)
    {
        SCOPED_TRACE (chosen);
        juce::Component hostWindow;
        hostWindow.setSize (700, 900);
        hostWindow.addToDesktop (0);
        hostWindow.setVisible (true);
        // Menus stay open only while the process has the keyboard focus.
        hostWindow.setWantsKeyboardFocus (true);
        hostWindow.grabKeyboardFocus();

        auto editor = std::make_unique<TestEditor> (processor);
        editor->selectGuiSize (editor->settings.getGuiSize());
        EXPECT_EQ (editor->getLocalBounds(), sizes[previous]);

        hostWindow.addAndMakeVisible (*editor);
        EXPECT_TRUE (processor.editorVisible.load());
        runMessageLoopFor (80);   // ticks and paints

        editor->selectGuiSize (chosen);
        EXPECT_EQ (editor->getLocalBounds(), sizes[chosen]);
        editor->mainContainer.viewHeight = 980;
        editor->setScale (editor->uiScale, true);
        EXPECT_EQ (editor->getHeight(), (int) (980.0f * editor->uiScale));
        runMessageLoopFor (80);

        // The main menu, or the size menu (which takes the main menu's place), stays open.
        editor->showMainMenu (juce::PopupMenu::Options().withTargetComponent (&editor->mainContainer));
        runMessageLoopFor (80);
        EXPECT_TRUE (ZEK::DialogLayer::hasOpenDialog (*editor));

        if (chosen != 1)
        {
            editor->sizeBox.showPopup();
            runMessageLoopFor (80);
            EXPECT_TRUE (editor->sizeBox.isPopupActive());
        }

        editor.reset();
        EXPECT_FALSE (processor.editorVisible.load());
        EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
        runMessageLoopFor (80);
        hostWindow.removeFromDesktop();

        ASSERT_TRUE (settingsFile.existsAsFile());
        EXPECT_EQ (ZEKPluginSettings (settingsFile).getGuiSize(), chosen);
        previous = chosen;
    }

    EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 0);
}
