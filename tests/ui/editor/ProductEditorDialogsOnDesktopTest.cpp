// The product editor's alerts in a real window: drawn inside the editor over a
// dimmed cover, fitting it at every size, answered from the keyboard, leaving no
// trace on the screen when they close and none at all when the editor closes
// first; and two editors at two sizes, each with menus and dialogs of its own size.
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "support/UiTestSupport.h"
#include "support/X11ScreenGrab.h"
#include "ui/dialogs/AlertBoxPainter.h"
#include "ui/dialogs/DesktopLauncher.h"
#include "ui/dialogs/FileChooserWindow.h"

#include <functional>
#include <memory>

namespace
{
using Editor = VantrelZirnaAudioProcessorEditor;
using ZEK::DialogAnswer;

juce::ModalComponentManager& modal()
{
    return *juce::ModalComponentManager::getInstance();
}

/** The alert on top, if one is open. */
juce::AlertWindow* shownAlert()
{
    return UiTest::newestAlert();
}

/** Runs the message loop until answers and the work they post have run, and the
    windows they open have painted. */
void settle()
{
    for (int i = 0; i < 4; ++i)
        runPostedMessages();

    runMessageLoopFor (40);
}

struct ProductDialogsOnDesktop : ProductEditorFixture
{
    void SetUp() override
    {
        ProductEditorFixture::SetUp();
        presets = model().getPresetsFolder();
        presets.deleteRecursively();
        presets.createDirectory();
    }

    void TearDown() override
    {
        window.reset();
        ProductEditorFixture::TearDown();
        EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
        EXPECT_EQ (modal().getNumModalComponents(), 0);
        presets.deleteRecursively();
    }

    juce::PresetManagerModel& model() { return *processor->presetManager; }
    juce::File user (const juce::String& path) const { return presets.getChildFile ("User").getChildFile (path); }

    /** The editor at a size, in a window of its own that has the keyboard focus, and
        the pointer away from it. */
    Editor& openAt (int sizeId)
    {
        auto& e = open();
        e.selectGuiSize (sizeId);
        window = std::make_unique<UiTest::DesktopWindow> (e);
        e.getPeer()->grabFocus();
        juce::Desktop::setMousePosition ({ 1270, 1010 });
        e.aboutPanel.setManualLocation ("No Such Product", {}, {});
        runMessageLoopFor (150);
        return e;
    }

    /** Saves the state as a user preset and makes it the current one. */
    juce::File currentUserPreset (const juce::String& path)
    {
        const auto file = user (path);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (model().savePresetAs (file));
        EXPECT_TRUE (model().loadPreset (file, false));
        return file;
    }

    /** Picks an item of the preset bar's save menu; the alert it leads to opens in its window. */
    void saveMenuThenAlert (const juce::String& item)
    {
        dialogs.then (DialogAnswer::menuPath ({ item })).then (DialogAnswer::showWindow());
        editor->presetBar.buttonClicked (&editor->presetBar.getSaveButton());
        settle();
    }

    void press (int keyCode)
    {
        editor->getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        settle();
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            editor->getPeer()->handleKeyPress (juce::KeyPress ((int) c, {}, c));
    }

    juce::File presets;
    ScriptedDialogs dialogs;
    std::unique_ptr<UiTest::DesktopWindow> window;
    ZEK::DesktopLauncher::ScopedRunner launcher { [] (const juce::StringArray&) { return true; } };
};
} // namespace

