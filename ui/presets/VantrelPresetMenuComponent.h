// The product's preset bar: load and save buttons, the current preset's name
// (which opens the preset menu and can be renamed in place) and previous/next
// buttons. All preset work goes through the processor's preset model.
#pragma once

#include "ui/widgets/DeferredSingleClick.h"
#include "ui/presets/PresetMenuItem.h"
#include "ui/widgets/ZEKComponentBase.h"
#include "ui/widgets/ZEKImageButton.h"
#include "framework/PresetManagerModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace juce
{
/**
    The preset bar's behaviour. A click on the name opens the preset menu (the
    default preset, then "Factory Presets" and "User Presets" built from the
    preset folders); the save button offers "Overwrite current preset" and
    "Save as new preset..."; the load button opens a file chooser; previous and
    next step through the presets in menu order. A double-click on the name
    edits it in place and renames the current preset file (a factory preset's name
    opens no editor); the renamed file becomes the current preset without being
    loaded again, so the sound and its unsaved changes stay. So that the menu's
    window never takes the second click of a double-click, a left click opens
    the menu only once the system's double-click interval has passed without a
    second press; a right press opens it at once.

    The owner gives the four buttons their images (which makes them children of
    the bar); a derived class places the children. Menus and dialogs run through
    ZEK::DialogLayer. The bar follows preset loads as a listener of the model and
    polls the model every 33 ms for the changed mark and for a current preset set
    without a notification (a host restoring its state). Its list of presets is
    built when first needed; until then the preset files are read ahead in short
    slices, so a large library delays neither the opening nor the first menu. Message thread, except
    presetChanged, which may come from any thread but the audio thread.
*/
class VantrelPresetMenuComponent : public ZEKComponentBase,
                                   public Button::Listener,
                                   public PresetManagerModel::Listener,
                                   public Label::Listener,
                                   public Timer,
                                   private AsyncUpdater
{
public:
    /** Registers with the model (which must outlive the bar), builds the menu and
        shows the current preset's name; starts the 33 ms timer. */
    explicit VantrelPresetMenuComponent (PresetManagerModel& presetModel);
    ~VantrelPresetMenuComponent() override;

    /** The four buttons, for the owner to give them their images. Never null. */
    ZEKImageButton& getLoadButton() noexcept     { return *loadButton; }
    ZEKImageButton& getSaveButton() noexcept     { return *saveButton; }
    ZEKImageButton& getPreviousButton() noexcept { return *previousButton; }
    ZEKImageButton& getNextButton() noexcept     { return *nextButton; }

    /** The label showing the current preset's name. */
    Label& getNameLabel() noexcept { return nameLabel; }

    /** The presets of the load menu as of its last rebuild (none before the first), in menu order. */
    const Array<PresetMenuItem>& getItems() const noexcept { return items; }

    //==============================================================================
    /** A press on the name label: a right (or middle) press shows the load menu at
        once; a left press shows it when no second press follows within the
        double-click interval, and a second press (a double-click) shows none. */
    void mouseDown (const MouseEvent& e) override;
    /** After a double-click on the name has opened its editor: the edit blocks no
        other window of the process (the label would hold JUCE's modal state). */
    void mouseDoubleClick (const MouseEvent& e) override;
    /** Places nothing; the product's bar lays out its children. */
    void resized() override {}

    /** Load: file chooser; save: save menu; previous and next: step through the list. */
    void buttonClicked (Button* button) override;
    void buttonStateChanged (Button*) override {}

    /** Shows the loaded preset's name in plain style. From another thread the bar
        catches up on the message thread. */
    void presetChanged (String presetPath) override;

    void labelTextChanged (Label*) override {}
    void editorShown (Label*, TextEditor&) override {}
    /** The in-place editor closed: a new name renames the current preset file, which
        stays current with its changes. A name the model refuses shows a warning and
        puts the old name back. */
    void editorHidden (Label* label, TextEditor& editor) override;

    /** Every 33 ms: catches up with a current preset set without a notification and
        updates the changed mark. */
    void timerCallback() override;

protected:
    /** Creates the four buttons (not yet children) and sets up the name label. */
    void createChildComponents();

    /** Rebuilds the list of presets and the load menu from the preset folders. The
        bar builds them when first needed, not at construction. */
    void rebuildMenus();
    /** Appends the preset to the list and to menu, ticked when it is the current one. */
    void addPresetToMenu (const File& file, PopupMenu& menu, const File& currentPreset);

    /** Rebuilds the list of presets and shows the load menu below the name. */
    void showLoadMenu();
    void selectPreviousPreset();
    void selectNextPreset();
    /** Loads the listed preset step places (-1 or 1) from the current one, the
        list rebuilt first when out of date. */
    void stepPreset (int step);
    void showLoadPresetDialog();
    void showSaveMenu();
    /** Asks before overwriting the preset that was current when the save menu opened.
        When its file is no longer there (another instance renamed or removed it),
        nothing is written: offerSaveAsNew says so instead. */
    void confirmOverwriteCurrentPreset (const File& presetShown);
    /** Says that the file of the preset is no longer there and, on YES, opens the
        NEW PRESET dialog with the preset's bank and name filled in. */
    void offerSaveAsNew (const File& goneFile);
    void showNewPresetDialog();
    /** The dialog with a bank and a name filled in (a bank not among the user banks
        is typed in; an empty one is left empty). */
    void showNewPresetDialog (const String& bank, const String& name);
    /** Saves the current state as preset name in user bank bank (an empty bank: the
        "User" folder itself), asking before another preset file is replaced. */
    void saveNewPreset (const String& bank, const String& name);

    void setNameItalic (bool italic);
    /** Italic while the current preset (not a factory one) has unsaved changes. */
    void updateNameStyle();

    Label nameLabel;
    std::unique_ptr<ZEKImageButton> loadButton, saveButton, previousButton, nextButton;
    PresetManagerModel& model;
    Array<PresetMenuItem> items;
    std::unique_ptr<PopupMenu> loadMenu, saveMenu, factoryMenu, userMenu;

private:
    void handleAsyncUpdate() override;

    /** Shows the name of the preset at path, discarding an edit in progress. */
    void showPresetName (const String& path);
    /** Shows the model's current preset when the bar shows another one. */
    void followCurrentPreset();
    /** Closes the in-place editor without renaming anything. */
    void discardNameEdit();
    /** The name opens its in-place editor on a double-click unless the current preset
        is a factory one, which keeps its name. */
    void updateNameEditing();
    void writeNewPreset (const File& file);
    /** The user bank a preset file lies in directly ("" for the User folder itself),
        or suggestedBank() for a file anywhere else. */
    String bankOf (const File& presetFile) const;
    /** The first user bank, or "Bank 1" while there is none. */
    String suggestedBank() const;
    void showWarning (const String& title, const String& message);

    ZEK::DeferredSingleClick nameClick { nameLabel, [this] { showLoadMenu(); } }; // a left click on the name
    String shownPresetPath;          // the preset whose name the label shows
    bool discardingNameEdit = false;
    bool menusOutOfDate = true;      // the list was never built

    /** Reads the preset files ahead of the first menu on a timer of its own: the
        first tick lists them, each later one reads them for a few milliseconds, and
        the pauses between ticks let input and painting go on. The model remembers
        what was read. */
    struct PresetFileReadAhead : public Timer
    {
        explicit PresetFileReadAhead (PresetManagerModel& m) : model (m) {}
        ~PresetFileReadAhead() override { stopTimer(); }
        void timerCallback() override;

        PresetManagerModel& model;
        Array<File> files;
        int next = 0;
        bool listed = false;
    };

    PresetFileReadAhead readAhead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelPresetMenuComponent)
};
} // namespace juce
