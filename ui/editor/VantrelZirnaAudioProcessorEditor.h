// The product's editor: a fixed 600 x 864 design (980 with the bottom strip
// expanded) drawn at one of three scales, with the big knob of the page shown,
// its ring, halo and glow, the four mode switches and tabs, the section knobs
// of each page and sub-mode, the meters, the bottom strip with the filters,
// magnitude and mix, the preset bar, the hint line and the settings menu.
//
// Tools and tests drive it through its public operations:
//
//     VantrelZirnaAudioProcessorEditor editor (processor, processor.parameters);
//     editor.selectGuiSize (1);        // "Small": scale 0.7
//     editor.selectPage (2);           // the Delay page, as a click on its tab
//     editor.setExpanded (true);       // the bottom strip shown
//     editor.updateEditor();           // one tick: meters, glow, ring and halo
//     auto image = editor.createComponentSnapshot (editor.getLocalBounds());
//
// Opening posts a click on the tab of the last page and on "Delay filter":
// run the message loop once before reading the page. JUCE shows a clicked
// button pressed until it has been painted once and 100 ms have passed, so a
// picture taken right after opening paints once, runs the loop for about
// 150 ms and then takes the picture.
//
// Everything runs on the message thread, except parameterChanged, which a host
// may call from any thread (see there).
//
// The definitions are in four files: VantrelZirnaAudioProcessorEditor.cpp
// (construction, strips, images and looks), ...Layout.cpp (the control table
// and resized), ...Pages.cpp (pages, listeners and the tick) and ...Menus.cpp
// (the size box and the settings menu).
#pragma once

#include "ui/widgets/AnimatedComponent.h"
#include "ui/widgets/FilmstripComponent.h"
#include "ui/widgets/VantrelZirnaDefaultLookAndFeel.h"
#include "ui/presets/VantrelZirnaPresetMenuComponent.h"
#include "ui/editor/ZEKAudioProcessorEditorBase.h"
#include "ui/images/ZEKFilmstrip.h"
#include "ui/widgets/ZEKImageButton.h"
#include "ui/widgets/ZEKLabel.h"
#include "ui/widgets/ZEKLookAndFeel.h"
#include "ui/widgets/ZEKSlider.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

