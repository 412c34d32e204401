/*
 * Sets up and runs the shared editor. The constructor adds the container and its hidden overlays,
 * styles the popups, builds the main menu and starts a timer whose callback handles queued input
 * and then the overridable updateEditor. Sizing goes through selectGuiSize, which maps a
 * registered id to a scale and stores it in the settings, and setScale, which resizes the editor
 * from the container's width and three heights. The menu's live set and MIDI items route through
 * chooseFile, which shows a chooser and warns when the file's handler reports failure. The
 * destructor closes dialogs and releases popupLook before stopping the timer.
 */
#include "ui/editor/ZEKAudioProcessorEditorBase.h"

#include "ui/dialogs/DialogLayer.h"
#include "ui/widgets/PendingInput.h"
#include "ui/panels/MidiLearnDisplay.h"
#include "ui/widgets/ZEKParametrizable.h"

#include <cmath>

ZEKAudioProcessorEditorBase::ZEKAudioProcessorEditorBase (ZEKAudioProcessorBase& p,
                                                          const juce::String& maker,
                                                          const juce::String& productName,
                                                          const juce::String& version,
                                                          const juce::String& buildStamp)
    : juce::AudioProcessorEditor (p),
      processorBase (p),
      presetMenu (&p, *p.presetManager),
      aboutPanel (maker, productName, version, buildStamp)
{
    // Opaque is correct because paint fills the whole editor with black.
    setOpaque (true);
    addAndMakeVisible (mainContainer);

    aboutPanel.wrapperType = getWrapperTypeName();
    // Overlays are added hidden, with addChildComponent, and are shown when they are needed.
    mainContainer.addChildComponent (aboutPanel);

    midiMappingsPanel.setModel (*processorBase.midiMappingModel);
    mainContainer.addChildComponent (midiMappingsPanel);

    ZEK::MidiLearnDisplay::attach (processorBase, midiLearnOverlay);
    mainContainer.addChildComponent (midiLearnOverlay);

    calibrationPanel.listener = this;
    mainContainer.addChildComponent (calibrationPanel);

    helpBubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::black);
    helpBubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffffffff));
    mainContainer.addChildComponent (helpBubble);

    tempoBox.setTooltip ("Host BPM Sync");
    tempoBox.listener = this;

    // Control creation is routed to setupSlider and setupImageButton, so every slider and button
    // gets the parameter menu and MIDI learn wiring.
    controlSetup = std::make_unique<ControlSetupCallbacks>();
    controlSetup->sliderSetup = [this] (juce::ZEKSlider& slider, juce::Component* parent,
                                        juce::LookAndFeel* look, juce::Slider::SliderStyle style)
    {
        setupSlider (slider, parent, look, style);
    };
    controlSetup->imageButtonSetup = [this] (juce::ZEKSimpleImageButton& button, juce::Component* parent,
                                             juce::Image& normal, juce::Image& over, juce::Image& down)
    {
        setupImageButton (button, parent, normal, over, down);
    };

    // The background alpha of 220 out of 255 leaves the menu slightly see-through.
    popupLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff2a2a2a).withAlpha ((juce::uint8) 220));
    popupLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff464646));

    mainMenu = std::make_unique<juce::PopupMenu>();
    mainMenu->setLookAndFeel (&popupLook);
    // buildMainMenu reads showPresetsMenu and the processor flags at this point, so later changes
    // to them need another call.
    buildMainMenu();

    sizeBox.setLookAndFeel (&popupLook);
    // User choices in the combo box go through selectGuiSize.
    sizeBox.onChange = [this] { selectGuiSize (sizeBox.getSelectedId()); };

    tooltipWindow.setMillisecondsBeforeTipAppears (100);
    tooltipWindow.setOpaque (false);
    addChildComponent (tooltipWindow);

    startTimer (tickIntervalMs);
}

