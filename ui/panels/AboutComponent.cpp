/*
 * Paints the about panel's four text rows over the shared overlay backdrop, works out where the
 * product's manual PDF is installed, and opens it on request. setManualLocation must run before
 * openManual can find anything. Until then manualFile is empty and the "Open Manual" button, which
 * is added hidden, stays hidden. Button clicks come back through buttonClicked, and any click on
 * the panel itself hides it.
 */
#include "ui/panels/AboutComponent.h"

#include "ui/dialogs/DesktopLauncher.h"
#include "ui/dialogs/DialogLayer.h"
#include "framework/SpecialFolders.h"
#include "ui/panels/OverlayPanelLook.h"

namespace juce
{
AboutComponent::AboutComponent (const String& makerName, const String& product, const String& versionText,
                                const String& stamp)
    : maker (makerName), productName (product), version (versionText), buildStamp (stamp)
{
    ZEK::OverlayPanelLook::styleButton (openManualButton);
    openManualButton.addListener (this);
    addChildComponent (openManualButton);
}

AboutComponent::~AboutComponent()
{
    openManualButton.removeListener (this);
}

void AboutComponent::setManualLocation (const String& product, const String& folderA, const String& folderB)
{
    const auto programFiles = ZEK::SpecialFolders::getProgramFilesFolder();

    // No Program Files folder: no manual, rather than a path below the root.
    if (programFiles.getFullPathName().isEmpty())
    {
        manualFile = File();
    }
    else
    {
        auto folder = programFiles.getChildFile (maker);

        // Both sub-folders are needed. With only one given, the product's own folder is used
        // instead, so maker M and product P give Program Files/M/P/P Manual.pdf.
        if (folderA.isNotEmpty() && folderB.isNotEmpty())
            folder = folder.getChildFile (folderA).getChildFile (folderB);
        else
            folder = folder.getChildFile (product);

        manualFile = folder.getChildFile (product + " Manual.pdf");
    }

    // The file is checked only here, so a manual installed or removed later does not change the
    // button until this runs again.
    openManualButton.setVisible (manualFile.existsAsFile());
}

void AboutComponent::openManual()
{
    // Existence and type are checked before launching, so a missing file gets its own message
    // rather than the launch failure's.
    if (! ZEK::DesktopLauncher::isOpenableFile (manualFile))
    {
        ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "Warning", "Help file does not exist!");
        return;
    }

    // No program to open it with (the desktop has no xdg-open).
    if (! ZEK::DesktopLauncher::openFile (manualFile))
        ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "Warning", manualNotOpenedMessage);
}

String AboutComponent::getRowText (int row) const
{
    switch (row)
    {
        case 1: return productName;
        case 2: return "Marrowfield";
        case 3: return version + " (" + buildStamp + ")";
        case 4: return wrapperType + " " + "64-bit";
        default: return {};
    }
}

void AboutComponent::buttonClicked (Button* button)
{
    if (button == &openManualButton)
        openManual();
}

void AboutComponent::mouseDown (const MouseEvent&)
{
    setVisible (false);
}

void AboutComponent::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    ZEK::OverlayPanelLook::paintBackdrop (g, h);

    // Rows sit at 13 % steps of the height and are each 10 % high: with h = 400, row 1 spans y
    // 52..92 and row 4 spans y 208..248.
    for (int row = 1; row <= 4; ++row)
        g.drawText (getRowText (row), Rectangle<int> (0, (int) (h * 0.13 * row), w, (int) (h * 0.1)),
                    Justification::centred, true);
}

void AboutComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    ZEK::OverlayPanelLook::placeButton (openManualButton, w, h);
}
} // namespace juce
