#include "ui/presets/VantrelPresetMenuComponent.h"

#include "ui/dialogs/DialogLayer.h"
#include "ui/dialogs/KeyboardFocusGrab.h"
#include "ui/presets/NaturalFileOrder.h"
#include "ui/presets/PresetChooser.h"
#include "ui/presets/PresetMenuList.h"

#include <utility>

namespace juce
{
namespace
{
    const String saveTitle ("Save preset");
    const String renameTitle ("Rename preset");
    const String saveFailedMessage ("An error occurred while saving your preset");
    const String renameFailedMessage ("An error occurred while renaming your preset.");
    const String existingNameMessage ("A preset with this name already exists.");
    const String fileGoneMessage ("This preset's file is no longer there: it may have been renamed or removed "
                                  "in another instance of the plug-in.");
    const String nameRules ("Names must not be empty, begin with \"~\" or contain \"..\", "
                            "\"/\", \"\\\", \":\" or control characters.");
    const String bankRules ("Bank names must not begin with \"~\" or contain \"..\", "
                            "\"/\", \"\\\", \":\" or control characters; with no bank the preset "
                            "goes into the User folder.");

    /** The file name without its extension of a full path, as juce::File gives it,
        without making a File of a text that may not be an absolute path. */
    String presetNameOf (const String& path)
    {
        const auto lastSlash = path.lastIndexOfChar (File::getSeparatorChar()) + 1;
        const auto lastDot = path.lastIndexOfChar ('.');

        return lastDot > lastSlash ? path.substring (lastSlash, lastDot) : path.substring (lastSlash);
    }

    bool hasPath (const File& file)
    {
        return file.getFullPathName().isNotEmpty();
    }