ZEKAudioProcessorEditorBase::~ZEKAudioProcessorEditorBase()
{
    // Menus shown with popupLook close before it goes. JUCE deletes a closed
    // menu's windows a moment later, so those still on the desktop are told to
    // let go of the look now.
    ZEK::DialogLayer::closeDialogsOf (*this);
    // The combo box's own popup also uses popupLook, so it is closed before the look is released.
    sizeBox.hidePopup();
    ZEK::DialogLayer::releaseLook (popupLook);
    stopTimer();
    processorBase.editorVisible = false;

    // These callbacks reach into this editor, so they are cleared.
    sizeBox.onChange = nullptr;
    tempoBox.listener = nullptr;
    calibrationPanel.listener = nullptr;
    midiLearnOverlay.onCancel = nullptr;
}

//==============================================================================
void ZEKAudioProcessorEditorBase::mouseDown (const juce::MouseEvent& e)
{
    // A double click requests a reset of the component under the mouse.
    if (e.getNumberOfClicks() == 2)
        controlResetRequested (e.eventComponent);
}

void ZEKAudioProcessorEditorBase::mouseUp (const juce::MouseEvent& e)
{
    // A command-modified click resets on release; under JUCE, isCommandDown is Ctrl outside macOS.
    if (e.mods.isCommandDown())
        controlResetRequested (e.eventComponent);
}

void ZEKAudioProcessorEditorBase::visibilityChanged()
{
    processorBase.editorVisible = isVisible();
}

void ZEKAudioProcessorEditorBase::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void ZEKAudioProcessorEditorBase::resized()
{
    // The height is in design units: top, view and bottom together.
    const auto height = mainContainer.topHeight + mainContainer.viewHeight + mainContainer.bottomHeight;

    // Both are scaled by uiScale, which is 1 in transform mode, so there they get design sizes.
    setScaledBounds (mainContainer, 0, 0, mainContainer.width, height);
    setScaledBounds (midiMappingsPanel, 0, 0, mainContainer.width, height);

    // The other overlays cover the container whenever they are shown.
    aboutPanel.setBounds (mainContainer.getLocalBounds());
    calibrationPanel.setBounds (mainContainer.getLocalBounds());

    // At a scale of 0.7, menu text is 17.5 high.
    popupLook.popupFontHeight = 25.0f * uiScale;
}

int ZEKAudioProcessorEditorBase::getControlParameterIndex (juce::Component& control)
{
    // Controls that are not ZEKParametrizable, or that have no parameter, give -1.
    if (auto* parametrizable = dynamic_cast<juce::ZEKParametrizable*> (&control))
        if (auto* parameter = parametrizable->getParameter())
            return parameter->getParameterIndex();

    return -1;
}

//==============================================================================
void ZEKAudioProcessorEditorBase::updateEditor()
{
    ZEK::MidiLearnDisplay::tick (processorBase, midiLearnOverlay, mainContainer);

    // With repaintEveryTick set, the whole editor repaints on every timer tick.
    if (repaintEveryTick)
        repaint();
}

// Does nothing by default; subclasses decide what a reset means.
void ZEKAudioProcessorEditorBase::controlResetRequested (juce::Component*)
{
}

void ZEKAudioProcessorEditorBase::setupSlider (juce::ZEKSlider& slider, juce::Component* parent,
                                               juce::LookAndFeel* look, juce::Slider::SliderStyle style)
{
    juce::setupSlider (slider, parent, look, style);

    // Alt-click reset is enabled only when the wrapper is AAX.
    slider.resetWithAlt = processorBase.wrapperType == juce::AudioProcessor::wrapperType_AAX;
    slider.showParameterMenu = parameterMenuEnabled;

    auto& processorRef = processorBase;
    // The lambda captures the processor by reference rather than capturing this.
    slider.parameterMenu.onMidiLearn = [&processorRef] (juce::ZEKMidiMapping mapping)
    {
        processorRef.startMidiLearn (mapping);
    };
    slider.parameterMenu.showMidiLearnItem = true;
}