// Each alert the editor shows (a question, the input dialog, the longest warning
// and a message box), at each size: a child of a cover that spans the editor,
// wholly inside the editor, its fields, buttons and icon inside the box and its
// text inside the room left for it. Escape closes it and takes the cover away.
TEST_F (ProductDialogsOnDesktop, AlertsLieInsideTheEditorAtEverySize)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = openAt (1);
    currentUserPreset ("Mine/Lead.vantrel");
    const auto childrenBefore = e.getNumChildComponents();

    struct Case
    {
        const char* title;
        std::function<void()> show;
    };

    const Case cases[] = {
        { "OVERWRITE PRESET", [this] { saveMenuThenAlert ("Overwrite current preset"); } },
        { "NEW PRESET", [this] { saveMenuThenAlert ("Save as new preset..."); } },
        { "Save preset", [this]
          {
              // The refused name's warning; the dialog that comes back after it is cancelled.
              dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." }))
                     .then (DialogAnswer::button (1, { { "preset_name", "a/b" } }))
                     .then (DialogAnswer::showWindow())
                     .then (DialogAnswer::cancel());
              editor->presetBar.buttonClicked (&editor->presetBar.getSaveButton());
              settle();
          } },
        { "Warning", [this]
          {
              dialogs.then (DialogAnswer::showWindow());
              editor->aboutPanel.openManual();
              settle();
          } },
    };

    for (const int sizeId : { 1, 2, 3 })
    {
        e.selectGuiSize (sizeId);
        runMessageLoopFor (50);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.title) + " at size " + juce::String (sizeId));
            c.show();

            auto* alert = shownAlert();
            ASSERT_NE (alert, nullptr);
            EXPECT_EQ (alert->getName(), c.title);
            EXPECT_TRUE (alert->isShowing());

            auto* cover = alert->getParentComponent();
            ASSERT_NE (cover, nullptr);
            EXPECT_EQ (cover->getParentComponent(), &e);
            EXPECT_EQ (cover->getBounds(), e.getLocalBounds());

            const auto inEditor = alert->getBounds() + cover->getPosition();
            EXPECT_TRUE (e.getLocalBounds().contains (inEditor)) << inEditor.toString() << " in " << e.getLocalBounds().toString();

            for (auto* child : alert->getChildren())
                EXPECT_TRUE (alert->getLocalBounds().contains (child->getBounds())) << child->getBounds().toString();

            const auto icon = ZEK::AlertBoxPainter::getIconArea (*alert);
            EXPECT_EQ (icon.isEmpty(), alert->getAlertType() == juce::MessageBoxIconType::NoIcon);
            EXPECT_TRUE (icon.isEmpty() || alert->getLocalBounds().reduced (1).contains (icon)) << icon.toString();

            const auto textArea = ZEK::AlertBoxPainter::getTextArea (*alert);
            const auto text = ZEK::AlertBoxPainter::layOutText (alert->getLookAndFeel(), *alert);
            EXPECT_FALSE (textArea.intersects (icon));
            EXPECT_LE (text.getHeight(), (float) textArea.getHeight());
            EXPECT_LE (text.getWidth(), (float) textArea.getWidth());

            press (juce::KeyPress::escapeKey);
            EXPECT_EQ (shownAlert(), nullptr);
            EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
            EXPECT_EQ (e.getNumChildComponents(), childrenBefore);
        }
    }
}

// The keyboard on the real window: the input dialog's name field has the focus,
// typing replaces the suggested name, Return saves and Escape saves nothing; the
// question's default button answers Return (its "NO" answers Escape); a message
// box closes on Return.
TEST_F (ProductDialogsOnDesktop, ReturnPressesTheDefaultButtonAndEscapeCancels)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = openAt (2);
    currentUserPreset ("Mine/Lead.vantrel");

    saveMenuThenAlert ("Save as new preset...");
    auto* alert = shownAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), alert->getTextEditor ("preset_name"));
    type ("Bright");
    press (juce::KeyPress::returnKey);
    const auto bright = user ("Mine/Bright.vantrel");
    EXPECT_TRUE (bright.existsAsFile());
    EXPECT_EQ (model().getCurrentPresetFile(), bright);
    EXPECT_EQ (shownAlert(), nullptr);

    saveMenuThenAlert ("Save as new preset...");
    ASSERT_NE (shownAlert(), nullptr);
    type ("Dull");
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (shownAlert(), nullptr);
    EXPECT_FALSE (user ("Mine/Dull.vantrel").exists());

    // The current preset's file is overwritten only on Return.
    set (paramIds::paramMix, 12.0f);
    const auto saved = bright.loadFileAsString();

    saveMenuThenAlert ("Overwrite current preset");
    ASSERT_NE (shownAlert(), nullptr);
    press (juce::KeyPress::escapeKey);
    EXPECT_EQ (bright.loadFileAsString(), saved);

    saveMenuThenAlert ("Overwrite current preset");
    ASSERT_NE (shownAlert(), nullptr);
    auto* focused = dynamic_cast<juce::TextButton*> (juce::Component::getCurrentlyFocusedComponent());
    ASSERT_NE (focused, nullptr);
    EXPECT_EQ (focused->getButtonText(), "YES");
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (shownAlert(), nullptr);
    EXPECT_NE (bright.loadFileAsString(), saved);

    dialogs.then (DialogAnswer::showWindow());
    e.aboutPanel.openManual();
    settle();
    ASSERT_NE (shownAlert(), nullptr);
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (shownAlert(), nullptr);
}