    // Reading preset files ahead: at most this long at a time, with a pause for
    // input and painting in between.
    constexpr double readAheadSliceMilliseconds = 8.0;
    constexpr int readAheadPauseMilliseconds = 8;
} // namespace

VantrelPresetMenuComponent::VantrelPresetMenuComponent (PresetManagerModel& presetModel)
    : model (presetModel), readAhead (presetModel)
{
    nameLabel.setText ({}, dontSendNotification);

    model.addListener (this);
    createChildComponents();

    // The list of presets is built when first needed (the load menu, previous or
    // next); meanwhile the preset files are read ahead in short slices, so opening
    // the editor never waits for a large library.
    menusOutOfDate = true;
    readAhead.startTimer (readAheadPauseMilliseconds);

    shownPresetPath = model.getCurrentPresetFile().getFullPathName();
    nameLabel.setText (presetNameOf (shownPresetPath), dontSendNotification);

    updateNameEditing();
    updateNameStyle();
    startTimer (33);
}

VantrelPresetMenuComponent::~VantrelPresetMenuComponent()
{
    model.removeListener (this);
    stopTimer();
    cancelPendingUpdate();
    ZEK::DialogLayer::closeDialogsOf (*this);
    nameLabel.removeListener (this);
    nameLabel.removeMouseListener (this);
}

//==============================================================================
void VantrelPresetMenuComponent::createChildComponents()
{
    loadButton = std::make_unique<ZEKImageButton>();
    saveButton = std::make_unique<ZEKImageButton>();
    previousButton = std::make_unique<ZEKImageButton>();
    nextButton = std::make_unique<ZEKImageButton>();

    for (auto* b : { loadButton.get(), saveButton.get(), previousButton.get(), nextButton.get() })
        b->addListener (this);

    nameLabel.setText ("Default", dontSendNotification);
    nameLabel.setEditable (false, true, true);
    nameLabel.addListener (this);
    nameLabel.addMouseListener (this, true);
    nameLabel.setJustificationType (Justification::left);
    nameLabel.setColour (Label::backgroundColourId, Colour());
    nameLabel.setColour (Label::outlineColourId, Colour());
    addAndMakeVisible (nameLabel);

    loadMenu = std::make_unique<PopupMenu>();
    saveMenu = std::make_unique<PopupMenu>();
    factoryMenu = std::make_unique<PopupMenu>();
    userMenu = std::make_unique<PopupMenu>();
}

//==============================================================================
void VantrelPresetMenuComponent::rebuildMenus()
{
    menusOutOfDate = false;
    items.clearQuick();
    loadMenu->clear();
    factoryMenu->clear();
    userMenu->clear();

    const auto currentPreset = model.getCurrentPresetFile();
    const auto defaultFile = model.getDefaultPresetFile();

    if (hasPath (defaultFile) && defaultFile.existsAsFile())
        addPresetToMenu (defaultFile, *loadMenu, currentPreset);

    const auto presetsFolder = model.getPresetsFolder();
    const auto addPreset = [this, &currentPreset] (const File& preset, PopupMenu& menu)
    {
        addPresetToMenu (preset, menu, currentPreset);
    };

    if (hasPath (presetsFolder))
    {
        ZEK::PresetMenuList::addFolder (model.scanPresetFolder (presetsFolder.getChildFile ("Factory"), ZEK::NaturalFileOrder::comesBefore),
                                        *factoryMenu, currentPreset, addPreset);
        ZEK::PresetMenuList::addFolder (model.scanPresetFolder (presetsFolder.getChildFile ("User"), ZEK::NaturalFileOrder::comesBefore),
                                        *userMenu, currentPreset, addPreset);
    }

    // JUCE greys out a sub-menu without items.
    loadMenu->addSubMenu ("Factory Presets", *factoryMenu, true);
    loadMenu->addSubMenu ("User Presets", *userMenu, true);

    // Drawn in the bar's look, which knows the size of the bar's editor.
    loadMenu->setLookAndFeel (&getLookAndFeel());
}

void VantrelPresetMenuComponent::addPresetToMenu (const File& file, PopupMenu& menu, const File& currentPreset)
{
    const auto itemId = items.size() + 1;
    items.add ({ itemId, file });
    menu.addItem (itemId, file.getFileNameWithoutExtension(), true,
                  file.getFullPathName() == currentPreset.getFullPathName());
}

//==============================================================================
void VantrelPresetMenuComponent::mouseDown (const MouseEvent& e)
{
    if (e.eventComponent != &nameLabel)
        return;

    // The label opens its editor on the second press's release: whether the name can
    // be edited is settled at every press, with the preset current at that moment.
    updateNameEditing();

    // A left press may be the first half of a double-click, which edits the name in
    // place: the menu's window would take the second click, so the menu waits.
    if (e.mods.isLeftButtonDown() && ! e.mods.isPopupMenu())
    {
        nameClick.pressed (e);
        return;
    }

    nameClick.cancel();
    showLoadMenu();
}

void VantrelPresetMenuComponent::showLoadMenu()
{
    rebuildMenus();

    // The answer indexes the list as it was shown, whatever happens to it meanwhile.
    ZEK::DialogLayer::showMenu (*this, *loadMenu,
                                PopupMenu::Options().withTargetComponent (&nameLabel).withMinimumWidth (175),
                                [this, shown = items] (int result)
                                {
                                    if (result >= 1 && result <= shown.size())
                                        model.loadPreset (shown.getReference (result - 1).presetFile, true);
                                });
}

void VantrelPresetMenuComponent::buttonClicked (Button* button)
{
    if (button == loadButton.get())
        showLoadPresetDialog();
    else if (button == saveButton.get())
        showSaveMenu();
    else if (button == previousButton.get())
        selectPreviousPreset();
    else if (button == nextButton.get())
        selectNextPreset();
}

void VantrelPresetMenuComponent::showSaveMenu()
{
    saveMenu->clear();

    // The overwrite acts on the preset that was current when the menu opened.
    const auto current = model.getCurrentPresetFile();

    if (! model.isFactoryPreset (current))
        saveMenu->addItem ("Overwrite current preset", [this, current] { confirmOverwriteCurrentPreset (current); });

    saveMenu->addItem ("Save as new preset...", [this] { showNewPresetDialog(); });
    saveMenu->setLookAndFeel (&getLookAndFeel());

    ZEK::DialogLayer::showMenu (*this, *saveMenu,
                                PopupMenu::Options().withTargetComponent (saveButton.get()).withMinimumWidth (195));
}

//==============================================================================
void VantrelPresetMenuComponent::selectPreviousPreset()
{
    stepPreset (-1);
}

void VantrelPresetMenuComponent::selectNextPreset()
{
    stepPreset (1);
}

void VantrelPresetMenuComponent::stepPreset (int step)
{
    if (menusOutOfDate)
        rebuildMenus();

    if (const auto* item = ZEK::PresetMenuList::neighbour (items, model.getCurrentPresetFile().getFullPathName(), step))
        model.loadPreset (item->presetFile, false);
}

void VantrelPresetMenuComponent::showLoadPresetDialog()
{
    ZEK::PresetChooser::showLoadPresetDialog (*this, model);
}

void VantrelPresetMenuComponent::confirmOverwriteCurrentPreset (const File& presetShown)
{
    // Written back only as a new preset, and only when the user says so.
    if (hasPath (presetShown) && ! presetShown.existsAsFile())
    {
        offerSaveAsNew (presetShown);
        return;
    }

    ZEK::AlertRequest question;
    question.title = "OVERWRITE PRESET";
    question.message = "Are you sure you want to overwrite current preset?";
    question.buttons = { { "NO", 0 }, { "YES", 1 } };

    ZEK::DialogLayer::showAlert (*this, question, [this, presetShown] (const ZEK::AlertResult& answer)
    {
        if (answer.button != 1)
            return;

        // Only the preset the question was about is overwritten; a file that has gone
        // (or cannot be written) is reported, and its unsaved changes stay marked.
        if (model.isCurrentPreset (presetShown) && model.overwriteCurrentPreset())
        {
            setNameItalic (false);
            return;
        }

        updateNameStyle();

        // The file went while the question was open.
        if (model.isCurrentPreset (presetShown) && ! presetShown.existsAsFile())
            offerSaveAsNew (presetShown);
        else
            showWarning (saveTitle, saveFailedMessage);
    });
}

void VantrelPresetMenuComponent::offerSaveAsNew (const File& goneFile)
{
    ZEK::AlertRequest question;
    question.title = "OVERWRITE PRESET";
    question.message = fileGoneMessage + " Save it as a new preset instead?";
    question.buttons = { { "NO", 0 }, { "YES", 1 } };

    ZEK::DialogLayer::showAlert (*this, question, [this, goneFile] (const ZEK::AlertResult& answer)
    {
        if (answer.button == 1)
            showNewPresetDialog (bankOf (goneFile), goneFile.getFileNameWithoutExtension());
    });
}

String VantrelPresetMenuComponent::bankOf (const File& presetFile) const
{
    const auto presetsFolder = model.getPresetsFolder();
    const auto folder = presetFile.getParentDirectory();

    if (hasPath (presetsFolder))
    {
        const auto userFolder = presetsFolder.getChildFile ("User");

        if (folder == userFolder)
            return {};

        if (folder.getParentDirectory() == userFolder)
            return folder.getFileName();
    }

    return suggestedBank();
}

String VantrelPresetMenuComponent::suggestedBank() const
{
    const auto banks = model.getUserBanks();
    return banks.isEmpty() ? "Bank 1" : banks[0];
}

void VantrelPresetMenuComponent::showNewPresetDialog()
{
    showNewPresetDialog (suggestedBank(), "New Preset");
}

void VantrelPresetMenuComponent::showNewPresetDialog (const String& bank, const String& name)
{
    const auto banks = model.getUserBanks();
    auto bankField = ZEK::DialogField::comboBox ("bank_name", "bank", banks, true, bank);
    bankField.selectedIndex = banks.indexOf (bank); // none for a new bank, or for none at all

    ZEK::AlertRequest dialog;
    dialog.title = "NEW PRESET";
    dialog.fields = { bankField, ZEK::DialogField::textEditor ("preset_name", "preset", name) };
    dialog.buttons = { { "CANCEL", 0 }, { "SAVE", 1 } };

    ZEK::DialogLayer::showAlert (*this, dialog, [this] (const ZEK::AlertResult& answer)
    {
        if (answer.button == 1)
            saveNewPreset (answer.text ("bank_name"), answer.text ("preset_name"));
    });
}

void VantrelPresetMenuComponent::saveNewPreset (const String& bank, const String& name)
{
    // Typed names are checked before anything is created; an empty bank means the
    // "User" folder itself. A refused name brings the dialog back with what was
    // typed, to be corrected.
    const auto refuse = [this, bank, name] (const String& message)
    {
        ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, saveTitle, message, {},
                                          [this, bank, name] { showNewPresetDialog (bank, name); });
    };