void ZEKAudioProcessorEditorBase::setupImageButton (juce::ZEKSimpleImageButton& button, juce::Component* parent,
                                                    juce::Image& normal, juce::Image& over, juce::Image& down)
{
    button.setButtonImagesAndAddTo (parent, normal, over, down);
    button.showParameterMenu = parameterMenuEnabled;

    auto& processorRef = processorBase;
    button.parameterMenu.onMidiLearn = [&processorRef] (juce::ZEKMidiMapping mapping)
    {
        processorRef.startMidiLearn (mapping);
    };
    button.parameterMenu.showMidiLearnItem = true;
    // Setting the help manager lets the button send its help text to showHelp.
    button.helpManager = this;
}

void ZEKAudioProcessorEditorBase::setScale (float s, bool force)
{
    // Transform mode scales the container with an affine transform and keeps uiScale at 1, so
    // setScaledBounds keeps design units. The other mode stores the scale and passes it to the
    // container.
    if (scaleByTransform)
    {
        uiScale = 1.0f;
        mainContainer.setTransform (juce::AffineTransform::scale (s));
    }
    else
    {
        // The early return exists only in the second mode; transform mode always resizes.
        if (s == uiScale && ! force)
            return;

        uiScale = s;

        if (mainContainer.scale != s)
        {
            mainContainer.scale = s;
            mainContainer.setScale (s);
        }
    }

    // Single precision, truncated: 600 x 0.7 = 420, 864 x 0.7 = 604.
    const auto designHeight = mainContainer.bottomHeight + mainContainer.topHeight + mainContainer.viewHeight;
    const float width = (float) mainContainer.width * s;
    const float height = (float) designHeight * s;

    setSize ((int) width, (int) height);
}

//==============================================================================
void ZEKAudioProcessorEditorBase::timerCallback()
{
    // Queued input is handled before the editor update.
    ZEK::PendingInput::handleQueued();
    updateEditor();
}

void ZEKAudioProcessorEditorBase::calibrationCancelled()
{
    processorBase.inputCalibrationCancelled();
}

void ZEKAudioProcessorEditorBase::showHelp (juce::Component& control, const juce::String& text)
{
    // Empty text shows no bubble.
    if (text.isEmpty())
        return;

    juce::AttributedString message;
    // The font height is 1.5% of the container width: 600 wide gives 9.
    message.append (text, juce::Font ((float) mainContainer.getWidth() * 0.015f), juce::Colours::white);

    // The control's bounds, as the bubble (a child of mainContainer) sees them.
    auto target = control.getBoundsInParent();

    // Bounds are converted only when the control sits deeper than a direct child of mainContainer.
    if (auto* parent = control.getParentComponent(); parent != nullptr && parent != &mainContainer)
        target = mainContainer.getLocalArea (parent, target);

    // A knob points the bubble at its hit box.
    if (auto* slider = dynamic_cast<juce::ZEKSlider*> (&control))
    {
        target.setTop (target.getY() + slider->hitBoxTop);
        target.setRight (target.getRight() + slider->hitBoxRightAdjust);
    }

    helpBubble.showAt (target, message, helpDisplayMs);
}

void ZEKAudioProcessorEditorBase::tempoChanged (float bpm)
{
    // NaN or infinite tempos are dropped.
    if (std::isfinite (bpm))
        processorBase.tempoChanged ((double) bpm);
}

//==============================================================================
void ZEKAudioProcessorEditorBase::addGuiSize (const ZEKGuiSize& size)
{
    // The map always records the size, even when the box rejects it, so selectGuiSize can still
    // pick an unnamed size.
    guiSizes.set (size.id, size);

    // A combo box takes no item without a name or with id 0, and one id once:
    // a size registered again keeps its place in the list under its new name.
    if (size.name.isEmpty() || size.id == 0)
        return;

    if (sizeBox.indexOfItemId (size.id) >= 0)
        sizeBox.changeItemText (size.id, size.name);
    else
        sizeBox.addItem (size.name, size.id);
}

