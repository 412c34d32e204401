// The framework's editor: the container tree every product editor fills, the
// editor sizes and UI scale, the settings store, the framework's overlays and
// menus, and the 33 ms tick.
//
// A product editor derives from it, registers its sizes, puts its controls into
// mainContainer.view and selects a size:
//
//     MyEditor (MyProcessor& p)
//         : ZEKAudioProcessorEditorBase (p, "Vantrel", "Vantrel Zirna", "1.0.4", buildStamp)
//     {
//         repaintEveryTick = false;
//         addGuiSize ({ 1, "Small", 0.7f });
//         addGuiSize ({ 2, "Medium", 0.8f });
//         addGuiSize ({ 3, "Large", 0.9f });
//         mainContainer.width = 600;
//         mainContainer.viewHeight = 864;
//         setupSlider (knob, &mainContainer.view, &knobLook, juce::Slider::RotaryVerticalDrag);
//         ...
//         selectGuiSize (settings.getGuiSize());   // scales, sizes and lays out the editor
//     }
//
//     ~MyEditor() override { settings.save(); }
//
// Everything here runs on the message thread.
#pragma once

#include "ui/panels/AboutComponent.h"
#include "ui/widgets/BubbleMessageComponent.h"
#include "ui/widgets/ContextualHelpManager.h"
#include "ui/widgets/ControlSetupCallbacks.h"
#include "ui/panels/InputCalibrationComponent.h"
#include "ui/panels/InputCalibrationListener.h"
#include "ui/widgets/PopupMenuLookAndFeel.h"
#include "ui/presets/PresetMenuComponent.h"
#include "ui/editor/ZEKGuiSize.h"
#include "ui/panels/ZEKMainContainerComponent.h"
#include "ui/panels/ZEKMidiLearnComponent.h"
#include "ui/panels/ZEKMidiMappingsComponent.h"
#include "ui/panels/ZEKPluginSettings.h"
#include "ui/widgets/ZEKSlider.h"
#include "ui/panels/ZEKTempoBoxComponent.h"
#include "framework/ZEKAudioProcessorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    The editor of a processor derived from ZEKAudioProcessorBase.

    It holds mainContainer (top bar, view, bottom bar, in design units) with the
    about panel, the MIDI mapping panel, the MIDI learn overlay, the calibration
    panel and the help bubble as hidden children over them; the registry of
    editor sizes and the UI scale; the settings store ("plugin.settings", which
    the product saves when it closes); the generic preset bar (never shown; the
    main menu uses its dialogs); the main menu (built, never shown by the
    framework); a tempo box (never shown); a tooltip window; and a 33 ms timer
    that runs updateEditor.

    Looks outlive what they draw: popupLook is made before, and destroyed after,
    the size box, the main menu and any menu shown with it.