// The NEW PRESET dialog's keyboard on the real window. What is typed goes where
// the last press put it, also when the window system says that the window has
// the keyboard back only after the press (the bank list or another window had
// it); a press on the dialog's title leaves the keyboard where it was, and so
// does the editor handing it to one of its own parts; Return in the bank box
// saves and opens no list, with or without a bank; the bank's text being typed
// blocks nothing, so that one press moves on to the name.
TEST_F (ProductDialogsOnDesktop, NewPresetTakesTheKeysWhereTheLastPressPutThem)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = openAt (2);
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto focused = [] { return juce::Component::getCurrentlyFocusedComponent(); };
    const auto clickOn = [&] (juce::Component& c, juce::Point<int> at)
    {
        window->clickAt (e.getLocalPoint (&c, at).toFloat());
        settle();
    };
    const auto bankTextOf = [] (juce::AlertWindow& alert) -> juce::Label*
    {
        for (auto* child : alert.getComboBoxComponent ("bank_name")->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    };

    struct Case
    {
        const char* what;
        bool withBank;
        std::function<void (juce::AlertWindow&, juce::Label& bankText)> act;
        const char* saved;
    };

    const Case cases[] = {
        { "a press into the name before the window has the keyboard back", true,
          [&] (juce::AlertWindow& alert, juce::Label& bankText)
          {
              auto& name = *alert.getTextEditor ("preset_name");
              bankText.grabKeyboardFocus();
              peer->handleFocusLoss();                            // the bank list's window takes it
              clickOn (name, name.getLocalBounds().getCentre());
              peer->handleFocusGain();                            // the window system's word, late
              EXPECT_EQ (focused(), &name);
              type ("Qz");
          },
          "Alpha/Qz.vantrel" },
        { "a press on the title, then the editor handing the keyboard to a part of its own", true,
          [&] (juce::AlertWindow& alert, juce::Label& bankText)
          {
              bankText.grabKeyboardFocus();
              clickOn (alert, { alert.getWidth() / 2, 12 });
              EXPECT_EQ (focused(), &bankText);
              e.mainContainer.grabKeyboardFocus();
              settle();
              EXPECT_EQ (focused(), &bankText);
          },
          "Alpha/New Preset.vantrel" },
        { "no bank yet, Return in the bank box", false,
          [&] (juce::AlertWindow&, juce::Label& bankText) { bankText.grabKeyboardFocus(); },
          "Bank 1/New Preset.vantrel" },
        { "the bank typed, then one press into the name", false,
          [&] (juce::AlertWindow& alert, juce::Label&)
          {
              auto& name = *alert.getTextEditor ("preset_name");
              alert.getComboBoxComponent ("bank_name")->showEditor();
              settle();
              EXPECT_EQ (modal().getNumModalComponents(), 0);
              EXPECT_TRUE (name.getHighlightedRegion().isEmpty()) << "the name field still looks active";
              type ("Pads");
              clickOn (name, name.getLocalBounds().getCentre());
              EXPECT_EQ (focused(), &name);
              type ("Lead");
          },
          "Pads/Lead.vantrel" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        presets.deleteRecursively();

        if (c.withBank)
            user ("Alpha").createDirectory();

        saveMenuThenAlert ("Save as new preset...");
        auto* alert = shownAlert();
        ASSERT_NE (alert, nullptr);
        auto* bankText = bankTextOf (*alert);
        ASSERT_NE (bankText, nullptr);

        c.act (*alert, *bankText);
        press (juce::KeyPress::returnKey);

        EXPECT_EQ (modal().getNumModalComponents(), 0) << "a list opened";
        EXPECT_EQ (shownAlert(), nullptr);
        EXPECT_TRUE (user (c.saved).existsAsFile());
        EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, true, "*.vantrel").size(), 1);

        juce::PopupMenu::dismissAllActiveMenus();
        ZEK::DialogLayer::closeDialogsOf (e);
        settle();
    }
}