/**
    The editor of VantrelZirnaAudioProcessor.

    Construction registers the strips with the image loader (their frames are
    decoded as they are first drawn, and the recent ones kept for every editor
    of the process), makes the looks and controls, binds 45 knobs and 9
    buttons to their parameters ("Filter Mode" is written by "Pre" and "Post"),
    opens on the page last shown, reads the size and the animation switch from
    the settings and writes them back when it closes.

    Controls are public members so that tools and tests can reach them; change
    them only through the operations below.
*/
class VantrelZirnaAudioProcessorEditor : public ZEKAudioProcessorEditorBase,
                                         public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** The maker's web page, opened by the web button. */
    static constexpr const char* webPageUrl = "https://www.vantrel.example/";
    /** What the warning says when the web page cannot be opened, before the address. */
    static constexpr const char* webPageNotOpenedMessage = "The web page could not be opened. Its address is ";
    /** The version shown in the settings menu and the about panel. */
    static constexpr const char* versionText = "1.0.4";

    /** Design size in pixels; the view is 980 high while expanded. */
    static constexpr int designWidth = 600;
    static constexpr int designHeight = 864;
    static constexpr int expandedHeight = 980;

    /** Item IDs of the settings menu. The version line is disabled and never acts. */
    static constexpr int enableAnimationItemId = 1;
    static constexpr int openManualItemId = 2;
    static constexpr int versionItemId = 3;

    /** How long the decoded backgrounds and buttons stay in JUCE's image cache once no editor uses them (ms). */
    static constexpr int stripCacheTimeoutMs = 60000;

    /** The pages, in tab order. */
    enum Page
    {
        wowFlutterPage = 0,
        modFxPage = 1,
        delayPage = 2,
        reverbPage = 3
    };

    /** Builds the whole editor for processor and its parameter state (both must
        outlive it), sized from the stored GUI size. */
    VantrelZirnaAudioProcessorEditor (VantrelZirnaAudioProcessor& processor,
                                      juce::AudioProcessorValueTreeState& state);

    /** Closes its menus, stops listening and writes the settings file. */
    ~VantrelZirnaAudioProcessorEditor() override;

    //==========================================================================
    /** Shows the hint of the control the mouse entered (controls without one keep the line). */
    void mouseEnter (const juce::MouseEvent& e) override;
    /** Empties the hint line. */
    void mouseExit (const juce::MouseEvent& e) override;
    /** Fills black; the backgrounds cover it. */
    void paint (juce::Graphics& g) override;
    /** Lays every control out at the current scale. */
    void resized() override;
    /** The first time the editor is in a window: decodeStripsAhead. */
    void parentHierarchyChanged() override;

    /** One 33 ms tick: the base's steps, parameter changes that arrived on other
        threads, the meters, the glow of the page's amount and the ring and halo
        of magnitude x amount. */
    void updateEditor() override;

    /** The expand button, and the filter selector that is on (delay or reverb)
        shows its pair of knobs and captions. */
    void buttonClicked (juce::Button* button) override;
    /** A tab that turns on shows its page and stores it in the processor. */
    void buttonStateChanged (juce::Button* button) override;

    /** A change of one of the six listened parameters (plain value). On the
        message thread it acts at once; on any other thread it only records the
        value in an atomic slot, and the next tick acts on the latest value of
        each slot (no allocation, lock or message from that thread). */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==========================================================================
    /** Shows a page (a Page value): its big knob, the knobs and switches of its
        sub-mode (read from the parameters now) and its four captions. */
    void showPage (int page);

    /** Hides the big knobs, the 31 section knobs and the four page switches. */
    void hideAllSectionControls();
    /** Sets the captions of the columns A to D (no notification). */
    void setKnobCaptions (const juce::String& a, const juce::String& b,
                          const juce::String& c, const juce::String& d);

    /** The power look: lit or unlit tabs; glow, ring, meters (and the animation,
        when enabled) shown only while on. */
    void setPowerState (bool on);

    /** Position (0..1) of a meter for a linear gain: 0 dB and above at 1, -100 dB
        and below (or no signal) at floor, linear between -100, -40, -30, -20,
        -10, -5 and 0 dB; single precision. */
    static float gainToMeterPosition (float gain, float floor);

    /** Reads the stored size and animation switch and applies them. */
    void restoreGuiSettings();
    /** Switches the animation, stores the switch in the settings tree and
        rebuilds the settings menu. */
    void setAnimationEnabled (bool shouldBeEnabled);
    /** Fills settingsMenu: "Enable animation", "Open manual", a separator and
        the disabled format and version line. */
    void buildSettingsMenu();

    void addParameterListeners();
    void removeParameterListeners();

    //==========================================================================
    /** Opens webPageUrl in the default browser; when no program can be started to
        open it, a "Warning" box says so (webPageNotOpenedMessage and the address). */
    void openWebLinkAction();
    /** Shows the size menu ("Small", "Medium", "Large", the current one ticked)
        below the size button, or closes it when it is open. */
    void toggleSizeMenuAction();
    /** Shows settingsMenu at the settings button. */
    void showSettingsMenuAction();
    /** "Pre" and "Post": set "Filter Mode" to 0 or 1 and tell the host, as one
        gesture of its own. */
    void selectPreFilterAction();
    void selectPostFilterAction();

    //==========================================================================
    /** Turns the page's tab on, as a click on it does (0 Wow/Flutter .. 3 Reverb). */
    void selectPage (int page);
    /** Expands or collapses the bottom strip, as the expand button does. */
    void setExpanded (bool shouldBeExpanded);

    int getCurrentPage() const noexcept { return currentPage; }
    bool isExpanded() const noexcept { return expanded; }
    bool isAnimationEnabled() const noexcept { return animationEnabled; }

    /** The knob bound to parameterID, or null. */
    juce::ZEKSlider* getKnob (const juce::String& parameterID);
    /** The hint a control shows in the hint line (empty when it has none). */
    juce::String getHint (const juce::Component& control) const;
    /** True while the size menu is open. */
    bool isSizeMenuOpen() const;

    //==========================================================================
    // Shared looks first: they outlive every control that draws with them.
    juce::SharedResourcePointer<VantrelZirnaDefaultLookAndFeel> defaultLook;
    /** The product look at this editor's size, for its menus and dialogs (the preset
        bar's included): another editor at another size leaves them alone. */
    VantrelZirnaDefaultLookAndFeel menuLook;
    std::unique_ptr<juce::ZEKLookAndFeel> bigKnobLook, animationLook, sectionKnobLook,
                                          utilityKnobLook, meterLook, plainButtonLook;

    int currentPage = wowFlutterPage;
    bool animationEnabled = false;
    bool expanded = false;

    VantrelZirnaAudioProcessor* productProcessor;
    juce::AudioProcessorValueTreeState& parameterState;

    VantrelZirnaPresetMenuComponent presetBar;
    juce::ImageComponent background;
    juce::PopupMenu settingsMenu;
    juce::ImageComponent bottomStripBackground;

    // The knobs of the bottom strip.
    juce::ZEKSlider highPassKnob, lowPassKnob, delayHighPassKnob, delayLowPassKnob,
                    reverbHighPassKnob, reverbLowPassKnob, magnitudeKnob, mixKnob;

    juce::ZEKImageButton webButton, sizeButton, settingsButton;

    juce::ZEKLabel hintLabel, captionA, captionB, captionC, captionD,
                   filterTitle, filterHpfCaption, filterLpfCaption, delayReverbTitle,
                   delayHpfCaption, delayLpfCaption, reverbHpfCaption, reverbLpfCaption,
                   mixTitle, magCaption, mixCaption;

    ZEK::FilmstripComponent inputMeter, outputMeter;
    ZEK::AnimatedComponent animation;

    juce::ZEKSlider inputKnob, outputKnob;
    juce::ZEKSlider wowFlutterDepthKnob, modFxAmountKnob, delayMixKnob, reverbMixKnob;   // big knobs
    juce::ZEKSlider wowRateKnob, flutterRateKnob, wowFlutterStereoKnob, wowFlutterBlendKnob;
    juce::ZEKSlider modFxModeKnob, chorusFrequencyKnob, chorusFeedbackKnob, chorusStereoKnob,
                    phaserFrequencyKnob, phaserStereoKnob, phaserMixKnob,
                    flangerFrequencyKnob, flangerFeedbackKnob, flangerStereoKnob;
    juce::ZEKSlider tapeFeedbackKnob, tapeDampingKnob, tapeTimeKnob, tapeNoteKnob, tapeStereoOffsetKnob,
                    grainCountKnob, grainSizeKnob, grainDetuneKnob, granularFeedbackKnob;
    juce::ZEKSlider hallDecayKnob, hallSizeKnob, hallDampingKnob, hallModDepthKnob,
                    shimmerDecayKnob, shimmerSizeKnob, shimmerBrightnessKnob, shimmerPitchKnob;

    std::unique_ptr<juce::ZEKFilmstrip> ringStrip, glowStrip, haloStrip;

    /** Per tab (Wow/Flutter, Mod FX, Delay, Reverb): normal, lit, unlit. */
    std::array<juce::Image, 12> tabImages;

    juce::ZEKImageButton wowFlutterTab, modFxTab, delayTab, reverbTab,
                         reverbModeSwitch, delayModeSwitch,
                         zirnaButton, alienButton, moonButton, starsButton,
                         syncButton, reverseButton, expandButton,
                         delayFilterButton, reverbFilterButton, preButton, postButton, powerButton;

    /** One per knob, in the order the knobs were made; then the nine bound buttons. */
    std::vector<std::unique_ptr<juce::ZEKSlider::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    //==========================================================================
    /** What a row of the layout table places, and so how it is made. */
    enum class ControlKind
    {
        plain,          // placed only: backgrounds, strips, meters, the preset bar, the size box
        button,         // an image button at its natural size (its normal image's size)
        utilityKnob,    // Input, Output and the strip knobs: 35 x 35
        bigKnob,        // 350 x 350
        sectionKnob,    // 75 x 75
        caption,        // a label in JUCE's default font
        stripCaption    // a label of the bottom strip, font height 13
    };

    /** How a row's design bounds become the control's bounds at the scale s. */
    enum class Placing
    {
        scaled,         // each of x, y, width, height times s, rounded
        transformed     // the design bounds under a scale transform of s
    };

    /** The member control of an editor that a row names. */
    using ControlAccess = juce::Component& (*) (VantrelZirnaAudioProcessorEditor&);

    /** One placed control: where it goes in design pixels, how it is scaled, and
        the text that belongs to it. */
    struct ControlSpec
    {
        ControlAccess control;                        // the member placed
        ControlKind kind;
        Placing placing;
        int x, y, width, height;                      // width, height 0 for a button's natural size
        const char* text = "";                        // a label's text when made, a knob's value suffix
        const juce::String* parameterID = nullptr;    // a knob's parameter
        int placement = 0;                            // bubble placement of the utility knobs
        juce::Point<int> offset {};                   // bubble offset of the utility knobs, in pixels
    };

    /** Every control that resized() places, in the order it places them; the
        knobs among them in the order they are made (their drawing order), and
        likewise the labels. */
    static const std::vector<ControlSpec>& controlSpecs();

    /** True for the three knob kinds. */
    static bool isKnob (ControlKind kind) noexcept;

    /** The views a page shows, one per sub-mode (the tape delay's two: free time
        and synced note). */
    enum View
    {
        chorusView = 0, phaserView = 1, flangerView = 2,
        tapeFreeView = 0, tapeSyncedView = 1, granularView = 2,
        hallView = 0, shimmerView = 1
    };

    /** One view of a page: the section controls it shows (every other one is
        hidden) and the captions of the four small-knob columns A to D. */
    struct PageView
    {
        int page;                                     // a Page value
        int view;                                     // a View value, 0 for the wow/flutter page
        std::vector<ControlAccess> controls;
        std::array<const char*, 4> captions;
    };

    /** Every view of every page. */
    static const std::vector<PageView>& pageViews();

