#include "ui/presets/PresetMenuComponent.h"

#include "ui/dialogs/DesktopLauncher.h"
#include "ui/dialogs/DialogLayer.h"
#include "ui/presets/NaturalFileOrder.h"
#include "ui/presets/PresetChooser.h"
#include "ui/presets/PresetMenuList.h"
#include "framework/AtomicFileWriter.h"
#include "framework/PresetFileComparator.h"
#include "framework/XmlFileReader.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace juce
{
namespace
{
// Preset folders below the presets folder, in menu order, and their sub-menus.
const char* const factoryFolderName = "Factory";
const char* const collaboratorsFolderName = "ZEK Collaborators";
const char* const communityFolderName = "ZEK Community";
const char* const userFolderName = "User";

/** Copies a preset file over target without ever leaving target half-written
    (the one writer of the plug-in's files). A folder or a read-only file in the
    way is left alone. */
bool copyPresetFile (const File& source, const File& target)
{
    if (target.isDirectory() || (target.exists() && ! target.hasWriteAccess()))
        return false;

    MemoryBlock data;
    return ZEK::XmlFileReader::load (source, data, PresetManagerModel::maxPresetFileBytes)
           && ZEK::AtomicFileWriter::write (data.getData(), data.getSize(), target);
}

ZEK::AlertRequest question (const String& title, const String& message, LookAndFeel* look)
{
    ZEK::AlertRequest request;
    request.title = title;
    request.message = message;
    request.icon = MessageBoxIconType::QuestionIcon;
    request.buttons = { { "No", 0 }, { "Yes", 1 } };
    request.lookAndFeel = look;
    return request;
}
} // namespace

/** An import in progress: the files still to look at, and how many were copied. */
struct PresetMenuComponent::ImportJob
{
    Array<File> files;
    File bankFolder;
    int next = 0;
    int imported = 0;
};

//==============================================================================
PresetMenuComponent::PresetMenuComponent (PreseteableProcessor* p, PresetManagerModel& m)
    : model (m), processor (p)
{
    jassert (processor != nullptr);

    model.addListener (this);
    createChildComponents();

    hasBackground = true;
    background = Colour (0xff5f9ea0);

    shownPresetPath = model.getCurrentPresetFile().getFullPathName();
    presetSelector->setPresetName (model.getCurrentPresetFile().getFileNameWithoutExtension());
    updateNameEditing (model.getCurrentPresetFile());
    updateNameStyle();
    startTimer (33);
}

PresetMenuComponent::~PresetMenuComponent()
{
    nameClick.reset();

    // No menu or dialog may outlive the looks it draws with.
    ZEK::DialogLayer::closeDialogsOf (*this);

    for (auto* look : { menuLookAndFeel.get(), comboLookAndFeel.get(), dialogLookAndFeel.get() })
        if (look != nullptr)
            ZEK::DialogLayer::releaseLook (*look);

    asyncGuard.invalidate();
    model.removeListener (this);
    stopTimer();
    onMidiLearn = nullptr;
    onBeforeSave = nullptr;
}

void PresetMenuComponent::createChildComponents()
{
    menuLookAndFeel = std::make_unique<ZEK::PopupMenuLookAndFeel>();
    comboLookAndFeel = std::make_unique<ZEK::PopupMenuLookAndFeel>();
    dialogLookAndFeel = std::make_unique<ZEK::PopupMenuLookAndFeel>();

    presetSelector = std::make_unique<PresetSelectionComponent>();
    presetSelector->onPrevious = [this] { selectPreviousPreset(); };
    presetSelector->onNext = [this] { selectNextPreset(); };
    presetSelector->onNameMouseDown = [this] (const MouseEvent& e) { showPresetMenu (e); };
    presetSelector->onNameEdited = [this] (const String& name) { renamePreset (name); };
    addAndMakeVisible (*presetSelector);
    nameClick = std::make_unique<ZEK::DeferredSingleClick> (presetSelector->nameLabel, [this] { showMainMenu(); });

    if (! useDefaultLookAndFeel)
        mainMenu.setLookAndFeel (menuLookAndFeel.get());

    markMenusOutOfDate();
}

//==============================================================================
void PresetMenuComponent::setColours (Colour accent, Colour backgroundColour)
{
    presetSelector->arrowLookAndFeel.setColour (TextButton::buttonColourId, backgroundColour);
    presetSelector->nameLabel.setColour (Label::backgroundColourId, backgroundColour);

    menuLookAndFeel->setColour (PopupMenu::backgroundColourId, backgroundColour.withAlpha ((uint8) 0xdc));
    menuLookAndFeel->setColour (PopupMenu::highlightedBackgroundColourId, accent);

    comboLookAndFeel->setColour (ComboBox::backgroundColourId, accent);
    comboLookAndFeel->setColour (ComboBox::buttonColourId, accent);
    comboLookAndFeel->setColour (PopupMenu::backgroundColourId, backgroundColour);
    comboLookAndFeel->setColour (PopupMenu::highlightedBackgroundColourId, accent);

    dialogLookAndFeel->setColour (AlertWindow::backgroundColourId, backgroundColour);
    dialogLookAndFeel->setColour (AlertWindow::outlineColourId, Colour (0xffffffff));
    dialogLookAndFeel->setColour (AlertWindow::textColourId, Colour (0xffffffff));
    dialogLookAndFeel->setColour (TextEditor::backgroundColourId, accent);
    dialogLookAndFeel->setColour (TextEditor::outlineColourId, Colours::lightgrey.darker (0.4f));
    dialogLookAndFeel->setColour (TextButton::buttonColourId, backgroundColour);
}

void PresetMenuComponent::resized()
{
    const auto width = (float) getWidth();
    menuLookAndFeel->popupFontHeight = width * 0.05f;

    const auto inset = (int) (width * 0.007f);
    auto area = getLocalBounds();
    area.removeFromLeft (inset);
    area.removeFromTop (inset);
    area.removeFromRight (inset);
    area.removeFromBottom (inset);

    Grid grid;
    grid.templateRows = { Grid::TrackInfo (Grid::Fr (1)) };
    grid.templateColumns = { Grid::TrackInfo (Grid::Fr (4)) };
    grid.rowGap = Grid::Px (width * 0.012f);
    grid.columnGap = Grid::Px (width * 0.012f);
    grid.items = { GridItem (*presetSelector) };
    grid.performLayout (area);
}

//==============================================================================
void PresetMenuComponent::markMenusOutOfDate()
{
    // Built when next needed: the main menu builds them before it shows, the arrows
    // when they are out of date. A bar that is never shown (the editor base keeps one
    // out of sight) never reads the preset folders.
    menusOutOfDate = true;
}

void PresetMenuComponent::rebuildMenusIfOutOfDate()
{
    if (menusOutOfDate)
        rebuildMenus();
}

void PresetMenuComponent::rebuildMenus()
{
    menusOutOfDate = false;
    items.clear();

    for (auto* menu : { &mainMenu, &factoryMenu, &collaboratorsMenu, &communityMenu, &userMenu })
        menu->clear();

    // The presets take their IDs first (default preset, then the four folder trees,
    // hidden ones included), so the commands can be placed clear of them.
    PopupMenu defaultRow;
    const auto defaultFile = model.getDefaultPresetFile();

    if (defaultFile.existsAsFile())
        addPresetToMenu (defaultFile, defaultRow);

    const auto presetsFolder = model.getPresetsFolder();

    if (presetsFolder.getFullPathName().isNotEmpty())
    {
        // Natural order, or the order numbers of folders and presets.
        const PresetManagerModel::EntryOrder order = sortNaturally
            ? PresetManagerModel::EntryOrder (ZEK::NaturalFileOrder::comesBefore)
            : [] (const PresetFolderWalk::Entry& a, const PresetFolderWalk::Entry& b)
              {
                  return PresetFileComparator::compareElements (a.file, b.file) < 0;
              };

        const auto current = model.getCurrentPresetFile();

        for (const auto& [name, menu] : { std::pair (factoryFolderName, &factoryMenu),
                                          std::pair (collaboratorsFolderName, &collaboratorsMenu),
                                          std::pair (communityFolderName, &communityMenu),
                                          std::pair (userFolderName, &userMenu) })
            ZEK::PresetMenuList::addFolder (model.scanPresetFolder (presetsFolder.getChildFile (name), order), *menu, current,
                                          [this] (const File& preset, PopupMenu& m) { addPresetToMenu (preset, m); });
    }

    // A chosen ID must name one row only. Commands keep their IDs while the presets
    // stay below them; a longer list moves all shown commands just above it.
    const auto numItems = (int) items.size();
    auto lowestCommandId = std::numeric_limits<int>::max();

    if (showFileItems)
        lowestCommandId = std::min ({ lowestCommandId, importCommandId, exportCommandId, openFolderCommandId });

    if (showSaveItems)
        lowestCommandId = std::min ({ lowestCommandId, overwriteCommandId, saveAsNewCommandId });

    const auto shift = lowestCommandId <= numItems ? numItems - lowestCommandId + 1 : 0;
    shownCommands = {};

    if (showFileItems)
    {
        shownCommands.import = importCommandId + shift;
        shownCommands.exportPreset = exportCommandId + shift;
        shownCommands.openFolder = openFolderCommandId + shift;
        mainMenu.addItem (shownCommands.import, "Import presets...");
        mainMenu.addItem (shownCommands.exportPreset, "Export current preset...");
        mainMenu.addItem (shownCommands.openFolder, "Open preset folder");
        mainMenu.addSeparator();
    }

    if (showSaveItems)
    {
        const auto canOverwrite = model.changed.load() && ! model.isFactoryPreset (model.getCurrentPresetFile());
        shownCommands.overwrite = overwriteCommandId + shift;
        shownCommands.saveAsNew = saveAsNewCommandId + shift;
        mainMenu.addItem (shownCommands.overwrite, "Overwrite current preset", canOverwrite);
        mainMenu.addItem (shownCommands.saveAsNew, "Save as new preset...");
        mainMenu.addSeparator();
    }

    for (PopupMenu::MenuItemIterator it (defaultRow); it.next();)
        mainMenu.addItem (it.getItem());

    if (showFactoryPresets)
        mainMenu.addSubMenu ("Factory Presets", factoryMenu, true);

    if (showCollaboratorPresets)
        mainMenu.addSubMenu ("ZEK Collaborators", collaboratorsMenu, true);

    if (showCommunityPresets)
        mainMenu.addSubMenu ("ZEK Community Presets", communityMenu, true);

    mainMenu.addSubMenu ("User Presets", userMenu, true);
}

void PresetMenuComponent::addPresetToMenu (const File& file, PopupMenu& menu)
{
    const auto itemId = (int) items.size() + 1;
    items.push_back ({ itemId, file });

    PopupMenu::Item item (file.getFileNameWithoutExtension());
    item.itemID = itemId;
    item.isEnabled = true;
    item.isTicked = model.isCurrentPreset (file);

    // The icon is drawn beside the name by the menu's look.
    if (menuIcon.isValid())
    {
        auto icon = std::make_unique<DrawableImage>();
        icon->setImage (menuIcon);
        item.image = std::move (icon);
    }

    menu.addItem (std::move (item));
}

//==============================================================================
void PresetMenuComponent::selectPreviousPreset()
{
    stepPreset (-1);
}

void PresetMenuComponent::selectNextPreset()
{
    stepPreset (1);
}

void PresetMenuComponent::stepPreset (int step)
{
    rebuildMenusIfOutOfDate();

    if (const auto* item = ZEK::PresetMenuList::neighbour (items, model.getCurrentPresetFile().getFullPathName(), step))
        model.loadPreset (item->presetFile, false);
}

void PresetMenuComponent::showPresetMenu (const MouseEvent& e)
{
    // The label opens its editor on the second press's release: whether the name can
    // be edited is settled at every press.
    updateNameEditing (model.getCurrentPresetFile());

    if (e.mods.isLeftButtonDown())
    {
        // It may be the first press of a double-click, which edits the name in place:
        // the menu's window would take the second click, so the menu waits.
        nameClick->pressed (e);
        return;
    }

    nameClick->cancel();

    if (e.mods.isRightButtonDown() && showMidiLearnMenu)
    {
        const auto current = model.getCurrentPresetFile();

        ZEKMidiMapping mapping;
        mapping.type = ZEKMidiMapping::typePreset;
        mapping.signal = 0;
        mapping.data1 = current.getFullPathName();
        mapping.custom_value = -1;
        mapping.number = -1;
        mapping.value = -1;

        showPresetMidiLearnMenu ("Preset: " + current.getFileName(), mapping);
    }
}

void PresetMenuComponent::showMainMenu()
{
    rebuildMenus();
    mainMenu.setLookAndFeel (useDefaultLookAndFeel ? nullptr : menuLookAndFeel.get());

    ZEK::DialogLayer::showMenu (*this, mainMenu,
                                PopupMenu::Options().withTargetComponent (this).withMinimumWidth (195),
                                [this, shownItems = items, commands = shownCommands] (int result)
                                {
                                    onMainMenuResult (result, shownItems, commands);
                                });
}

void PresetMenuComponent::onMainMenuResult (int result, const std::vector<PresetMenuItem>& shownItems,
                                            ShownCommands commands)
{
    // Only the rows of the menu as it was shown: a command that was not shown has
    // ID 0 here, which no chosen row carries.
    if (result == 0)
        return;

    if (result == commands.overwrite)
        overwriteCurrentPreset();
    else if (result == commands.saveAsNew)
        showNewPresetDialog();
    else if (result == commands.openFolder)
        openPresetFolder();
    else if (result == commands.import)
        showImportPresetsDialog();
    else if (result == commands.exportPreset)
        exportCurrentPreset();
    else if (result >= 1 && result <= (int) shownItems.size())
        model.loadPreset (shownItems[(size_t) result - 1].presetFile, true);
}

void PresetMenuComponent::showPresetMidiLearnMenu (const String& title, const ZEKMidiMapping& mapping)
{
    PopupMenu menu;

    if (! useDefaultLookAndFeel)
        menu.setLookAndFeel (menuLookAndFeel.get());

    menu.addSectionHeader (title);
    menu.addSeparator();
    menu.addItem ("MIDI learn...", [this, mapping]
    {
        if (onMidiLearn)
            onMidiLearn (mapping);
    });

    ZEK::DialogLayer::showMenu (*this, menu, PopupMenu::Options().withTargetComponent (this));
}

void PresetMenuComponent::openPresetFolder()
{
    ZEK::DesktopLauncher::openFolder (model.getPresetsFolder());
}

//==============================================================================
void PresetMenuComponent::renamePreset (const String& newName)
{
    const auto currentName = model.getCurrentPresetFile().getFileNameWithoutExtension();

    // Escape and a click elsewhere put the old name back before it gets here.
    if (newName == currentName)
        return;

    if (! PresetManagerModel::isValidName (newName))
        ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "Rename preset", "Invalid preset name");
    else if (model.renameCurrentPreset (newName))
    {
        // Nothing was loaded: the changes stay, and the bar follows the renamed file.
        applyPresetChange (model.getCurrentPresetFile().getFullPathName());
        return;
    }

    // Refused: once the label has taken the typed text, it shows the file's name again.
    asyncGuard.post ([this]
    {
        presetSelector->setPresetName (model.getCurrentPresetFile().getFileNameWithoutExtension());
    });
}

