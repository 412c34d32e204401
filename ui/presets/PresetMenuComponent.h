// The framework's own preset bar: a preset selection strip (previous arrow,
// name, next arrow) with a menu behind the name.
//
// A left click on the name opens the main menu: optional commands (import,
// export, open the preset folder, overwrite, save as new), the default preset
// and the sub-menus of the preset folders; a right press opens a one-item menu
// that starts MIDI learn for the current preset. A double-click edits the name
// in place; so that the menu's window never takes its second click, the main
// menu opens once the system's double-click interval has passed without a
// second press. The arrows step through the
// presets in menu order, and editing the name renames the current preset (not a
// factory one, whose name opens no editor) without loading it again. The
// bar also holds the dialogs of its commands and those the editor's main menu
// starts: load a preset file, delete the current preset, import a folder.
//
// Every preset action goes through the preset model, whose preset changes the
// bar follows (its menus are built again when next needed). Menus and dialogs go through
// the dialog layer and act on what they showed: a menu on the list of presets
// it was shown with, a question on the file it asked about.
//
//     juce::PresetMenuComponent bar (&processor, *processor.presetManager);
//     bar.showSaveItems = true;
//     bar.showFileItems = true;
//     ...
//     bar.showLoadPresetDialog();       // "Load preset..." of the main menu
//     bar.deleteCurrentPreset();        // "Delete current preset..."
//     bar.showImportPresetFolderDialog(); // "Import presets from folder..."
#pragma once

#include "ui/widgets/DeferredSingleClick.h"
#include "ui/widgets/PopupMenuLookAndFeel.h"
#include "ui/presets/PresetMenuItem.h"
#include "ui/presets/PresetSelectionComponent.h"
#include "ui/widgets/ZEKComponentBase.h"
#include "framework/AsyncCallGuard.h"
#include "framework/PresetManagerModel.h"
#include "framework/ZEKMidiMapping.h"

#include <functional>
#include <memory>
#include <vector>