// What the screen shows of the editor right after a dialog closed is what it
// showed before the dialog opened (the editor idle: no audio, no animation, the
// pointer elsewhere).
TEST_F (ProductDialogsOnDesktop, ClosingADialogLeavesNoTraceOnTheScreen)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = openAt (2);
    const auto area = e.getScreenBounds();
    const auto grab = [&] { return X11ScreenGrab::grab (area.getX(), area.getY(), area.getWidth(), area.getHeight()); };
    // Pixels that differ by more than the rounding of painting in other pieces.
    const auto differing = [] (const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        size_t count = a.size() == b.size() ? 0 : std::max (a.size(), b.size());

        for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
            for (const int shift : { 0, 8, 16 })
                if (std::abs ((int) ((a[i] >> shift) & 0xff) - (int) ((b[i] >> shift) & 0xff)) > 2)
                {
                    ++count;
                    break;
                }

        return count;
    };

    // The screen once the opened editor has painted (slow in a sanitizer build).
    auto before = grab();

    for (int i = 0; i < 60; ++i)
    {
        runMessageLoopFor (50);
        auto again = grab();

        if (again == before)
            break;

        before = std::move (again);
    }

    ASSERT_FALSE (before.empty());
    const auto pictureBefore = UiTest::snapshot (e);

    saveMenuThenAlert ("Save as new preset...");
    ASSERT_NE (shownAlert(), nullptr);
    runMessageLoopFor (100);
    EXPECT_GT (differing (grab(), before), 0u) << "the dialog never reached the screen";

    // The editor paints what the dialog covered as soon as it can (a full repaint
    // takes a while in a sanitizer build); a covered area left as it was stays.
    press (juce::KeyPress::escapeKey);
    ASSERT_EQ (shownAlert(), nullptr);
    const auto closed = juce::Time::getMillisecondCounter();
    auto left = differing (grab(), before);

    while (left > 0 && juce::Time::getMillisecondCounter() - closed < 1000)
    {
        runMessageLoopFor (20);
        left = differing (grab(), before);
    }

    EXPECT_EQ (left, 0u) << "pixels still showing the dialog " << juce::Time::getMillisecondCounter() - closed << " ms after it closed";
    EXPECT_TRUE (UiTest::sameImage (UiTest::snapshot (e), pictureBefore));
}

// The load button's file chooser is a window of its own. Where the desktop offers
// no native one, the dialog layer's window opens over the editor rather than in
// the middle of the screen, and in no modal state: the editor waits under its
// cover (the other editors of the process go on, as the VST3 host test shows),
// and the file typed into the chooser is loaded. Closed by the host with its
// chooser open, the editor takes the chooser along.
TEST_F (ProductDialogsOnDesktop, FileChooserOpensOverTheEditorAndHoldsUpOnlyIt)
{
    ZIRNA_REQUIRE_DISPLAY();

    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the desktop's own file chooser opens where the desktop puts it";

    auto& e = openAt (1);
    const auto picked = presets.getChildFile ("picked.vantrel");
    ASSERT_TRUE (model().savePresetAs (picked));
    auto& load = e.presetBar.getLoadButton();
    const auto onLoad = e.getLocalPoint (&load, load.getLocalBounds().getCentre());

    const auto openChooser = [&]
    {
        dialogs.then (DialogAnswer::showWindow());
        e.presetBar.buttonClicked (&load);
        settle();
        return juce::Component::SafePointer<ZEK::FileChooserWindow> (UiTest::newestWindowOf<ZEK::FileChooserWindow>());
    };

    auto chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    EXPECT_TRUE (chooser->isShowing());
    EXPECT_EQ (chooser->getName(), "Load preset");
    EXPECT_TRUE (chooser->getScreenBounds().contains (e.getScreenBounds().getCentre()))
        << chooser->getScreenBounds().toString() << " over " << e.getScreenBounds().toString();
    EXPECT_EQ (modal().getNumModalComponents(), 0);
    EXPECT_NE (e.getComponentAt (onLoad), &load) << "the editor is not covered";

    // Return in the chooser's name box loads the file named there.
    auto* nameBox = UiTest::findChild<juce::TextEditor> (chooser->getBrowser());
    ASSERT_NE (nameBox, nullptr);
    nameBox->setText (picked.getFileName());
    nameBox->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    settle();
    EXPECT_EQ (chooser, nullptr);
    EXPECT_EQ (model().getCurrentPresetFile(), picked);
    EXPECT_EQ (e.getComponentAt (onLoad), &load) << "the cover stayed";

    chooser = openChooser();
    ASSERT_NE (chooser, nullptr);
    window.reset();
    editor.reset();
    EXPECT_EQ (chooser, nullptr);
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
}