void PresetMenuComponent::presetChanged (String presetPath)
{
    if (MessageManager::existsAndIsCurrentThread())
        applyPresetChange (presetPath);
    else
        asyncGuard.post ([this, presetPath] { applyPresetChange (presetPath); });
}

void PresetMenuComponent::applyPresetChange (const String& presetPath)
{
    shownPresetPath = presetPath;
    presetSelector->setPresetName (File::createFileWithoutCheckingPath (presetPath).getFileNameWithoutExtension());
    updateNameEditing (File::createFileWithoutCheckingPath (presetPath));
    markMenusOutOfDate();
}

void PresetMenuComponent::updateNameEditing (const File& preset)
{
    // A factory preset keeps its name, so its name opens no editor.
    presetSelector->nameLabel.setEditable (false, ! model.isFactoryPreset (preset), true);
}

void PresetMenuComponent::timerCallback()
{
    // A host restoring its state sets the current preset without telling anyone.
    const auto current = model.getCurrentPresetFile().getFullPathName();

    if (current != shownPresetPath)
        applyPresetChange (current);

    updateNameStyle();
}

void PresetMenuComponent::updateNameStyle()
{
    // The factory test is made only while there are changes; the model reads the file
    // only when it changed.
    const auto italic = model.changed.load() && ! model.isFactoryPreset (model.getCurrentPresetFile());
    const auto style = italic ? Font::italic : Font::plain;

    auto& label = presetSelector->nameLabel;
    auto font = label.getFont();

    if (font.getStyleFlags() != style)
    {
        font.setStyleFlags (style);
        label.setFont (font);
    }
}
//==============================================================================
// Dialogs. Each acts on what it asked about: an answer that arrives after the
// current preset has changed leaves the new one alone.