private:
    void registerImages();
    void decodeStripsAhead();
    void createLookAndFeels();
    void createControls();
    void createTopButtons();
    void createButtons();
    void createSliders();
    void setupPresetBarButtons();
    void createLabels();
    void createAttachments();
    void createHints();

    void setupToggleButton (juce::ZEKImageButton& tab, int tabIndex, const juce::String& text);
    void setupModeButton (juce::ZEKImageButton& button);
    void setupSwitch (juce::ZEKImageButton& button, const juce::Image& normal, const juce::Image& on,
                      int radioGroup, bool firesOnMouseDown, const juce::String& offText,
                      const juce::String& onText, bool editorListens, bool editorHovers);
    void setupKnob (juce::ZEKSlider& knob, const ControlSpec& spec);
    void styleCaption (juce::ZEKLabel& label, const juce::String& text);
    void styleStripCaption (juce::ZEKLabel& label, const juce::String& text);

    /** Shows the section controls listed and hides the others. */
    void showSectionControls (const std::vector<ControlAccess>& shown);
    /** Which view of its page the parameters select now (a View value; 0 for the
        wow/flutter page, which has one). */
    int viewOfPage (int page) const;
    std::vector<juce::Component*> sectionControls();
    juce::ZEKImageButton* tabOfPage (int page);
    float amountOfPage (int page) const;
    float parameterValue (const juce::String& parameterID) const;
    void setFilterMode (float normalisedValue, bool asGesture);
    void showDelayFilters (bool delay);
    void updateAnimationVisibility (bool powerOn);

    static int listenedSlot (const juce::String& parameterID) noexcept;
    void applyParameterChange (int slot, float value);
    void applyPendingParameterChanges();

    juce::Image image (const char* data, int size) const;

    /** The latest value of a listened parameter changed on another thread. */
    struct PendingChange
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> changed { false };
    };

    static constexpr int numListened = 6;
    std::array<PendingChange, numListened> pendingChanges;
    const juce::Thread::ThreadID messageThreadId;

    bool stripsDecodedAhead = false;   // decodeStripsAhead has run
    std::map<const juce::Component*, juce::String> hints;
    std::map<juce::String, juce::ZEKSlider*> knobsByParameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelZirnaAudioProcessorEditor)
};