// Closing the editor with dialogs open (the preset bar's input dialog and the
// about panel's message box over it, on one cover) takes the dialogs and their
// cover with it, and no answer ever comes.
TEST_F (ProductDialogsOnDesktop, ClosingTheEditorTakesItsDialogsAlong)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& e = openAt (1);
    saveMenuThenAlert ("Save as new preset...");
    auto* alert = shownAlert();
    ASSERT_NE (alert, nullptr);
    type ("Kept");

    dialogs.then (DialogAnswer::showWindow());
    e.aboutPanel.openManual();
    settle();
    auto* box = shownAlert();
    ASSERT_NE (box, nullptr);
    EXPECT_NE (box, alert);
    EXPECT_EQ (box->getParentComponent(), alert->getParentComponent());

    const juce::Component::SafePointer<juce::Component> safeAlert (alert), safeBox (box), cover (alert->getParentComponent());
    window.reset();
    editor.reset();

    EXPECT_EQ (safeAlert, nullptr);
    EXPECT_EQ (safeBox, nullptr);
    EXPECT_EQ (cover, nullptr);
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
    EXPECT_EQ (modal().getNumModalComponents(), 0);

    runMessageLoopFor (60);
    EXPECT_TRUE (presets.findChildFiles (juce::File::findFiles, true, "Kept.*").isEmpty());
}

// Two instances, a "Small" editor and a "Large" one laid out after it: each
// one's menus (the preset bar's load and save menus, the size and the settings
// menu) and the bank list of its input dialog are drawn at its own size.
TEST_F (ProductDialogsOnDesktop, TwoEditorsAtTwoSizesShowMenusAndDialogsAtTheirOwnSize)
{
    ZIRNA_REQUIRE_DISPLAY();

    auto& small = openAt (1);
    auto otherProcessor = std::make_unique<VantrelZirnaAudioProcessor>(); // large: not on the stack
    auto large = std::make_unique<Editor> (*otherProcessor, otherProcessor->parameters);
    runPostedMessages();
    large->selectGuiSize (3);
    UiTest::DesktopWindow largeWindow (*large);
    large->setTopLeftPosition (small.getRight() + 10, 0);
    large->getPeer()->grabFocus();
    runMessageLoopFor (100);

    for (const auto& instance : { std::pair<Editor*, float> { &small, 0.7f }, { large.get(), 0.9f } })
    {
        auto* e = instance.first;
        const auto scale = instance.second;
        SCOPED_TRACE (scale);
        const auto fontHeight = 20.0f * scale;
        auto& bar = e->presetBar;

        const std::pair<const char*, std::function<void()>> menus[] = {
            { "load", [&] { bar.mouseDown (UiTest::makeMouseEvent (bar.getNameLabel(), { 5.0f, 5.0f },
                                                                   juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1)); } },
            { "save", [&] { bar.buttonClicked (&bar.getSaveButton()); } },
            { "size", [&] { e->toggleSizeMenuAction(); } },
            { "settings", [&] { e->showSettingsMenuAction(); } },
        };

        for (const auto& [name, show] : menus)
        {
            SCOPED_TRACE (name);
            dialogs.then (DialogAnswer::showWindow());
            show();
            runMessageLoopFor (30);

            auto* menuWindow = modal().getNumModalComponents() > 0 ? modal().getModalComponent (0) : nullptr;
            ASSERT_NE (menuWindow, nullptr);
            EXPECT_FLOAT_EQ (menuWindow->getLookAndFeel().getPopupMenuFont().getHeight(), fontHeight);

            int tallestItem = 0;
            for (auto* item : menuWindow->getChildren())
                tallestItem = juce::jmax (tallestItem, item->getHeight());

            EXPECT_EQ (tallestItem, juce::roundToInt (fontHeight * 1.3f));

            juce::PopupMenu::dismissAllActiveMenus();
            runMessageLoopFor (30);
            EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
        }

        dialogs.then (DialogAnswer::menuPath ({ "Save as new preset..." })).then (DialogAnswer::showWindow());
        bar.buttonClicked (&bar.getSaveButton());
        settle();
        auto* alert = shownAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getParentComponent()->getParentComponent(), e);
        auto* banks = alert->getComboBoxComponent ("bank_name");
        ASSERT_NE (banks, nullptr);
        EXPECT_FLOAT_EQ (banks->getLookAndFeel().getPopupMenuFont().getHeight(), fontHeight);

        e->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        settle();
        EXPECT_EQ (shownAlert(), nullptr);
    }
}