LookAndFeel* PresetMenuComponent::dialogLook()
{
    return useDefaultLookAndFeel ? nullptr : dialogLookAndFeel.get();
}

void PresetMenuComponent::deleteCurrentPreset()
{
    const auto file = model.getCurrentPresetFile();

    if (model.isFactoryPreset (file))
    {
        ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::InfoIcon, "Delete preset",
                                          "You can't delete factory presets");
        return;
    }

    ZEK::DialogLayer::showAlert (*this, question ("Delete preset", "Delete current preset?", dialogLook()),
                                 [this, file] (const ZEK::AlertResult& answer)
    {
        if (answer.button != 1 || ! model.isCurrentPreset (file)
            || model.isFactoryPreset (file) || ! model.isValidPresetFile (file))
            return;

        if (! file.deleteFile())
        {
            ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "Delete preset",
                                              "The preset could not be deleted");
            return;
        }

        model.loadPreset (model.getDefaultPresetFile(), false);
    });
}

void PresetMenuComponent::showLoadPresetDialog()
{
    ZEK::PresetChooser::showLoadPresetDialog (*this, model);
}

void PresetMenuComponent::exportCurrentPreset()
{
    const auto chooser = ZEK::PresetChooser::request (model, "Export current preset",
                                                      FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                                                          | FileBrowserComponent::warnAboutOverwriting);

    ZEK::DialogLayer::chooseFiles (*this, chooser, [this] (const Array<File>& files)
    {
        if (files.isEmpty() || files.getFirst().getFileNameWithoutExtension().isEmpty())
            return;

        // Written with the preset extension, so the model takes it as a preset. The
        // chooser only warned about the name as typed, so a file of the longer name
        // is asked about here.
        auto file = files.getFirst();

        if (! file.hasFileExtension (model.presetExtension))
            file = file.getSiblingFile (file.getFileName() + "." + model.presetExtension);

        if (file.existsAsFile())
            confirmOverwriteExisting ([this, file] { savePresetToFile (file); });
        else
            savePresetToFile (file);
    });
}