    if (bank.isNotEmpty() && ! PresetManagerModel::isValidName (bank))
    {
        refuse ("This bank name cannot be used. " + bankRules);
        return;
    }

    if (! PresetManagerModel::isValidName (name))
    {
        refuse ("This preset name cannot be used. " + nameRules);
        return;
    }

    const auto folder = model.getUserSaveFolder (bank);

    if (! hasPath (folder) || ! folder.isDirectory())
    {
        showWarning (saveTitle, saveFailedMessage);
        return;
    }

    const auto file = folder.getChildFile (name + "." + model.presetExtension);

    // Another preset of that name is replaced only when the user says so; the current
    // preset's own file is simply written again.
    if (! file.existsAsFile() || model.isCurrentPreset (file))
    {
        writeNewPreset (file);
        return;
    }

    ZEK::AlertRequest question;
    question.title = "OVERWRITE PRESET";
    question.message = "A preset with this name already exists. Overwrite it?";
    question.buttons = { { "NO", 0 }, { "YES", 1 } };

    ZEK::DialogLayer::showAlert (*this, question, [this, file] (const ZEK::AlertResult& answer)
    {
        if (answer.button == 1)
            writeNewPreset (file);
    });
}

void VantrelPresetMenuComponent::writeNewPreset (const File& file)
{
    if (! model.savePresetAs (file))
    {
        showWarning (saveTitle, saveFailedMessage);
        return;
    }

    // A new file is loaded. The current preset's own file is not: it now holds the
    // current state, and its changed mark goes at once.
    model.loadPreset (file, false);
    rebuildMenus();
    updateNameStyle();
}