namespace juce
{
/**
    The generic preset bar. Message thread; a preset change reported on another
    thread is handed to the message thread.
*/
class PresetMenuComponent : public ZEKComponentBase,
                            public Button::Listener,
                            public PresetManagerModel::Listener,
                            public Timer
{
public:
    /** Listens to the model and builds the strip and the menus. The processor (not
        null) builds the preset XML when the bar saves; both must outlive the bar. */
    PresetMenuComponent (PreseteableProcessor* processor, PresetManagerModel& model);
    ~PresetMenuComponent() override;

    /** Colours the strip, the menus, the new-preset dialog's combo box and the
        questions: accent for highlights and fields, background for the rest. */
    virtual void setColours (Colour accent, Colour background);

    /** The strip fills the bar, inset by 0.7 % of the width; the menu font is 5 %
        of the width. */
    void resized() override;

    //==========================================================================
    /** Loads a preset file chosen in a file chooser. */
    void showLoadPresetDialog();

    /** Asks, then deletes the current preset file and loads the default preset.
        Factory presets are refused with a message. */
    void deleteCurrentPreset();

    /** Imports every preset file below a chosen folder into a user bank. */
    void showImportPresetFolderDialog();

    /** Imports preset files chosen in a file chooser into a user bank. */
    void showImportPresetsDialog();

    /** Asks for a user bank, then copies the valid preset files among files into
        it, asking before it replaces an existing file, and reports how many presets
        were imported. */
    void importPresetFiles (const Array<File>& files);

    /** Writes the current state to a preset file chosen in a save chooser and makes
        it the current preset. */
    void exportCurrentPreset();

    /** Asks for a bank and a name, then saves the current state as a new preset. */
    void showNewPresetDialog();

    /** Asks, then writes the current state over the current preset file. */
    void overwriteCurrentPreset();

    /** Shows the presets folder in the file browser. */
    void openPresetFolder();

    /** Loads the preset before (after) the current one in menu order; nothing at the
        ends or when the current preset is not in the menus. */
    void selectPreviousPreset();
    void selectNextPreset();

    /** The strip with the arrows and the name. */
    PresetSelectionComponent& getPresetSelector() { return *presetSelector; }

    //==========================================================================
    void buttonClicked (Button*) override {}
    void buttonStateChanged (Button*) override {}

    /** Shows the new preset's name; the menus are built again when next needed. */
    void presetChanged (String presetPath) override;

    /** Follows a current preset set without a notification (a host restoring its
        state) and keeps the name italic while the current user preset has unsaved changes. */
    void timerCallback() override;

    //==========================================================================
    std::function<void (ZEKMidiMapping)> onMidiLearn;   // receives the mapping of "MIDI learn..."
    std::function<void (XmlElement*)> onBeforeSave;     // sees a preset's XML just before the bar writes it

    // IDs of the commands in the main menu. When the presets would reach them, the
    // menu shows the commands above the presets' IDs instead.
    int overwriteCommandId = 1000;
    int saveAsNewCommandId = 1001;
    int openFolderCommandId = 1002;
    int importCommandId = 1003;
    int exportCommandId = 1004;

    bool showMidiLearnMenu = true;        // a right press on the name shows the MIDI-learn menu
    bool useDefaultLookAndFeel = false;   // menus and dialogs keep the default look
    bool sortNaturally = true;            // folders first, natural order; false: preset order numbers
    bool showSaveItems = false;           // "Overwrite current preset", "Save as new preset..."
    bool showFileItems = false;           // "Import presets...", "Export current preset...", "Open preset folder"
    bool showFactoryPresets = true;       // sub-menu "Factory Presets"
    bool showCommunityPresets = true;     // sub-menu "ZEK Community Presets"
    bool showCollaboratorPresets = false; // sub-menu "ZEK Collaborators"
    bool overwriteDirectly = false;       // overwrite writes the file itself, through onBeforeSave
    Image menuIcon;                       // shown beside every preset item when set

private:
    /** The IDs the commands carry in a menu as shown; 0 for a command not shown. */
    struct ShownCommands
    {
        int overwrite = 0, saveAsNew = 0, openFolder = 0, import = 0, exportPreset = 0;
    };

    struct ImportJob;

    void createChildComponents();
    void rebuildMenus();
    void markMenusOutOfDate();
    void rebuildMenusIfOutOfDate();
    void addPresetToMenu (const File& file, PopupMenu& menu);
    /** Loads the listed preset step places (-1 or 1) from the current one. */
    void stepPreset (int step);
    /** A press on the name: left waits for the double-click interval, right shows
        the MIDI-learn menu at once. */
    void showPresetMenu (const MouseEvent& e);
    void showMainMenu();
    void onMainMenuResult (int result, const std::vector<PresetMenuItem>& shownItems, ShownCommands commands);
    void showPresetMidiLearnMenu (const String& title, const ZEKMidiMapping& mapping);
    void renamePreset (const String& newName);
    void applyPresetChange (const String& presetPath);
    /** The name opens its in-place editor unless preset is a factory one. */
    void updateNameEditing (const File& preset);
    void updateNameStyle();

    void saveNewPreset (const String& bank, const String& name);
    void confirmOverwriteExisting (std::function<void()> onYes);
    void savePresetToFile (const File& file);
    void continueImport (std::shared_ptr<ImportJob> job);
    void finishImport (const ImportJob& job);
    bool writePresetXml (XmlElement& xml, const File& file);
    void showSaveError();
    LookAndFeel* dialogLook();

    PresetManagerModel& model;
    PreseteableProcessor* processor;

    std::unique_ptr<ZEK::PopupMenuLookAndFeel> menuLookAndFeel;    // popup menus
    std::unique_ptr<ZEK::PopupMenuLookAndFeel> comboLookAndFeel;   // the new-preset dialog's combo box
    std::unique_ptr<ZEK::PopupMenuLookAndFeel> dialogLookAndFeel;  // questions and the new-preset dialog
    std::unique_ptr<PresetSelectionComponent> presetSelector;
    std::unique_ptr<ZEK::DeferredSingleClick> nameClick;           // a left click on the name: the main menu

    PopupMenu mainMenu, factoryMenu, collaboratorsMenu, communityMenu, userMenu;
    std::vector<PresetMenuItem> items;   // presets of the menus, in menu order
    ShownCommands shownCommands;         // command IDs of the main menu as last built
    bool menusOutOfDate = true;          // a preset changed or was saved since they were built
    String shownPresetPath;              // the current preset as the strip last showed it

    ZEK::AsyncCallGuard asyncGuard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenuComponent)
};
} // namespace juce