void PresetMenuComponent::showImportPresetsDialog()
{
    const auto chooser = ZEK::PresetChooser::request (model, "Import presets",
                                                      FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles
                                                          | FileBrowserComponent::canSelectMultipleItems);

    ZEK::DialogLayer::chooseFiles (*this, chooser, [this] (const Array<File>& files)
    {
        if (! files.isEmpty())
            importPresetFiles (files);
    });
}

void PresetMenuComponent::showImportPresetFolderDialog()
{
    ZEK::FileChooserRequest chooser;
    chooser.title = "Import presets";
    chooser.startFolder = model.getPresetsFolder();
    chooser.flags = FileBrowserComponent::openMode | FileBrowserComponent::canSelectDirectories;

    ZEK::DialogLayer::chooseFiles (*this, chooser, [this] (const Array<File>& chosen)
    {
        if (chosen.isEmpty() || ! chosen.getFirst().isDirectory())
            return;

        // Every file below the folder, hidden ones included, with the preset extension
        // in any case (as the model takes it); in a fixed order, so a clash of names
        // between sub-folders always asks about the same file.
        Array<File> files;

        for (const auto& file : PresetFolderWalk::filesIn (PresetFolderWalk::walk (chosen.getFirst())))
            if (file.hasFileExtension (model.presetExtension))
                files.add (file);

        if (files.isEmpty())
            return;

        ZEK::NaturalFileOrder::sort (files);
        importPresetFiles (files);
    });
}