void VantrelPresetMenuComponent::showWarning (const String& title, const String& message)
{
    ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, title, message);
}

//==============================================================================
void VantrelPresetMenuComponent::presetChanged (String presetPath)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        // Components are touched on the message thread only; by the time this runs
        // the model has made the preset current.
        triggerAsyncUpdate();
        return;
    }

    showPresetName (presetPath);
    setNameItalic (false);
}

void VantrelPresetMenuComponent::handleAsyncUpdate()
{
    followCurrentPreset();
    updateNameStyle();
}

void VantrelPresetMenuComponent::timerCallback()
{
    followCurrentPreset();
    updateNameStyle();
}

void VantrelPresetMenuComponent::PresetFileReadAhead::timerCallback()
{
    if (! listed)
    {
        listed = true;

        if (const auto presetsFolder = model.getPresetsFolder(); hasPath (presetsFolder))
            for (const auto* branch : { "Factory", "User" })
                files.addArray (PresetFolderWalk::filesIn (PresetFolderWalk::walk (presetsFolder.getChildFile (branch))));
    }
    else
    {
        // The model remembers what it read, so the menu built later reads nothing again.
        const auto sliceEnd = Time::getMillisecondCounterHiRes() + readAheadSliceMilliseconds;

        while (next < files.size() && Time::getMillisecondCounterHiRes() < sliceEnd)
            model.isValidPresetFile (files.getReference (next++));
    }

    if (next == files.size())
    {
        stopTimer();
        files.clear();
    }
}

void VantrelPresetMenuComponent::followCurrentPreset()
{
    // A host restoring its state sets the current preset without telling anyone.
    const auto current = model.getCurrentPresetFile().getFullPathName();

    if (current != shownPresetPath)
        showPresetName (current);
}