void ZEKAudioProcessorEditorBase::selectGuiSize (int id)
{
    // A size id that is not registered (an old or edited settings file) selects
    // the default size rather than an unlisted scale.
    if (! guiSizes.contains (id))
        id = defaultGuiSizeId;

    // If the default id is missing too, the scale falls back to 1 and the settings are left
    // untouched.
    if (! guiSizes.contains (id))
    {
        setScale (1.0f, false);
        return;
    }

    const auto entry = guiSizes[id];
    setScale (entry.scale, false);
    settings.setGuiSize (entry.id);

    // dontSendNotification stops onChange from calling selectGuiSize again.
    if (sizeBox.getSelectedId() != entry.id && sizeBox.indexOfItemId (entry.id) >= 0)
        sizeBox.setSelectedId (entry.id, juce::dontSendNotification);
}

void ZEKAudioProcessorEditorBase::setScaledBounds (juce::Component& c, int x, int y, int width, int height)
{
    // Each value is rounded after scaling: x = 10 at 0.75 gives 7.5, which rounds to 8.
    c.setBounds (juce::roundToInt ((float) x * uiScale), juce::roundToInt ((float) y * uiScale),
                 juce::roundToInt ((float) width * uiScale), juce::roundToInt ((float) height * uiScale));
}

void ZEKAudioProcessorEditorBase::setTransformedBounds (juce::Component& c, int x, int y, int width, int height)
{
    // Bounds stay unscaled, and the transform applies uiScale around them.
    c.setBounds (x, y, width, height);
    c.setTransform (juce::AffineTransform::scale (uiScale));
}

juce::String ZEKAudioProcessorEditorBase::getWrapperTypeName() const
{
    return wrapperTypeName ((int) processorBase.wrapperType);
}

juce::String ZEKAudioProcessorEditorBase::wrapperTypeName (int wrapperType)
{
    // The cases follow the order of juce::AudioProcessor::WrapperType from wrapperType_Undefined;
    // any later value gives "Unknown".
    switch (wrapperType)
    {
        case 0: return "Undefined";
        case 1: return "VST";
        case 2: return "VST3";
        case 3: return "Audio Unit";
        case 4: return "Audio Unit v3";
        case 5: return "AAX";
        case 6: return "Standalone";
        case 7: return "Unity";
        default: return "Unknown";
    }
}

//==============================================================================
void ZEKAudioProcessorEditorBase::buildMainMenu()
{
    auto& menu = *mainMenu;
    // The menu is cleared first, so a rebuild never duplicates items.
    menu.clear();

    // Each section appears only under its flag, so with all flags off the menu is empty.
    if (showPresetsMenu)
    {
        menu.addSectionHeader ("Presets");
        menu.addItem ("Load preset...", true, false, [this] { presetMenu.showLoadPresetDialog(); });
        menu.addItem ("Delete current preset...", true, false, [this] { presetMenu.deleteCurrentPreset(); });
        menu.addItem ("Import presets from folder...", true, false, [this] { presetMenu.showImportPresetFolderDialog(); });
        menu.addItem ("Open preset folder", true, false, [this] { presetMenu.openPresetFolder(); });
    }

    if (processorBase.liveSetsEnabled)
    {
        menu.addSectionHeader ("Live");
        menu.addItem ("Load Live Set...", true, false, [this] { showLoadLiveSetDialog(); });
        menu.addItem ("Save Live Set...", true, false, [this] { showSaveLiveSetDialog(); });
        menu.addItem ("Clear Current Live Set", true, false, [this] { clearCurrentLiveSet(); });
    }

    if (processorBase.midiMappingsEnabled)
    {
        menu.addSectionHeader ("MIDI");
        menu.addItem ("Load MIDI Mappings...", true, false, [this] { showLoadMidiMappingsDialog(); });
        menu.addItem ("Save MIDI Mappings...", true, false, [this] { showSaveMidiMappingsDialog(); });
    }
}