void PresetMenuComponent::importPresetFiles (const Array<File>& files)
{
    const auto banks = model.getUserBanks();

    ZEK::AlertRequest dialog;
    dialog.title = "Import presets";
    dialog.fields = { ZEK::DialogField::comboBox ("bank_name", "Bank", banks, true, banks.isEmpty() ? "Bank 1" : "") };
    dialog.buttons = { { "Cancel", 0 }, { "Import", 1 } };

    ZEK::DialogLayer::showAlert (*this, dialog, [this, files] (const ZEK::AlertResult& answer)
    {
        if (answer.button != 1)
            return;

        // An empty bank means the "User" folder itself.
        const auto bank = answer.text ("bank_name");

        if (bank.isNotEmpty() && ! PresetManagerModel::isValidName (bank))
        {
            ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "Import presets", "Invalid bank name");
            return;
        }

        auto job = std::make_shared<ImportJob>();
        job->bankFolder = model.getUserSaveFolder (bank);

        // Without a bank folder nothing can be copied, and the report says so.
        if (job->bankFolder.isDirectory())
            job->files = files;

        continueImport (job);
    });
}

void PresetMenuComponent::continueImport (std::shared_ptr<ImportJob> job)
{
    while (job->next < job->files.size())
    {
        const auto source = job->files[job->next++];
        const auto target = job->bankFolder.getChildFile (source.getFileName());

        if (! model.isValidPresetFile (source))
            continue;

        if (target == source)
        {
            ++job->imported; // already in that bank
            continue;
        }

        if (target.existsAsFile())
        {
            const auto ask = question ("Import presets", "Overwrite existing preset?\n" + target.getFileName(), dialogLook());

            ZEK::DialogLayer::showAlert (*this, ask, [this, job, source, target] (const ZEK::AlertResult& answer)
            {
                if (answer.button == 1 && copyPresetFile (source, target))
                    ++job->imported;

                continueImport (job);
            });
            return;
        }

        if (copyPresetFile (source, target))
            ++job->imported;
    }

    finishImport (*job);
}