void VantrelPresetMenuComponent::showPresetName (const String& path)
{
    discardNameEdit();
    shownPresetPath = path;
    nameLabel.setText (presetNameOf (path), dontSendNotification);
    updateNameEditing();
}

void VantrelPresetMenuComponent::updateNameEditing()
{
    // A factory preset keeps its name, so its name opens no editor.
    nameLabel.setEditable (false, ! model.isFactoryPreset (model.getCurrentPresetFile()), true);
}

void VantrelPresetMenuComponent::discardNameEdit()
{
    auto* editor = nameLabel.getCurrentTextEditor();

    if (editor == nullptr)
        return;

    // As Escape does: the edit is dropped and nothing is renamed.
    const ScopedValueSetter<bool> discarding (discardingNameEdit, true);
    editor->setText (nameLabel.getText(), false);
    nameLabel.hideEditor (true);
}

void VantrelPresetMenuComponent::mouseDoubleClick (const MouseEvent& e)
{
    // The label's own double-click has just opened its editor, and put the label
    // into JUCE's modal state. That state blocks every window of the process, and a
    // press in another editor of the process brings the blocking window to the
    // front before the press is handed on; JUCE's X11 code keeps one screen offset
    // for all windows embedded in a host's windows, so the two editors then seem to
    // lie on top of each other and the press (and its drag) goes to the control at
    // the same place in this editor. Without the modal state the edit ends as a
    // label's edit does: Return renames; Escape, or the focus going elsewhere
    // (a press anywhere else), keeps the name.
    if (e.eventComponent != &nameLabel)
        return;

    if (nameLabel.isCurrentlyModal (false))
        nameLabel.exitModalState (0);

    // What is typed next replaces the name, also when the window's own focus
    // event comes only now.
    if (auto* editor = nameLabel.getCurrentTextEditor())
        ZEK::KeyboardFocusGrab::takeAndKeep (*editor);
}

void VantrelPresetMenuComponent::editorHidden (Label* label, TextEditor& editor)
{
    if (label != &nameLabel || discardingNameEdit)
        return;

    const auto newName = editor.getText();
    const auto shownName = presetNameOf (shownPresetPath);

    // Escape and loss of focus put the old name back: nothing to rename.
    if (newName == shownName)
        return;

    const auto current = model.getCurrentPresetFile();

    // The preset changed while the name was being edited: the new name was meant
    // for another preset.
    if (current.getFullPathName() != shownPresetPath)
    {
        showPresetName (current.getFullPathName());
        return;
    }

    String refusal;

    if (! PresetManagerModel::isValidName (newName))
        refusal = "This preset name cannot be used. " + nameRules;
    else if (! hasPath (current))
        refusal = renameFailedMessage;
    else if (! current.existsAsFile())
        refusal = fileGoneMessage;
    else if (const auto target = current.getSiblingFile (newName + "." + model.presetExtension);
             target.exists() && target != current) // a change of case alone may name the same file
        refusal = existingNameMessage;
    else if (! model.renameCurrentPreset (newName))
        refusal = current.existsAsFile() ? renameFailedMessage : fileGoneMessage; // it may have gone meanwhile

    if (refusal.isNotEmpty())
    {
        nameLabel.setText (shownName, dontSendNotification);
        showWarning (renameTitle, refusal);
        return;
    }

    // Nothing was loaded: the sound and the changed mark stay, the name is the new one
    // and the list holds the renamed file.
    showPresetName (model.getCurrentPresetFile().getFullPathName());
    rebuildMenus();
}

//==============================================================================
void VantrelPresetMenuComponent::setNameItalic (bool italic)
{
    auto font = nameLabel.getFont();
    font.setStyleFlags (italic ? Font::italic : Font::plain);
    nameLabel.setFont (font);
}

void VantrelPresetMenuComponent::updateNameStyle()
{
    // The factory test is made only while there are changes; the model reads the file
    // only when it changed.
    setNameItalic (model.changed && ! model.isFactoryPreset (model.getCurrentPresetFile()));
}
} // namespace juce
