// The about panel: where the manual is, how it is opened, its text rows.
#include <gtest/gtest.h>

#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "framework/PostedMessages.h"
#include "framework/SpecialFolders.h"
#include "support/UiTestSupport.h"
#include "ui/panels/AboutComponent.h"
#include "ui/dialogs/DesktopLauncher.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace
{
// Each test points at a maker folder inside the Program Files folder, which is cleared before and
// after the test. The fixture also records the argument lists of the launches the panel asks for.
struct AboutPanel : ::testing::Test
{
    void SetUp() override
    {
        programFiles = ZEK::SpecialFolders::getProgramFilesFolder();
        ASSERT_TRUE (programFiles.isDirectory());
        makerFolder = programFiles.getChildFile ("Vantrel");
        // The folder is cleared in SetUp as well, so a manual left by an earlier run cannot make
        // the button visible.
        makerFolder.deleteRecursively();
    }

    void TearDown() override
    {
        // Messages the panel posted run here, while the recorder and the folder still exist.
        runPostedMessages();
        makerFolder.deleteRecursively();
    }

    // The mode is set after writing, so callers can make the file executable. The text is only a
    // PDF header.
    static juce::File writeManual (const juce::File& file, mode_t mode = 0644)
    {
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText ("%PDF-1.4"));
        chmod (file.getFullPathName().toRawUTF8(), mode);
        return file;
    }

    juce::File programFiles, makerFolder;
    juce::AboutComponent panel { "Vantrel", "Vantrel Zirna", "1.0.4", "Jan 1 2024 12:00:00" };
    std::vector<juce::StringArray> started;
    // Each recorded launch is reported as successful.
    ZEK::DesktopLauncher::ScopedRunner recorder { [this] (const juce::StringArray& args)
                                                  {
                                                      started.push_back (args);
                                                      return true;
                                                  } };
};
} // namespace

TEST_F (AboutPanel, ManualLocation)
{
    const auto productFolder = makerFolder.getChildFile ("Vantrel Zirna");

    struct Case { const char* a; const char* b; juce::File folder; };
    // The manual sits under maker/a/b only when both parts are given. With either part empty it
    // falls back to maker/product, as in the third and fourth cases.
    const Case cases[] = { { "", "", productFolder },
                           { "Docs", "English", makerFolder.getChildFile ("Docs").getChildFile ("English") },
                           { "Docs", "", productFolder },
                           { "", "English", productFolder } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + "/" + c.b);
        panel.setManualLocation ("Vantrel Zirna", c.a, c.b);
        EXPECT_EQ (panel.manualFile, c.folder.getChildFile ("Vantrel Zirna Manual.pdf"));
        // The button stays hidden while no file exists at that path.
        EXPECT_FALSE (panel.openManualButton.isVisible());
    }

    // Visibility is decided when setManualLocation runs, so the location is set again once the
    // file exists.
    writeManual (productFolder.getChildFile ("Vantrel Zirna Manual.pdf"));
    panel.setManualLocation ("Vantrel Zirna", "", "");
    EXPECT_TRUE (panel.openManualButton.isVisible());
}

TEST_F (AboutPanel, PresentManualOpensThroughTheLauncher)
{
    ScriptedDialogs dialogs;
    const auto manual = writeManual (makerFolder.getChildFile ("Vantrel Zirna/Vantrel Zirna Manual.pdf"));
    panel.setManualLocation ("Vantrel Zirna", "", "");

    panel.buttonClicked (&panel.openManualButton);
    // The launch is checked only after the posted messages have run.
    runPostedMessages();

    ASSERT_EQ (started.size(), 1u);
    // The desktop opener gets the absolute path as its single argument.
    EXPECT_EQ (started[0], (juce::StringArray { "xdg-open", manual.getFullPathName() }));
    EXPECT_TRUE (dialogs.requests.empty());
}