void PresetMenuComponent::finishImport (const ImportJob& job)
{
    markMenusOutOfDate();
    ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::InfoIcon, "Import presets",
                                      String (job.imported) + " preset/s imported");
}

void PresetMenuComponent::showNewPresetDialog()
{
    const auto banks = model.getUserBanks();

    auto bankField = ZEK::DialogField::comboBox ("bank_name", "Bank", banks, true, banks.isEmpty() ? "Bank 1" : "");
    bankField.lookAndFeel = useDefaultLookAndFeel ? nullptr : comboLookAndFeel.get();

    ZEK::AlertRequest dialog;
    dialog.title = "New preset";
    dialog.lookAndFeel = dialogLook();
    dialog.fields = { bankField, ZEK::DialogField::textEditor ("preset_name", "Preset", "New Preset") };
    dialog.buttons = { { "Cancel", 0 }, { "Save", 1, KeyPress (KeyPress::returnKey) } };

    ZEK::DialogLayer::showAlert (*this, dialog, [this] (const ZEK::AlertResult& answer)
    {
        if (answer.button == 1)
            saveNewPreset (answer.text ("bank_name"), answer.text ("preset_name"));
    });
}

void PresetMenuComponent::saveNewPreset (const String& bank, const String& name)
{
    // Names are checked before any folder or file is made; an empty bank means the
    // "User" folder itself.
    const auto bankIsValid = bank.isEmpty() || PresetManagerModel::isValidName (bank);

    if (! PresetManagerModel::isValidName (name) || ! bankIsValid)
    {
        ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "New preset",
                                          PresetManagerModel::isValidName (name) ? "Invalid bank name"
                                                                                 : "Invalid preset name");
        return;
    }

    const auto folder = model.getUserSaveFolder (bank);

    if (! folder.isDirectory())
    {
        showSaveError();
        return;
    }

    const auto file = folder.getChildFile (name + "." + model.presetExtension);

    if (file.existsAsFile())
        confirmOverwriteExisting ([this, file] { savePresetToFile (file); });
    else
        savePresetToFile (file);
}

