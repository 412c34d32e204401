// The editor's menus and settings: the size box, the settings menu with the
// animation switch, the web link.
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

#include "ui/dialogs/DesktopLauncher.h"
#include "ui/dialogs/DialogLayer.h"
#include "engine/processor/ParamIds.h"

namespace
{
const juce::Colour versionLineColour { 0xff808080 };
} // namespace

//==============================================================================
void VantrelZirnaAudioProcessorEditor::restoreGuiSettings()
{
    // Reads the stored size id and the animation flag from the settings tree; the flag reads as
    // false when the property is absent, and the GUI child is created if it does not exist yet.
    const auto id = settings.getGuiSize();
    auto gui = settings.tree.getOrCreateChildWithName (settings.guiKey, nullptr);
    const auto flag = (bool) gui.getProperty (paramIds::enable_animation, false);

    // The animation is restored before the size; setAnimationEnabled also writes the flag back and
    // rebuilds the settings menu, so the menu's tick matches the restored state.
    setAnimationEnabled (flag);
    selectGuiSize (id);   // an unknown id selects "Medium"
}

// Keeps the flag, shows or hides the animation for the current power value, stores the flag in the
// settings tree and rebuilds the settings menu.
void VantrelZirnaAudioProcessorEditor::setAnimationEnabled (bool shouldBeEnabled)
{
    animationEnabled = shouldBeEnabled;
    // Power counts as on for any value but exactly 0; an unknown parameter reads 0 through
    // parameterValue, which keeps the animation hidden.
    updateAnimationVisibility (parameterValue (paramIds::paramPower) != 0.0f);

    settings.tree.getOrCreateChildWithName (settings.guiKey, nullptr)
        .setProperty (paramIds::enable_animation, shouldBeEnabled, nullptr);

    // The menu items copy the tick state when they are built, so the menu must be rebuilt after
    // every change of the flag.
    buildSettingsMenu();
}

// Clears before adding, so repeated calls never duplicate items.
void VantrelZirnaAudioProcessorEditor::buildSettingsMenu()
{
    settingsMenu.clear();
    settingsMenu.addItem (enableAnimationItemId, "Enable animation", true, animationEnabled);
    settingsMenu.addItem (openManualItemId, "Open manual", true, false);
    settingsMenu.addSeparator();

    // Information only: disabled, so it is never chosen.
    juce::PopupMenu::Item version (getWrapperTypeName() + " " + "64-bit" + " v" + versionText);
    // For a VST3 wrapper the line reads "VST3 64-bit v" followed by versionText.
    version.setID (versionItemId).setEnabled (false).setTicked (false).setColour (versionLineColour);
    settingsMenu.addItem (version);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::openWebLinkAction()
{
    // No program to open it with (the desktop has no xdg-open).
    if (! ZEK::DesktopLauncher::openWebPage (webPageUrl))
        ZEK::DialogLayer::showMessageBox (*this, juce::MessageBoxIconType::WarningIcon, "Warning",
                                          juce::String (webPageNotOpenedMessage) + webPageUrl);
}

// The size menu counts as open while the dialog layer holds a dialog owned by sizeBox, which is
// the owner toggleSizeMenuAction passes to showMenu.
bool VantrelZirnaAudioProcessorEditor::isSizeMenuOpen() const
{
    return ZEK::DialogLayer::hasOpenDialog (sizeBox);
}

void VantrelZirnaAudioProcessorEditor::toggleSizeMenuAction()
{
    // A second click on the size button closes the open menu instead of opening another one.
    if (isSizeMenuOpen())
    {
        ZEK::DialogLayer::closeDialogsOf (sizeBox);
        return;
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    // Copies every combo box item into the popup and ticks the selected id, so the popup lists
    // exactly the sizes addGuiSize registered.
    for (int i = 0; i < sizeBox.getNumItems(); ++i)
    {
        const auto id = sizeBox.getItemId (i);
        menu.addItem (id, sizeBox.getItemText (i), true, id == sizeBox.getSelectedId());
    }

    // The size box lies hidden over the size button; the menu drops from it.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&sizeButton)
                             .withMinimumWidth (sizeBox.getWidth());

    ZEK::DialogLayer::showMenu (sizeBox, menu, options, [this] (int id)
    {
        // A dismissed menu reports 0 and leaves the size unchanged.
        if (id > 0)
            selectGuiSize (id);
    });
}

void VantrelZirnaAudioProcessorEditor::showSettingsMenuAction()
{
    ZEK::DialogLayer::showMenu (*this, settingsMenu, juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                [this] (int id)
                                {
                                    // Other ids, such as the disabled version line or 0 from a
                                    // dismissed menu, do nothing.
                                    if (id == enableAnimationItemId)
                                        setAnimationEnabled (! animationEnabled);
                                    else if (id == openManualItemId)
                                        aboutPanel.openManual();
                                });
}