// A missing manual, or something in its place that is not a plain document,
// is never handed to the desktop: the warning says the help file is missing.
TEST_F (AboutPanel, MissingOrUnsafeManualShowsTheWarning)
{
    const auto manualPath = makerFolder.getChildFile ("Vantrel Zirna/Vantrel Zirna Manual.pdf");

    // Variant 0 leaves no file, variant 1 writes an executable file, and variant 2 puts a folder
    // at the path.
    for (int variant = 0; variant < 3; ++variant)
    {
        SCOPED_TRACE (variant);
        manualPath.getParentDirectory().deleteRecursively();

        if (variant == 1)
        {
            writeManual (manualPath, 0755);                 // executable
        }
        else if (variant == 2)
        {
            ASSERT_TRUE (manualPath.createDirectory());      // a folder
        }

        panel.setManualLocation ("Vantrel Zirna", "", "");

        ScriptedDialogs dialogs;
        // The box is left open so the test can see that it is still showing, then it is closed
        // before the next pass.
        dialogs.then (ZEK::DialogAnswer::leaveOpen());
        panel.openManual();

        // The call returns at once, with the box still open.
        ASSERT_EQ (dialogs.requests.size(), 1u);
        const auto& box = dialogs.last();
        EXPECT_EQ (box.kind, ZEK::DialogRequest::Kind::messageBox);
        EXPECT_EQ (box.owner, &panel);
        EXPECT_EQ (box.alert.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (box.alert.title, "Warning");
        EXPECT_EQ (box.alert.message, "Help file does not exist!");
        EXPECT_TRUE (ZEK::DialogLayer::hasOpenDialog (panel));
        ZEK::DialogLayer::closeDialogsOf (panel);
    }

    EXPECT_TRUE (started.empty());
}

// Without a Program Files folder there is no manual at all, rather than a path
// from the root of the file system.
TEST_F (AboutPanel, NoProgramFilesFolderMeansNoManual)
{
    // HOME and XDG_DATA_HOME are saved, then pointed at the root and at a relative path so no
    // Program Files folder can be found. They are restored right after the call, so later tests
    // see the real values.
    const juce::String data (std::getenv ("XDG_DATA_HOME"));
    const juce::String home (std::getenv ("HOME"));
    setenv ("XDG_DATA_HOME", "relative/data", 1);
    setenv ("HOME", "/", 1);
    panel.setManualLocation ("Vantrel Zirna", "", "");
    setenv ("XDG_DATA_HOME", data.toRawUTF8(), 1);
    setenv ("HOME", home.toRawUTF8(), 1);

    EXPECT_EQ (panel.manualFile, juce::File());

    ScriptedDialogs dialogs;
    // The warning is answered with cancel. Only its text and the absence of a launch are checked.
    dialogs.then (ZEK::DialogAnswer::cancel());
    panel.openManual();
    runPostedMessages();
    EXPECT_EQ (dialogs.last().alert.message, "Help file does not exist!");
    EXPECT_TRUE (started.empty());
}

TEST_F (AboutPanel, TextRowsAndLayout)
{
    panel.wrapperType = "VST3";

    EXPECT_EQ (panel.getRowText (1), "Vantrel Zirna");
    EXPECT_EQ (panel.getRowText (2), "Marrowfield");
    EXPECT_EQ (panel.getRowText (3), "1.0.4 (Jan 1 2024 12:00:00)");
    // Row 4 is the wrapper type with a fixed 64-bit suffix. Rows outside 1 to 4 are empty.
    EXPECT_EQ (panel.getRowText (4), "VST3 64-bit");
    EXPECT_EQ (panel.getRowText (0), "");
    EXPECT_EQ (panel.getRowText (5), "");

    panel.setSize (600, 864);
    // Centred: (600 - 60) / 2 = 270. Top: 864 x 0.13 x 5.6 = 628.99, cut to 628.
    EXPECT_EQ (panel.openManualButton.getBounds(), juce::Rectangle<int> (270, (int) (864 * 0.13 * 5.6), 60, 60));
    EXPECT_EQ (panel.openManualButton.getButtonText(), "Open Manual");

    // Dark ground, white text in the first row's band.
    const auto image = UiTest::snapshot (panel);
    // A corner pixel carries the dark fill at alpha 204.
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 204);
    bool white = false;

    // Looks in rows 112 to 197 for any pixel brighter than 0.9.
    for (int x = 0; x < 600 && ! white; ++x)
        for (int y = 112; y < 112 + 86 && ! white; ++y)
            white = image.getPixelAt (x, y).getBrightness() > 0.9f;

    EXPECT_TRUE (white);

    panel.setVisible (true);
    // A press on the panel hides it.
    panel.mouseDown (UiTest::makeMouseEvent (panel, { 10.0f, 10.0f }));
    EXPECT_FALSE (panel.isVisible());
}