void PresetMenuComponent::confirmOverwriteExisting (std::function<void()> onYes)
{
    ZEK::DialogLayer::showAlert (*this, question ("New preset", "Overwrite existing preset?", dialogLook()),
                                 [onYes = std::move (onYes)] (const ZEK::AlertResult& answer)
    {
        if (answer.button == 1)
            onYes();
    });
}

void PresetMenuComponent::savePresetToFile (const File& file)
{
    auto xml = processor != nullptr ? processor->createPresetXml() : nullptr;

    if (xml == nullptr)
    {
        showSaveError();
        return;
    }

    // A preset the user saves is never a factory preset.
    xml->removeAttribute ("type");

    if (! writePresetXml (*xml, file))
    {
        showSaveError();
        return;
    }

    model.presetFileWritten (file);
    markMenusOutOfDate();
    model.loadPreset (file, false);
}

void PresetMenuComponent::overwriteCurrentPreset()
{
    const auto file = model.getCurrentPresetFile();

    ZEK::AlertRequest ask;
    ask.title = "Overwrite Preset";
    ask.message = "Are you sure you want to overwrite current preset?";
    ask.buttons = { { "No", 0 }, { "Yes", 1, KeyPress (KeyPress::returnKey) } };

    ZEK::DialogLayer::showAlert (*this, ask, [this, file] (const ZEK::AlertResult& answer)
    {
        // A preset whose file is gone has nothing to overwrite.
        if (answer.button != 1 || ! model.isCurrentPreset (file) || ! file.existsAsFile())
            return;

        auto written = false;

        if (overwriteDirectly)
        {
            // Written as it stands, factory mark included.
            auto xml = processor != nullptr ? processor->createPresetXml() : nullptr;
            written = xml != nullptr && writePresetXml (*xml, file);

            if (written)
                model.presetFileWritten (file);
        }
        else
        {
            written = model.overwriteCurrentPreset();
        }

        // The changes stay marked as unsaved.
        if (! written)
            showSaveError();
    });
}

bool PresetMenuComponent::writePresetXml (XmlElement& xml, const File& file)
{
    if (onBeforeSave)
        onBeforeSave (&xml);

    return model.writePreset (xml, file);
}

void PresetMenuComponent::showSaveError()
{
    ZEK::DialogLayer::showMessageBox (*this, MessageBoxIconType::WarningIcon, "Save preset",
                                      "An error occurred while saving your preset");
}
} // namespace juce