void ZEKAudioProcessorEditorBase::showMainMenu (const juce::PopupMenu::Options& options)
{
    // No result callback is passed, because each item carries its own action.
    ZEK::DialogLayer::showMenu (*this, *mainMenu, options);
}

void ZEKAudioProcessorEditorBase::chooseFile (const juce::String& title, const juce::File& folder,
                                              const juce::String& wildcard, bool forSaving,
                                              const juce::String& failureMessage,
                                              std::function<bool (const juce::File&)> onChosen)
{
    // A folder that cannot be made is still offered as the place to start.
    if (folder.getFullPathName().isNotEmpty() && ! folder.isDirectory())
        folder.createDirectory();

    ZEK::FileChooserRequest request;
    request.title = title;
    request.startFolder = folder;
    // A blank or whitespace-only wildcard becomes "*".
    request.patterns = wildcard.containsNonWhitespaceChars() ? wildcard : juce::String ("*");
    // Save mode warns before overwriting, and both modes select files only.
    request.flags = forSaving ? (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting)
                              : (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    request.nativeDialog = true;
    request.treatFilePackagesAsDirectories = false;

    ZEK::DialogLayer::chooseFiles (*this, request,
                                   [this, title, failureMessage, onChosen = std::move (onChosen)] (const juce::Array<juce::File>& files)
    {
        // A cancelled chooser gives an empty list and does nothing. Only the first file is used;
        // when onChosen returns false, a warning appears under the dialog's title.
        if (! files.isEmpty() && ! onChosen (files.getFirst()))
            ZEK::DialogLayer::showMessageBox (*this, juce::MessageBoxIconType::WarningIcon, title, failureMessage);
    });
}

void ZEKAudioProcessorEditorBase::showLoadLiveSetDialog()
{
    auto& model = *processorBase.liveModel;

    chooseFile ("Load Live Set", model.getLiveFolder(), model.getFileWildcard(), false,
                "The live set file could not be read",
                [this] (const juce::File& file) { return processorBase.liveModel->loadFromFile (file); });
}

void ZEKAudioProcessorEditorBase::showSaveLiveSetDialog()
{
    auto& model = *processorBase.liveModel;

    chooseFile ("Save Live Set", model.getLiveFolder(), model.getFileWildcard(), true,
                "The live set could not be saved", [this] (const juce::File& file)
    {
        auto& liveModel = *processorBase.liveModel;

        // A failed save returns false, so the warning is shown.
        if (! liveModel.saveToFile (file))
            return false;

        // Reloading from the file just written makes the model reflect the saved file.
        liveModel.loadFromFile (file);
        return true;
    });
}

void ZEKAudioProcessorEditorBase::showLoadMidiMappingsDialog()
{
    auto& model = *processorBase.midiMappingModel;

    chooseFile ("Load MIDI Mappings", model.getMidiFolder(), model.getFileWildcard(), false,
                "The MIDI mappings file could not be read",
                [this] (const juce::File& file) { return processorBase.midiMappingModel->loadFromFile (file); });
}

void ZEKAudioProcessorEditorBase::showSaveMidiMappingsDialog()
{
    auto& model = *processorBase.midiMappingModel;

    chooseFile ("Save MIDI Mappings", model.getMidiFolder(), model.getFileWildcard(), true,
                "The MIDI mappings could not be saved", [this] (const juce::File& file)
    {
        auto& mappingModel = *processorBase.midiMappingModel;

        if (! mappingModel.saveToFile (file))
            return false;

        // currentFile changes only after a successful save.
        mappingModel.currentFile = file;
        return true;
    });
}

void ZEKAudioProcessorEditorBase::clearCurrentLiveSet()
{
    // Clears the preset of every scene in every group; the groups and scenes themselves stay.
    for (auto* group : processorBase.liveModel->groups)
        for (auto* scene : group->scenes)
            scene->preset = juce::String();
}

void ZEKAudioProcessorEditorBase::updateMidiLearnDisplay()
{
    ZEK::MidiLearnDisplay::updateMidiLearnDisplay (processorBase, midiLearnOverlay);
}