*/
class ZEKAudioProcessorEditorBase : public juce::AudioProcessorEditor,
                                    public juce::Button::Listener,
                                    public juce::Timer,
                                    public juce::InputCalibrationListener,
                                    public juce::ContextualHelpManager,
                                    public juce::ZEKTempoBoxComponent::TempoListener
{
public:
    /** The size selected when a size id is not registered ("Medium"). */
    static constexpr int defaultGuiSizeId = 2;
    /** Period of the editor tick, in milliseconds. */
    static constexpr int tickIntervalMs = 33;
    /** How long the help bubble stays fully visible, in milliseconds. */
    static constexpr int helpDisplayMs = 500;

    /** Builds the container tree and the framework's panels for processor (which
        must outlive the editor). The texts go to the about panel. Sets no size:
        the product registers its sizes and selects one. */
    ZEKAudioProcessorEditorBase (ZEKAudioProcessorBase& processor,
                                 const juce::String& maker,
                                 const juce::String& productName,
                                 const juce::String& version,
                                 const juce::String& buildStamp);

    /** Closes the editor's open menus and dialogs, stops the tick and tells the
        processor that the editor is no longer visible. */
    ~ZEKAudioProcessorEditorBase() override;

    //==========================================================================
    /** A double click on a control the editor listens to asks for its reset. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** A mouse-up with Ctrl (command) held on such a control asks for its reset. */
    void mouseUp (const juce::MouseEvent& e) override;
    /** Keeps the processor's editorVisible equal to the editor's visibility. */
    void visibilityChanged() override;
    /** Fills black. */
    void paint (juce::Graphics& g) override;
    /** Scales mainContainer and the MIDI mapping panel to the design size; the
        menus' font is 25 x uiScale pixels. */
    void resized() override;
    /** The index of the parameter a ZEKParametrizable control is bound to; -1
        for any other control or one bound to none. */
    int getControlParameterIndex (juce::Component& control) override;

    //==========================================================================
    /** One tick: shows the MIDI learn overlay while a learn is armed, then the
        event it learnt; repaints the whole editor when repaintEveryTick is set.
        Products that override it call it first. */
    virtual void updateEditor();

    /** A reset gesture on control (double click, Ctrl-click); does nothing here. */
    virtual void controlResetRequested (juce::Component* control);

    /** Places a knob in parent as juce::setupSlider does, then: its reset click
        is Alt-click in the AAX format (Ctrl-click elsewhere), its right-click
        menu follows parameterMenuEnabled and offers "MIDI learn...", which arms
        the processor's MIDI learn. */
    virtual void setupSlider (juce::ZEKSlider& slider, juce::Component* parent,
                              juce::LookAndFeel* look, juce::Slider::SliderStyle style);

    /** Applies a UI scale and resizes the editor (keeping its position) to the
        container's design size x scale, each side computed in single precision
        and truncated. Without force, the scale already applied changes nothing.
        With scaleByTransform the container is drawn through a scale transform
        and laid out in design units (uiScale stays 1). */
    virtual void setScale (float scale, bool force);

    //==========================================================================
    /** Runs updateEditor. */
    void timerCallback() override;
    /** The calibration panel was cancelled: the processor's hook. */
    void calibrationCancelled() override;
    /** Shows text in the help bubble pointing at control (for a knob, at its hit
        box: the top moved down by hitBoxTop, the right edge by
        hitBoxRightAdjust), for half a second, then fades it. Empty text shows
        nothing. */
    void showHelp (juce::Component& control, const juce::String& text) override;
    /** The tempo box's new tempo goes to the processor's hook, when finite. */
    void tempoChanged (float bpm) override;
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}

    //==========================================================================
    /** Registers a size and lists it in the size box; like any combo-box item,
        one with an empty name or id 0 is registered but not listed. A size
        registered again under the same id replaces the entry and the listed
        name. */
    void addGuiSize (const ZEKGuiSize& size);

    /** Applies the scale of the size registered under id and stores id in the
        settings; the size box shows it. An id that is not registered selects
        defaultGuiSizeId instead; when that is not registered either, the scale
        becomes 1.0 and the settings keep what they hold. */
    void selectGuiSize (int id);

    /** Bounds in design units, each multiplied by uiScale and rounded to the
        nearest integer (ties to even). */
    void setScaledBounds (juce::Component& c, int x, int y, int width, int height);

    /** Bounds in design units, drawn through a scale of uiScale. */
    void setTransformedBounds (juce::Component& c, int x, int y, int width, int height);

    /** The plug-in format the processor runs in ("VST3", "AAX", ...). */
    juce::String getWrapperTypeName() const;

    /** The name of a JUCE wrapper type: "Undefined", "VST", "VST3", "Audio Unit",
        "Audio Unit v3", "AAX", "Standalone", "Unity"; "Unknown" for any other. */
    static juce::String wrapperTypeName (int wrapperType);

    //==========================================================================
    /** Fills mainMenu: "Presets" (while showPresetsMenu) with load, delete,
        import and open-folder; "Live" (while the processor offers live sets)
        with load, save and clear; "MIDI" (while it offers MIDI mappings) with
        load and save. Its items carry their actions. */
    void buildMainMenu();

    /** Shows mainMenu through the dialog layer, owned by this editor. */
    void showMainMenu (const juce::PopupMenu::Options& options = {});

    /** File choosers in the processor's live-set folder: load a live set into
        the live model, or save it (asking before overwriting) and load it back.
        A file that cannot be read or written changes nothing and says so. */
    void showLoadLiveSetDialog();
    void showSaveLiveSetDialog();

    /** File choosers in the processor's MIDI folder: add a file's mappings to
        those held, or save them (asking before overwriting) and make the file
        the model's current one. A file that cannot be read or written changes
        nothing and says so. */
    void showLoadMidiMappingsDialog();
    void showSaveMidiMappingsDialog();

    /** Empties the preset of every scene of the live set (nothing else changes,
        nobody is told, nothing is saved). */
    void clearCurrentLiveSet();

    /** While the MIDI learn overlay is shown: shows the event the processor
        learnt. */
    void updateMidiLearnDisplay();

    //==========================================================================
    ZEKAudioProcessorBase& processorBase;            // the processor, as the framework's type

    std::unique_ptr<ControlSetupCallbacks> controlSetup;
    ZEK::PopupMenuLookAndFeel popupLook;             // size box and main menu; outlives both
    ZEKMainContainerComponent mainContainer;         // visible child
    juce::PresetMenuComponent presetMenu;            // generic preset bar; in no parent
    juce::AboutComponent aboutPanel;                 // hidden child of mainContainer
    juce::ZEKMidiMappingsComponent midiMappingsPanel;// hidden child of mainContainer
    juce::ZEKMidiLearnComponent midiLearnOverlay;    // hidden child of mainContainer
    juce::ZEKTempoBoxComponent tempoBox;             // in no parent
    ZEKPluginSettings settings { ZEKPluginSettings::getDefaultFile() };
    bool repaintEveryTick = true;                    // repaint the whole editor on each tick
    bool scaleByTransform = false;                   // scale through a transform, lay out in design units
    bool showPresetsMenu = true;                     // the main menu has its "Presets" section
    juce::ComboBox sizeBox;                          // the sizes; choosing one selects it
    std::unique_ptr<juce::PopupMenu> mainMenu;       // filled by buildMainMenu
    juce::InputCalibrationComponent calibrationPanel;// hidden child of mainContainer
    juce::HashMap<int, ZEKGuiSize> guiSizes;         // registered sizes by id
    ZEK::BubbleMessageComponent helpBubble;          // hidden child of mainContainer
    float uiScale = -1.0f;                           // -1 until a scale is applied
    bool parameterMenuEnabled = false;               // knobs and buttons offer their parameter menu
    juce::TooltipWindow tooltipWindow;               // hidden child of the editor

private:
    /** Asks for a file in folder (made when missing) and hands it to onChosen;
        when that returns false, warns with failureMessage under the title. */
    void chooseFile (const juce::String& title, const juce::File& folder, const juce::String& wildcard,
                     bool forSaving, const juce::String& failureMessage,
                     std::function<bool (const juce::File&)> onChosen);
    void setupImageButton (juce::ZEKSimpleImageButton& button, juce::Component* parent,
                           juce::Image& normal, juce::Image& over, juce::Image& down);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKAudioProcessorEditorBase)
};
