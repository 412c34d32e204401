/*
 * Builds the product's plugin editor: filmstrip knobs, image buttons, meters and animated strips,
 * laid out in design coordinates and scaled by uiScale. The knobSpecs table drives knob creation,
 * attachment, layout and decoding ahead, so each knob appears once there. Four radio tabs pick a
 * page, and each page's show method reads mode parameters to decide which section controls are
 * visible. Parameter changes from other threads are parked in per-slot atomics and applied on the
 * update tick; changes on the message thread apply at once. Construction runs in order: images and
 * looks first, then controls, then attachments and hints.
 */
#include "VantrelZirnaAudioProcessorEditor.h"

#include "BuildStamp.h"
#include "DesktopLauncher.h"
#include "DialogLayer.h"
#include "PngRowDecoder.h"
#include "ZEKImageLoader.h"
#include "engine/ParamIds.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour labelColour { 0xff4e5254 };
const juce::Colour versionLineColour { 0xff808080 };

// 33 ms gives about 30 timer ticks a second for the strips, meters and animation.
constexpr int tickMs = 33;
// Frame counts of the filmstrip images, passed to the looks and strips that cut them.
constexpr int numFrames101 = 101;
constexpr int numFrames120 = 120;
constexpr int animationFrames = 84;

// Section-knob columns A to D, and their row.
constexpr int columnX[] = { 83, 202, 323, 443 };
constexpr int sectionY = 710;

// The parameters the editor listens to, by slot.
const juce::String* const listenedParameters[] = {
    &paramIds::paramModFXMode,  &paramIds::paramDelayMode,   &paramIds::paramReverbMode,
    &paramIds::paramTapeDelaySync, &paramIds::paramFilterMode, &paramIds::paramPower
};

// Slot values index listenedParameters and pendingChanges, so their order must match the array
// above.
enum ListenedSlot
{
    modFxModeSlot,
    delayModeSlot,
    reverbModeSlot,
    tapeSyncSlot,
    filterModeSlot,
    powerSlot
};

// The value-bubble style shared by the three knob looks and the button look; the meter and
// animation looks do not get it.
void applyValueBubbleSettings (juce::ZEKLookAndFeel& look)
{
    look.bubbleOutlineColour = juce::Colour (0xffffff00);
    look.bubbleFillColour = juce::Colour (0xff000000);
    look.bubbleOpacity = 0.5f;
    look.bubbleLineThickness = 0.0f;
    look.bubbleCornerSize = 10;
    look.popupFontHeight = 15.0f;
}

} // namespace

//==============================================================================
const std::vector<VantrelZirnaAudioProcessorEditor::KnobSpec>& VantrelZirnaAudioProcessorEditor::knobSpecs()
{
    using E = VantrelZirnaAudioProcessorEditor;
    // Only utility knobs use the spec's placement and offset; setupKnob puts big-knob bubbles
    // below, and resized sets big and section offsets.
    constexpr int above = juce::BubbleComponent::above;
    constexpr int below = juce::BubbleComponent::below;
    const juce::Point<int> none;
    // Raises a utility knob's bubble by ten units, a value that resized does not rescale.
    const juce::Point<int> up10 { 0, -10 };

    // In the order the knobs are made (the drawing order); the glow goes in
    // after the Reverb big knob.
    static const std::vector<KnobSpec> specs {
        { &E::inputKnob,  &paramIds::paramInput,  KnobKind::utility, 40, 491, " dB", above, none },
        { &E::outputKnob, &paramIds::paramOutput, KnobKind::utility, 524, 491, " dB", above, none },

        { &E::highPassKnob,       &paramIds::paramHighPassFilterCutoff,       KnobKind::utility, 96, 904, " Hz", below, up10 },
        { &E::lowPassKnob,        &paramIds::paramLowPassFilterCutoff,        KnobKind::utility, 145, 904, " Hz", below, up10 },
        { &E::delayHighPassKnob,  &paramIds::paramDelayHighPassFilterCutoff,  KnobKind::utility, 257, 904, " Hz", below, up10 },
        { &E::delayLowPassKnob,   &paramIds::paramDelayLowPassFilterCutoff,   KnobKind::utility, 307, 904, " Hz", below, up10 },
        { &E::reverbHighPassKnob, &paramIds::paramReverbHighPassFilterCutoff, KnobKind::utility, 257, 904, " Hz", below, up10 },
        { &E::reverbLowPassKnob,  &paramIds::paramReverbLowPassFilterCutoff,  KnobKind::utility, 307, 904, " Hz", below, up10 },
        { &E::magnitudeKnob,      &paramIds::paramMagnitude,                  KnobKind::utility, 417, 904, "%", below, up10 },
        { &E::mixKnob,            &paramIds::paramMix,                        KnobKind::utility, 467, 904, "%", below, up10 },

        { &E::wowFlutterDepthKnob,  &paramIds::paramWowFlutterModulationDepth, KnobKind::big, 125, 165, "", below, none },
        { &E::wowRateKnob,          &paramIds::paramWowFlutterWowRate,     KnobKind::section, columnX[0], sectionY, " Hz", above, none },
        { &E::flutterRateKnob,      &paramIds::paramWowFlutterFlutterRate, KnobKind::section, columnX[1], sectionY, " Hz", above, none },
        { &E::wowFlutterStereoKnob, &paramIds::paramWowFlutterModStereo,   KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::wowFlutterBlendKnob,  &paramIds::paramWowFlutterBlend,       KnobKind::section, columnX[3], sectionY, "", above, none },

        { &E::modFxAmountKnob,      &paramIds::paramModFXModulationAmount, KnobKind::big, 125, 165, "", below, none },
        { &E::modFxModeKnob,        &paramIds::paramModFXMode,             KnobKind::section, columnX[0], sectionY, "", above, none },
        { &E::chorusFrequencyKnob,  &paramIds::paramModFXChorusFrequency,  KnobKind::section, columnX[1], sectionY, " Hz", above, none },
        { &E::chorusFeedbackKnob,   &paramIds::paramModFXChorusFeedback,   KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::chorusStereoKnob,     &paramIds::paramModFXChorusStereo,     KnobKind::section, columnX[3], sectionY, "%", above, none },
        { &E::phaserFrequencyKnob,  &paramIds::paramModFXPhaserFrequency,  KnobKind::section, columnX[1], sectionY, " Hz", above, none },
        { &E::phaserStereoKnob,     &paramIds::paramModFXPhaserStereo,     KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::phaserMixKnob,        &paramIds::paramModFXPhaserMix,        KnobKind::section, columnX[3], sectionY, "%", above, none },
        { &E::flangerFrequencyKnob, &paramIds::paramModFXFlangerFrequency, KnobKind::section, columnX[1], sectionY, " Hz", above, none },
        { &E::flangerFeedbackKnob,  &paramIds::paramModFXFlangerFeedback,  KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::flangerStereoKnob,    &paramIds::paramModFXFlangerStereo,    KnobKind::section, columnX[3], sectionY, "%", above, none },

        { &E::delayMixKnob,         &paramIds::paramDelayMix,               KnobKind::big, 125, 165, "", below, none },
        { &E::tapeFeedbackKnob,     &paramIds::paramTapeDelayFeedback,      KnobKind::section, columnX[0], sectionY, "%", above, none },
        { &E::tapeDampingKnob,      &paramIds::paramTapeDelayDamping,       KnobKind::section, columnX[1], sectionY, "%", above, none },
        { &E::tapeTimeKnob,         &paramIds::paramTapeDelayTime,          KnobKind::section, columnX[2], sectionY, " ms", above, none },
        { &E::tapeNoteKnob,         &paramIds::paramTapeDelayNote,          KnobKind::section, columnX[2], sectionY, "", above, none },
        { &E::tapeStereoOffsetKnob, &paramIds::paramTapeDelayStereoOffset,  KnobKind::section, columnX[3], sectionY, " ms", above, none },
        { &E::grainCountKnob,       &paramIds::paramGranularDelayGrainCount, KnobKind::section, columnX[0], sectionY, "", above, none },
        { &E::grainSizeKnob,        &paramIds::paramGranularDelayGrainSize, KnobKind::section, columnX[1], sectionY, " ms", above, none },
        { &E::grainDetuneKnob,      &paramIds::paramGranularDelayDetune,    KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::granularFeedbackKnob, &paramIds::paramGranularDelayFeedback,  KnobKind::section, columnX[3], sectionY, "%", above, none },

        { &E::reverbMixKnob,         &paramIds::paramReverbMix,         KnobKind::big, 125, 165, "", below, none },
        { &E::hallDecayKnob,         &paramIds::paramHallReverbDecay,   KnobKind::section, columnX[0], sectionY, " ms", above, none },
        { &E::hallSizeKnob,          &paramIds::paramHallReverbSize,    KnobKind::section, columnX[1], sectionY, "%", above, none },
        { &E::hallDampingKnob,       &paramIds::paramHallReverbDamping, KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::hallModDepthKnob,      &paramIds::paramHallReverbModDepth, KnobKind::section, columnX[3], sectionY, "%", above, none },
        { &E::shimmerDecayKnob,      &paramIds::paramShimmerDecay,      KnobKind::section, columnX[0], sectionY, " ms", above, none },
        { &E::shimmerSizeKnob,       &paramIds::paramShimmerSize,       KnobKind::section, columnX[1], sectionY, "%", above, none },
        { &E::shimmerBrightnessKnob, &paramIds::paramShimmerBrightness, KnobKind::section, columnX[2], sectionY, "%", above, none },
        { &E::shimmerPitchKnob,      &paramIds::paramShimmerPitch,      KnobKind::section, columnX[3], sectionY, " st", above, none },
    };

    // The table is a function-local static built on the first call and shared by every editor;
    // knobs are held as pointers to members, so each editor resolves them against itself.
    return specs;
}

//==============================================================================
VantrelZirnaAudioProcessorEditor::VantrelZirnaAudioProcessorEditor (VantrelZirnaAudioProcessor& p,
                                                                    juce::AudioProcessorValueTreeState& state)
    : ZEKAudioProcessorEditorBase (p, "Vantrel", "Vantrel Zirna", versionText, BuildStamp::ofThisBuild()),
      productProcessor (&p),
      parameterState (state),
      presetBar (*p.presetManager),
      messageThreadId (juce::Thread::getCurrentThreadId())
{
    // The product look is the desktop default before anything is drawn or
    // measured; every open editor shares the one look.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &defaultLook.getObject())
        defaultLook->installAsDesktopDefault();

    // Cleared so the base does not repaint the whole editor each tick; the strips, meters and
    // animation start their own timers in createControls.
    repaintEveryTick = false;
    // Registers for the six IDs in listenedParameters; the destructor removes the same set.
    addParameterListeners();

    // Size ids 1 to 3 map to scales 0.7, 0.8 and 0.9; restoreGuiSettings later selects one by id.
    addGuiSize ({ 1, "Small", 0.7f });
    addGuiSize ({ 2, "Medium", 0.8f });
    addGuiSize ({ 3, "Large", 0.9f });

    // The container starts at the unexpanded design size; the expand button switches viewHeight to
    // expandedHeight.
    mainContainer.width = designWidth;
    mainContainer.viewHeight = designHeight;
    mainContainer.topBar.setVisible (false);

    // Images are registered and looks made before the controls, which take those looks and strip
    // names when they are created.
    registerImages();
    createLookAndFeels();
    createControls();
    // Attachments follow createControls so every knob and bound button exists, and hints follow
    // createSliders, which filled knobsByParameter for getKnob.
    createAttachments();
    createHints();

    aboutPanel.setManualLocation (p.getName(), {}, {});

    // guiLastView holds the last page shown; -1 and 0 both open Wow/Flutter, and any value outside
    // -1 to 3 leaves no tab selected. JUCE's triggerClick acts asynchronously, so the page appears
    // on a later message.
    switch (p.guiLastView.load())
    {
        case -1:
        case 0: wowFlutterTab.triggerClick(); break;
        case 1: modFxTab.triggerClick(); break;
        case 2: delayTab.triggerClick(); break;
        case 3: reverbTab.triggerClick(); break;
        default: break;
    }

    // Starts with the delay filter pair shown; the delay and reverb filter selectors share radio
    // group 2.
    delayFilterButton.triggerClick();

    // Filter mode 0 means pre and 1 means post; any other value leaves both buttons off. When a
    // button's state changes, sendNotification also runs its onClick, which writes the same mode
    // back.
    const auto filterMode = parameterValue (paramIds::paramFilterMode);
    preButton.setToggleState (filterMode == 0.0f, juce::sendNotification);
    postButton.setToggleState (filterMode == 1.0f, juce::sendNotification);

    // Power is applied here directly because the listener reacts only to later changes.
    setPowerState (parameterValue (paramIds::paramPower) != 0.0f);
    // Selecting the saved size sets uiScale, and resized lays out nothing until uiScale is above
    // zero.
    restoreGuiSettings();
    buildSettingsMenu();
}

VantrelZirnaAudioProcessorEditor::~VantrelZirnaAudioProcessorEditor()
{
    // Menus close before the controls and looks they point at go.
    ZEK::DialogLayer::closeDialogsOf (sizeBox);
    ZEK::DialogLayer::closeDialogsOf (*this);
    // The editor's timer stops before the listeners and settings are taken down, so no further
    // callback runs during teardown.
    stopTimer();

    removeParameterListeners();
    // Writes the settings tree, including the animation flag set in setAnimationEnabled.
    settings.save();

    // These callbacks capture this and use glowStrip, so they are cleared before member
    // destruction can reset the strip.
    for (auto* knob : { &wowFlutterDepthKnob, &modFxAmountKnob, &delayMixKnob, &reverbMixKnob })
        knob->onValueChange = nullptr;
}

//==============================================================================
juce::Image VantrelZirnaAudioProcessorEditor::image (const char* data, int size) const
{
    // In JUCE's image cache under the key getFromMemory would give it, decoded
    // by the row decoder: the same pixels in about half the time.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    // The key is the embedded data's address, so each image gets a single cache entry.
    auto decoded = juce::ImageCache::getFromHashCode (key);

    // Only a cache miss decodes; an invalid result is returned uncached, so the next call tries to
    // decode again.
    if (decoded.isNull())
    {
        decoded = ZEK::PngRowDecoder::decode (data, (size_t) size);

        if (decoded.isValid())
            juce::ImageCache::addImageToCache (decoded, key);
    }

    return decoded;
}

void VantrelZirnaAudioProcessorEditor::registerImages()
{
    // Registers each strip with the image loader under a name; the looks and ZEKFilmstrip objects
    // refer to the strips only by these names.
    auto* loader = juce::ZEKImageLoader::getInstance();

    loader->addImage (glowStripName, BinaryData::big_knob_glow_strip_png, BinaryData::big_knob_glow_strip_pngSize);
    loader->addImage (bigKnobStripName, BinaryData::big_knob_base_strip_png, BinaryData::big_knob_base_strip_pngSize);
    loader->addImage (mediumKnobStripName, BinaryData::medium_knob_strip_png, BinaryData::medium_knob_strip_pngSize);
    loader->addImage (smallKnobStripName, BinaryData::small_knob_strip_png, BinaryData::small_knob_strip_pngSize);
    loader->addImage (ringStripName, BinaryData::big_knob_ring_strip_png, BinaryData::big_knob_ring_strip_pngSize);
    loader->addImage (haloStripName, BinaryData::big_knob_bg_hard_png, BinaryData::big_knob_bg_hard_pngSize);
    loader->addImage (meterStripName, BinaryData::meter_strip_png, BinaryData::meter_strip_pngSize);
    loader->addImage (animationStripName, BinaryData::animation_strip_png, BinaryData::animation_strip_pngSize);

    // The strips decode their frames as they are drawn and keep the recent ones
    // for every editor of the process. The backgrounds and buttons stay in
    // JUCE's image cache for a while after the last editor closes, so that
    // opening the editor again does not decode them again.
    juce::ImageCache::setCacheTimeout (stripCacheTimeoutMs);
}

void VantrelZirnaAudioProcessorEditor::parentHierarchyChanged()
{
    // Called on every hierarchy change, but the flag limits the decoding ahead to the first time
    // the editor has a native peer.
    if (! stripsDecodedAhead && getPeer() != nullptr)
    {
        stripsDecodedAhead = true;
        decodeStripsAhead();
    }
}

void VantrelZirnaAudioProcessorEditor::decodeStripsAhead()
{
    // The frames the editor shows now, asked of the strips' worker while the
    // window is being made, in drawing order: the worker takes the last asked
    // first, while the first paint draws from the back (decoding itself what
    // is not ready yet).
    const auto ahead = [] (juce::ZEKLookAndFeel* look, int index)
    {
        // A null look or a negative frame index asks for nothing.
        if (look != nullptr && index >= 0)
            look->frames.decodeAhead ({ index });
    };

    // Only visible controls are asked for, since only they appear in the first paint.
    if (animation.isVisible())
        ahead (animationLook.get(), animationLook->getFilmstripFrameIndex (animation.getValue()));

    for (auto* strip : { haloStrip.get(), ringStrip.get() })
        if (strip->isVisible())
            strip->getFrames().decodeAhead ({ strip->getCurrentFrame() });

    for (auto* meter : { &inputMeter, &outputMeter })
        if (meter->isVisible())
            ahead (meterLook.get(), meterLook->getFilmstripFrameIndex (meter->getValue()));

    // Walks knobSpecs in creation order, so the requests follow drawing order.
    for (const auto& spec : knobSpecs())
    {
        auto& knob = this->*spec.knob;

        if (knob.isVisible())
            if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&knob.getLookAndFeel()))
                ahead (look, look->getKnobFrameIndex ((float) knob.valueToProportionOfLength (knob.getValue())));

        // The glow is asked for right after the Reverb big knob, where createSliders puts it in
        // drawing order.
        if (&knob == &reverbMixKnob && glowStrip->isVisible())
            glowStrip->getFrames().decodeAhead ({ glowStrip->getCurrentFrame() });
    }
}

void VantrelZirnaAudioProcessorEditor::createLookAndFeels()
{
    // Each look is tied to one strip name and frame count, and all knobs of one kind share it.
    bigKnobLook = std::make_unique<juce::ZEKLookAndFeel> (bigKnobStripName, numFrames101);
    applyValueBubbleSettings (*bigKnobLook);

    // The animation strip is loaded when the animation is first shown.
    animationLook = std::make_unique<juce::ZEKLookAndFeel> (juce::String(), animationFrames);

    sectionKnobLook = std::make_unique<juce::ZEKLookAndFeel> (mediumKnobStripName, numFrames101);
    applyValueBubbleSettings (*sectionKnobLook);

    utilityKnobLook = std::make_unique<juce::ZEKLookAndFeel> (smallKnobStripName, numFrames101);
    applyValueBubbleSettings (*utilityKnobLook);

    meterLook = std::make_unique<juce::ZEKLookAndFeel> (meterStripName, numFrames101);

    // The button look gets no strip name; it carries the bubble settings applied below.
    plainButtonLook = std::make_unique<juce::ZEKLookAndFeel> (juce::String(), -1);
    applyValueBubbleSettings (*plainButtonLook);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::createControls()
{
    auto& view = mainContainer.view;

    background.setImage (image (BinaryData::background_png, BinaryData::background_pngSize),
                         juce::RectanglePlacement::centred);
    // The editor receives the backgrounds' mouse events; they have no hint, so entering one shows
    // nothing and leaving one clears the hint label.
    background.addMouseListener (this, false);
    view.addAndMakeVisible (background);

    bottomStripBackground.setImage (image (BinaryData::bottom_background_png, BinaryData::bottom_background_pngSize),
                                    juce::RectanglePlacement::centred);
    bottomStripBackground.addMouseListener (this, false);
    view.addAndMakeVisible (bottomStripBackground);

    // Children added later are drawn over earlier ones, so the order of these calls is the drawing
    // order.
    createTopButtons();
    createButtons();

    animation.setLookAndFeel (animationLook.get());
    // One thirtieth per tick: the value loops from 0 to 1 in about 30 ticks, and the fade-in takes
    // as long.
    animation.step = 1.0f / 30.0f;
    view.addChildComponent (animation);   // shown by the power look when enabled

    haloStrip = std::make_unique<juce::ZEKFilmstrip> (haloStripName, numFrames120);
    haloStrip->setInterceptsMouseClicks (false, false);
    // Each strip runs its own timer; the editor only feeds it values in updateEditor.
    haloStrip->startTimer (tickMs);
    view.addAndMakeVisible (*haloStrip);

    ringStrip = std::make_unique<juce::ZEKFilmstrip> (ringStripName, numFrames120);
    ringStrip->setInterceptsMouseClicks (false, false);
    ringStrip->startTimer (tickMs);
    view.addAndMakeVisible (*ringStrip);

    for (auto* meter : { &inputMeter, &outputMeter })
    {
        meter->setLookAndFeel (meterLook.get());
        meter->startTimer (tickMs);
        // Meters rise fast and fall slowly: after a drop from 1.0 to silence, the value reads
        // 0.92, then about 0.846, moving 8% of the remaining gap on each update.
        meter->smoothing = true;
        meter->riseCoefficient = 0.8f;
        meter->fallCoefficient = 0.08f;
        view.addAndMakeVisible (*meter);
    }

    // createSliders also creates the glow strip, so the glow is added after these strips and
    // meters and drawn over the big knobs.
    createSliders();
    setupPresetBarButtons();

    for (auto* button : { &zirnaButton, &alienButton, &moonButton, &starsButton })
        setupModeButton (*button);

    createLabels();
}

void VantrelZirnaAudioProcessorEditor::createTopButtons()
{
    auto& view = mainContainer.view;

    webButton.setButtonImagesAndAddTo (&view, image (BinaryData::web_normal_png, BinaryData::web_normal_pngSize),
                                       image (BinaryData::web_over_png, BinaryData::web_over_pngSize),
                                       image (BinaryData::web_down_png, BinaryData::web_down_pngSize));
    // Fires on mouse down, so the action runs as soon as the button is pressed.
    webButton.setTriggeredOnMouseDown (true);
    webButton.onClick = [this] { openWebLinkAction(); };

    sizeButton.setButtonImagesAndAddTo (&view, image (BinaryData::size_normal_png, BinaryData::size_normal_pngSize),
                                        image (BinaryData::size_over_png, BinaryData::size_over_pngSize),
                                        image (BinaryData::size_down_png, BinaryData::size_down_pngSize));
    sizeButton.setTriggeredOnMouseDown (true);
    sizeButton.onClick = [this] { toggleSizeMenuAction(); };

    // The size box only owns the size menu; it is never shown.
    sizeBox.setLookAndFeel (nullptr);
    // Added hidden so that resized can give it bounds, whose width sets the size menu's minimum
    // width.
    view.addChildComponent (sizeBox);

    settingsButton.setButtonImagesAndAddTo (&view, image (BinaryData::settings_normal_png, BinaryData::settings_normal_pngSize),
                                            image (BinaryData::settings_over_png, BinaryData::settings_over_pngSize),
                                            image (BinaryData::settings_down_png, BinaryData::settings_down_pngSize));
    settingsButton.setTriggeredOnMouseDown (true);
    settingsButton.onClick = [this] { showSettingsMenuAction(); };

    // The off image serves for both the normal and hover states.
    const auto powerNormal = image (BinaryData::power_off_png, BinaryData::power_off_pngSize);
    powerButton.setButtonImagesAndAddTo (&view, powerNormal, powerNormal,
                                         image (BinaryData::power_on_png, BinaryData::power_on_pngSize));
    // Clicking toggles the state, which the button attachment writes to paramPower.
    powerButton.setClickingTogglesState (true);
}

void VantrelZirnaAudioProcessorEditor::createButtons()
{
    // Holds three images per tab in the order off, on, power-off; setupToggleButton and
    // setPowerState read tab i's triple at indices i * 3, i * 3 + 1 and i * 3 + 2.
    tabImages = {
        image (BinaryData::zirna_button_off_png, BinaryData::zirna_button_off_pngSize),
        image (BinaryData::zirna_button_on_png, BinaryData::zirna_button_on_pngSize),
        image (BinaryData::zirna_button_power_off_png, BinaryData::zirna_button_power_off_pngSize),
        image (BinaryData::alien_button_off_png, BinaryData::alien_button_off_pngSize),
        image (BinaryData::alien_button_on_png, BinaryData::alien_button_on_pngSize),
        image (BinaryData::alien_button_power_off_png, BinaryData::alien_button_power_off_pngSize),
        image (BinaryData::stars_button_off_png, BinaryData::stars_button_off_pngSize),
        image (BinaryData::stars_button_on_png, BinaryData::stars_button_on_pngSize),
        image (BinaryData::stars_button_power_off_png, BinaryData::stars_button_power_off_pngSize),
        image (BinaryData::moon_button_off_png, BinaryData::moon_button_off_pngSize),
        image (BinaryData::moon_button_on_png, BinaryData::moon_button_on_pngSize),
        image (BinaryData::moon_button_power_off_png, BinaryData::moon_button_power_off_pngSize),
    };

    setupToggleButton (wowFlutterTab, 0, "Wow/Flutter");
    setupToggleButton (modFxTab, 1, "Mod FX");
    setupToggleButton (delayTab, 2, "Delay");
    setupToggleButton (reverbTab, 3, "Reverb");

    const auto typeOff = image (BinaryData::type_switch_off_png, BinaryData::type_switch_off_pngSize);
    const auto typeOn = image (BinaryData::type_switch_on_png, BinaryData::type_switch_on_pngSize);
    const auto switchOff = image (BinaryData::small_switch_off_png, BinaryData::small_switch_off_pngSize);
    const auto switchOn = image (BinaryData::small_switch_on_png, BinaryData::small_switch_on_pngSize);

    // Arguments after the images: radio group (0 for none), fire on mouse down, off and on bubble
    // texts, whether the editor listens for clicks, and whether it listens for hover.
    setupSwitch (delayModeSwitch, typeOff, typeOn, 0, false, "Tape Delay", "Granular Delay", false, false);
    setupSwitch (reverbModeSwitch, typeOff, typeOn, 0, false, "Hall Reverb", "Shimmer Reverb", false, false);
    setupSwitch (syncButton, switchOff, switchOn, 0, false, "Sync", "Sync", false, true);
    setupSwitch (reverseButton, switchOff, switchOn, 0, false, "Reverse", "Reverse", false, true);
    setupSwitch (delayFilterButton, switchOff, switchOn, 2, true, "Delay filter", "Delay filter", true, true);
    setupSwitch (reverbFilterButton, switchOff, switchOn, 2, true, "Reverb filter", "Reverb filter", true, true);
    // Pre and Post share radio group 3, so turning one on turns the other off.
    setupSwitch (preButton, switchOff, switchOn, 3, true, "Pre", "Pre", true, true);
    setupSwitch (postButton, switchOff, switchOn, 3, true, "Post", "Post", true, true);

    // Pre and Post have no attachment; their clicks write the filter mode parameter directly.
    preButton.onClick = [this] { selectPreFilterAction(); };
    postButton.onClick = [this] { selectPostFilterAction(); };

    // The expand switch has no bubble text, but the editor listens, and buttonClicked uses it to
    // toggle the expanded height.
    setupSwitch (expandButton, image (BinaryData::expand_off_png, BinaryData::expand_off_pngSize),
                 image (BinaryData::expand_on_png, BinaryData::expand_on_pngSize), 0, false, {}, {}, true, true);
}

void VantrelZirnaAudioProcessorEditor::setupToggleButton (juce::ZEKImageButton& tab, int tabIndex, const juce::String& text)
{
    // Tab 2, for example, takes tabImages[6] as its normal and hover image and tabImages[7] as its
    // lit image.
    const auto& normal = tabImages[(size_t) tabIndex * 3];
    const auto& lit = tabImages[(size_t) tabIndex * 3 + 1];

    tab.setButtonImagesAndAddTo (&mainContainer.view, normal, normal, lit);
    tab.setClickingTogglesState (true);
    tab.setTriggeredOnMouseDown (true);
    // Radio group 1 makes the four tabs exclusive; buttonStateChanged shows a page only for a tab
    // that is on.
    tab.setRadioGroupId (1);
    tab.addListener (this);
    tab.setPopupTexts (text, text, &mainContainer.view);
    tab.setLookAndFeel (plainButtonLook.get());
    tab.addMouseListener (this, false);
}

void VantrelZirnaAudioProcessorEditor::setupModeButton (juce::ZEKImageButton& button)
{
    // image() caches by data address, so after the first call the four mode buttons share the
    // decoded pixels.
    const auto normal = image (BinaryData::mode_button_off_png, BinaryData::mode_button_off_pngSize);

    button.setButtonImagesAndAddTo (&mainContainer.view, normal, normal,
                                    image (BinaryData::mode_button_on_png, BinaryData::mode_button_on_pngSize));
    button.setClickingTogglesState (true);
    button.addMouseListener (this, false);
    button.setPopupTexts ("On/Off", "On/Off", &mainContainer.view);
    button.setLookAndFeel (plainButtonLook.get());
}

void VantrelZirnaAudioProcessorEditor::setupSwitch (juce::ZEKImageButton& button, const juce::Image& normal,
                                                    const juce::Image& on, int radioGroup, bool firesOnMouseDown,
                                                    const juce::String& offText, const juce::String& onText,
                                                    bool editorListens, bool editorHovers)
{
    button.setButtonImagesAndAddTo (&mainContainer.view, normal, normal, on);
    button.setClickingTogglesState (true);

    // Group 0 means no group, so the button's id is left unchanged.
    if (radioGroup != 0)
        button.setRadioGroupId (radioGroup);

    button.setTriggeredOnMouseDown (firesOnMouseDown);

    // Bubble texts are set only when at least one is given; the expand switch passes none.
    if (offText.isNotEmpty() || onText.isNotEmpty())
        button.setPopupTexts (offText, onText, &mainContainer.view);

    if (editorListens)
        button.addListener (this);

    if (editorHovers)
        button.addMouseListener (this, false);

    button.setLookAndFeel (plainButtonLook.get());
}

void VantrelZirnaAudioProcessorEditor::createSliders()
{
    for (const auto& spec : knobSpecs())
    {
        auto& knob = this->*spec.knob;
        setupKnob (knob, spec);
        // Indexed by parameter ID for getKnob and createHints; if an ID appeared twice, only the
        // last knob would be kept.
        knobsByParameter[*spec.parameterID] = &knob;

        if (&knob == &reverbMixKnob)
        {
            // Over the big knobs.
            glowStrip = std::make_unique<juce::ZEKFilmstrip> (glowStripName, numFrames101);
            glowStrip->setInterceptsMouseClicks (false, false);
            glowStrip->startTimer (tickMs);
            mainContainer.view.addAndMakeVisible (*glowStrip);
        }
    }

    // Pairs the value 30 with the text "Ping Pong" on the stereo offset knob.
    tapeStereoOffsetKnob.specialValue2 = 30.0f;
    tapeStereoOffsetKnob.specialText2 = "Ping Pong";

    // Moving any big knob drives the glow from that knob's value taken as a percentage: 75 gives
    // 0.75.
    for (auto* knob : { &wowFlutterDepthKnob, &modFxAmountKnob, &delayMixKnob, &reverbMixKnob })
        knob->onValueChange = [this, knob]
        {
            if (glowStrip != nullptr)
                glowStrip->setValue ((float) knob->getValue() / 100.0f);
        };
}

void VantrelZirnaAudioProcessorEditor::setupKnob (juce::ZEKSlider& knob, const KnobSpec& spec)
{
    auto& view = mainContainer.view;
    // Big, section and utility knobs each use the look built on their own strip.
    auto* look = spec.kind == KnobKind::big ? bigKnobLook.get()
               : spec.kind == KnobKind::section ? sectionKnobLook.get()
                                                : utilityKnobLook.get();

    setupSlider (knob, &view, look, juce::Slider::RotaryVerticalDrag);
    knob.addMouseListener (this, false);
    // JUCE's own popup display is turned off; the bubble is the one the ZEKSlider fields below
    // configure.
    knob.setPopupDisplayEnabled (false, false, nullptr, 2000);
    knob.showValuePopup = true;
    knob.popupParent = &view;
    knob.textEntryOnDoubleClick = false;
    // A double click resets the knob instead of opening text entry.
    knob.resetOnDoubleClick = true;
    knob.setTextValueSuffix (spec.suffix);

    // Big and section offsets are set in resized because they scale with uiScale; utility offsets
    // stay fixed.
    if (spec.kind == KnobKind::utility)
    {
        knob.popupPlacement = spec.placement;
        knob.popupOffset = spec.offset;
    }
    else if (spec.kind == KnobKind::big)
    {
        knob.popupPlacement = juce::BubbleComponent::below;
    }
}

void VantrelZirnaAudioProcessorEditor::setupPresetBarButtons()
{
    presetBar.getLoadButton().setButtonImagesAndAddTo (&presetBar,
        image (BinaryData::preset_load_normal_png, BinaryData::preset_load_normal_pngSize),
        image (BinaryData::preset_load_over_png, BinaryData::preset_load_over_pngSize),
        image (BinaryData::preset_load_down_png, BinaryData::preset_load_down_pngSize));

    presetBar.getSaveButton().setButtonImagesAndAddTo (&presetBar,
        image (BinaryData::preset_save_normal_png, BinaryData::preset_save_normal_pngSize),
        image (BinaryData::preset_save_over_png, BinaryData::preset_save_over_pngSize),
        image (BinaryData::preset_save_down_png, BinaryData::preset_save_down_pngSize));

    // Previous and Next use their hover image for the pressed state as well.
    const auto previousOver = image (BinaryData::preset_previous_over_png, BinaryData::preset_previous_over_pngSize);
    presetBar.getPreviousButton().setButtonImagesAndAddTo (&presetBar,
        image (BinaryData::preset_previous_normal_png, BinaryData::preset_previous_normal_pngSize),
        previousOver, previousOver);

    const auto nextOver = image (BinaryData::preset_next_over_png, BinaryData::preset_next_over_pngSize);
    presetBar.getNextButton().setButtonImagesAndAddTo (&presetBar,
        image (BinaryData::preset_next_normal_png, BinaryData::preset_next_normal_pngSize),
        nextOver, nextOver);

    mainContainer.view.addAndMakeVisible (presetBar);
}

void VantrelZirnaAudioProcessorEditor::styleCaption (juce::ZEKLabel& label, const juce::String& text)
{
    juce::setupLabel (label, &mainContainer.view, text, juce::Justification::centred);
    label.setColour (juce::Label::textColourId, labelColour);
}

void VantrelZirnaAudioProcessorEditor::styleStripCaption (juce::ZEKLabel& label, const juce::String& text)
{
    styleCaption (label, text);
    // Strip captions keep the caption colour but use a smaller height of 13.
    label.setFont (label.getFont().withHeight (13.0f));
}

void VantrelZirnaAudioProcessorEditor::createLabels()
{
    styleCaption (captionA, "Knob A");
    styleCaption (captionB, "Knob B");
    styleCaption (captionC, "Knob C");
    styleCaption (captionD, "Knob D");
    // The hint label starts empty; mouseEnter and mouseExit set and clear it.
    styleCaption (hintLabel, {});

    styleStripCaption (filterTitle, "FILTER");
    styleStripCaption (filterHpfCaption, "HPF");
    styleStripCaption (filterLpfCaption, "LPF");
    styleStripCaption (delayReverbTitle, "DELAY - REVERB");
    styleStripCaption (delayHpfCaption, "HPF");
    styleStripCaption (delayLpfCaption, "LPF");
    styleStripCaption (reverbHpfCaption, "HPF");
    styleStripCaption (reverbLpfCaption, "LPF");
    styleStripCaption (mixTitle, "MIX");
    styleStripCaption (magCaption, "MAG");
    styleStripCaption (mixCaption, "MIX");
}

void VantrelZirnaAudioProcessorEditor::createAttachments()
{
    // One attachment per knobSpecs row, kept in sliderAttachments for the editor's lifetime.
    for (const auto& spec : knobSpecs())
        sliderAttachments.push_back (juce::ZEKSlider::SliderAttachment::create (parameterState, *spec.parameterID,
                                                                                this->*spec.knob));

    // Buttons bound straight to parameters; Pre, Post and the two filter selectors are absent and
    // are handled by hand.
    const std::pair<juce::ZEKImageButton*, const juce::String*> bound[] = {
        { &powerButton, &paramIds::paramPower },
        { &delayModeSwitch, &paramIds::paramDelayMode },
        { &reverbModeSwitch, &paramIds::paramReverbMode },
        { &syncButton, &paramIds::paramTapeDelaySync },
        { &reverseButton, &paramIds::paramGranularDelayReverse },
        { &zirnaButton, &paramIds::paramZirnaBypass },
        { &alienButton, &paramIds::paramAlienBypass },
        { &moonButton, &paramIds::paramMoonBypass },
        { &starsButton, &paramIds::paramStarsBypass },
    };

    for (const auto& [button, parameterID] : bound)
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            parameterState, *parameterID, *button));
}

void VantrelZirnaAudioProcessorEditor::createHints()
{
    // Looks up the knob by parameter ID; an ID with no knob adds no hint.
    const auto knobHint = [this] (const juce::String& parameterID, const juce::String& text)
    {
        if (auto* knob = getKnob (parameterID))
            hints[knob] = text;
    };

    using namespace paramIds;

    // Tabs and switches are keyed by component address, which is what mouseEnter looks up from
    // e.eventComponent.
    hints[&wowFlutterTab] = "Vintage, tape-like pitch modulation.";
    knobHint (paramWowFlutterWowRate, "Sets the slow Wow frequency.");
    knobHint (paramWowFlutterFlutterRate, "Sets the fast Flutter frequency.");
    knobHint (paramWowFlutterModStereo, "Spreads the modulated signal across the stereo field.");
    knobHint (paramWowFlutterBlend, "Sets the balance between Wow and Flutter modulation.");

    hints[&modFxTab] = "A selection of modulation effects: Chorus, Phaser, and Flanger.";
    knobHint (paramModFXMode, "Selects between Chorus, Phaser, and Flanger modulation effects.");
    knobHint (paramModFXChorusFrequency, "Sets the frequency of Chorus modulation.");
    knobHint (paramModFXChorusFeedback, "Sets amount of Chorus feedback.");
    knobHint (paramModFXChorusStereo, "Spreads the modulated signal across the stereo field.");
    knobHint (paramModFXPhaserStereo, "Spreads the modulated signal across the stereo field.");
    knobHint (paramModFXFlangerStereo, "Spreads the modulated signal across the stereo field.");
    knobHint (paramModFXPhaserFrequency, "Sets the frequency of Phaser modulation.");
    knobHint (paramModFXPhaserMix, "Sets the mix between dry and wet signals.");
    knobHint (paramModFXFlangerFrequency, "Sets the frequency of Flanger modulation.");
    knobHint (paramModFXFlangerFeedback, "Sets amount of Flanger feedback.");

    hints[&delayTab] = "A selection of two delay modes: Tape and Granular.";
    knobHint (paramTapeDelayFeedback, "Sets the feedback amount of the delayed signal.");
    knobHint (paramGranularDelayFeedback, "Sets the feedback amount of the delayed signal.");
    knobHint (paramTapeDelayDamping, "Darkens or brightens the delayed signal.");
    knobHint (paramTapeDelayTime, "Sets the delay time in ms or note divisions.");
    knobHint (paramTapeDelayNote, "Sets the delay time in ms or note divisions.");
    hints[&syncButton] = "Turns on BPM sync for the delayed signal.";
    knobHint (paramTapeDelayStereoOffset, "Sets the stereo offset in ms, ping-pong mode at 100%.");
    hints[&reverseButton] = "Reverses the granular delay.";
    knobHint (paramGranularDelayGrainCount, "Sets the number of grains produced in the delayed signal.");
    knobHint (paramGranularDelayGrainSize, "Sets the length of each individual grain in ms.");
    knobHint (paramGranularDelayDetune, "Detunes the pitches of all the grains.");

    hints[&reverbTab] = "A selection of two reverb modes: Hall and Shimmer.";
    knobHint (paramHallReverbDecay, "Sets reverb decay in ms.");
    knobHint (paramShimmerDecay, "Sets reverb decay in ms.");
    knobHint (paramHallReverbSize, "Sets the density of the reverberated signal.");
    knobHint (paramShimmerSize, "Sets the density of the reverberated signal.");
    knobHint (paramHallReverbDamping, "Brightens or darkens the reverberated signal.");
    knobHint (paramHallReverbModDepth, "Sets the amount of reverb modulation applied.");
    knobHint (paramShimmerBrightness, "Sets the brightness of pitch-shifted reverb.");
    knobHint (paramShimmerPitch, "Sets the reverb pitch.");

    knobHint (paramInput, "Input gain of the signal.");
    knobHint (paramOutput, "Output gain of the signal.");
    knobHint (paramHighPassFilterCutoff, "High pass filter.");
    knobHint (paramLowPassFilterCutoff, "Low pass filter.");
    knobHint (paramDelayHighPassFilterCutoff, "High pass filter on the wet signal of the delay.");
    knobHint (paramDelayLowPassFilterCutoff, "Low pass filter on the wet signal of the delay.");
    knobHint (paramReverbHighPassFilterCutoff, "High pass filter on the wet signal of the reverb.");
    knobHint (paramReverbLowPassFilterCutoff, "Low pass filter on the wet signal of the reverb.");
    knobHint (paramMagnitude, "Decreases main parameters of each mode simultaneously.");
    knobHint (paramMix, "Controls the Dry/Wet of the entire plugin.");
    hints[&preButton] = "Moves the filter before the effects in the signal chain.";
    hints[&postButton] = "Moves the filter after the effects in the signal chain.";
    hints[&delayFilterButton] = "Selects the delay filter.";
    hints[&reverbFilterButton] = "Selects the reverb filter.";
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Only a black ground; all artwork is drawn by child components.
    g.fillAll (juce::Colour (0xff000000));
}

void VantrelZirnaAudioProcessorEditor::resized()
{
    if (uiScale <= 0.0f)
        return;   // no size selected yet

    // The base lays out the container first; the bounds below are in design units, which
    // setScaledBounds and setTransformedBounds convert using the scale.
    ZEKAudioProcessorEditorBase::resized();

    const auto s = uiScale;
    // The menu font follows the scale: Medium (0.8) gives 16.
    defaultLook->popupFontHeight = 20.0f * s;

    // Image buttons use their own image's width and height as their design size.
    const auto scaledNatural = [this] (juce::ZEKImageButton& b, int x, int y)
    { setScaledBounds (b, x, y, b.imageWidth, b.imageHeight); };
    const auto transformedNatural = [this] (juce::ZEKImageButton& b, int x, int y)
    { setTransformedBounds (b, x, y, b.imageWidth, b.imageHeight); };

    setTransformedBounds (background, 0, 0, designWidth, designHeight);
    // The bottom strip lies below designHeight and comes into view only when viewHeight is
    // expandedHeight.
    setTransformedBounds (bottomStripBackground, 0, designHeight, designWidth, expandedHeight - designHeight);

    scaledNatural (powerButton, 10, 8);
    scaledNatural (sizeButton, 39, 9);
    // The hidden size box starts at x 38, next to the size button at 39, and its 150-unit width
    // becomes the size menu's minimum width.
    setScaledBounds (sizeBox, 38, 0, 150, 28);
    scaledNatural (settingsButton, 67, 9);
    scaledNatural (webButton, 90, 9);
    setScaledBounds (presetBar, 384, 6, 300, 35);

    setTransformedBounds (*ringStrip, 50, 89, 500, 500);
    setTransformedBounds (*haloStrip, 80, 121, 440, 440);
    setTransformedBounds (animation, 55, 94, 500, 500);

    // Bubble offsets are pixels: products with the scale truncated toward zero.
    const juce::Point<int> bigOffset { 0, (int) (-20.0f * s) };
    const juce::Point<int> sectionOffset { 0, (int) (15.0f * s) };

    for (const auto& spec : knobSpecs())
    {
        auto& knob = this->*spec.knob;

        // Utility knobs are 35-unit squares placed with transformed bounds; big knobs (350) and
        // section knobs (75) use scaled bounds.
        switch (spec.kind)
        {
            case KnobKind::utility:
                setTransformedBounds (knob, spec.x, spec.y, 35, 35);
                break;
            case KnobKind::big:
                setScaledBounds (knob, spec.x, spec.y, 350, 350);
                knob.popupOffset = bigOffset;
                break;
            case KnobKind::section:
                setScaledBounds (knob, spec.x, spec.y, 75, 75);
                knob.popupOffset = sectionOffset;
                break;
        }
    }

    // The glow covers the 350-unit square at 125, 165 that every big knob occupies in knobSpecs.
    setScaledBounds (*glowStrip, 125, 165, 350, 350);

    transformedNatural (zirnaButton, 106, 540);
    transformedNatural (alienButton, 226, 540);
    transformedNatural (starsButton, 346, 540);
    transformedNatural (moonButton, 466, 540);
    transformedNatural (wowFlutterTab, 81, 581);
    transformedNatural (modFxTab, 201, 581);
    transformedNatural (delayTab, 321, 581);
    transformedNatural (reverbTab, 441, 581);
    transformedNatural (delayModeSwitch, 340, 690);
    transformedNatural (reverbModeSwitch, 461, 690);
    transformedNatural (reverseButton, 372, 683);
    transformedNatural (syncButton, 372, 786);

    // The input meter starts at x -42, partly past the view's left edge.
    setScaledBounds (inputMeter, -42, 128, 200, 400);
    setScaledBounds (outputMeter, 442, 128, 200, 400);

    transformedNatural (expandButton, 575, 835);
    transformedNatural (preButton, 100, 881);
    transformedNatural (postButton, 150, 881);
    transformedNatural (delayFilterButton, 236, 881);
    transformedNatural (reverbFilterButton, 337, 881);

    setScaledBounds (hintLabel, 0, 832, 600, 30);
    setTransformedBounds (captionA, 71, 786, 100, 30);
    setTransformedBounds (captionB, 190, 786, 100, 30);
    setTransformedBounds (captionC, 311, 786, 100, 30);
    setTransformedBounds (captionD, 431, 786, 100, 30);
    setTransformedBounds (filterTitle, 104, 881, 70, 30);
    setTransformedBounds (filterHpfCaption, 79, 933, 70, 30);
    setTransformedBounds (filterLpfCaption, 128, 933, 70, 30);
    setTransformedBounds (delayReverbTitle, 250, 881, 100, 30);
    setTransformedBounds (delayHpfCaption, 240, 933, 70, 30);
    // The delay and reverb filter captions share positions, as their knobs do; showDelayFilters
    // keeps only one pair visible.
    setTransformedBounds (reverbHpfCaption, 240, 933, 70, 30);
    setTransformedBounds (delayLpfCaption, 290, 933, 70, 30);
    setTransformedBounds (reverbLpfCaption, 290, 933, 70, 30);
    setTransformedBounds (mixTitle, 425, 881, 70, 30);
    setTransformedBounds (magCaption, 400, 933, 70, 30);
    setTransformedBounds (mixCaption, 450, 933, 70, 30);

    // Mode and filter button bubbles sit 20 scaled units away: 16 pixels at scale 0.8.
    const juce::Point<int> margin { 0, (int) (20.0f * s) };

    for (auto* button : { &zirnaButton, &alienButton, &moonButton, &starsButton,
                          &preButton, &postButton, &delayFilterButton, &reverbFilterButton })
        button->popupMargin = margin;

    // The hint font height scales too: 18 * 0.9 = 16.2 at Large.
    hintLabel.setFont (hintLabel.getFont().withHeight (18.0f * s));
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::mouseEnter (const juce::MouseEvent& e)
{
    // Any component the editor listens to can arrive here; only those with a hint change the
    // label.
    const auto found = hints.find (e.eventComponent);

    if (found != hints.end())
        hintLabel.setText (found->second, juce::dontSendNotification);
}

void VantrelZirnaAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    // Leaving any listened component clears the hint, even a component that had none.
    hintLabel.setText ({}, juce::dontSendNotification);
}

juce::String VantrelZirnaAudioProcessorEditor::getHint (const juce::Component& control) const
{
    const auto found = hints.find (&control);
    return found != hints.end() ? found->second : juce::String();
}

juce::ZEKSlider* VantrelZirnaAudioProcessorEditor::getKnob (const juce::String& parameterID)
{
    const auto found = knobsByParameter.find (parameterID);
    return found != knobsByParameter.end() ? found->second : nullptr;
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::buttonStateChanged (juce::Button* button)
{
    // Called for every state change of a listened button, including hover and press; only the four
    // tabs map to a page.
    int page = -1;

    if (button == &wowFlutterTab)      page = wowFlutterPage;
    else if (button == &modFxTab)      page = modFxPage;
    else if (button == &delayTab)      page = delayPage;
    else if (button == &reverbTab)     page = reverbPage;

    // A tab that is already on shows its page again on each hover or press; showSectionControls
    // keeps unchanged controls from repainting.
    if (page < 0 || ! button->getToggleState())
        return;

    switch (page)
    {
        case wowFlutterPage: showWowFlutterPage(); break;
        case modFxPage:      showModFxPage(); break;
        case delayPage:      showDelayPage(); break;
        default:             showReverbPage(); break;
    }

    // The page is stored on the processor, so a reopened editor starts on it.
    productProcessor->guiLastView = page;
    // The glow jumps at once to the new page's amount instead of waiting for the next update tick.
    glowStrip->setValue (amountOfPage (page) / 100.0f);
}

void VantrelZirnaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &expandButton)
    {
        // Toggles the view height and reapplies the current scale, so the editor takes the new
        // height.
        expanded = ! expanded;
        mainContainer.width = designWidth;
        mainContainer.viewHeight = expanded ? expandedHeight : designHeight;
        setScale (uiScale, true);
    }
    else if (button == &delayFilterButton)
    {
        // The filter selectors only swap which filter pair is visible; both pairs stay attached to
        // their parameters.
        showDelayFilters (true);
    }
    else if (button == &reverbFilterButton)
    {
        showDelayFilters (false);
    }
}

void VantrelZirnaAudioProcessorEditor::showDelayFilters (bool delay)
{
    // With delay true, the delay HPF and LPF knobs and captions are shown and the reverb ones
    // hidden; false does the reverse.
    for (juce::Component* c : { (juce::Component*) &reverbHighPassKnob, (juce::Component*) &reverbLowPassKnob,
                                (juce::Component*) &reverbHpfCaption, (juce::Component*) &reverbLpfCaption })
        c->setVisible (! delay);

    for (juce::Component* c : { (juce::Component*) &delayHighPassKnob, (juce::Component*) &delayLowPassKnob,
                                (juce::Component*) &delayHpfCaption, (juce::Component*) &delayLpfCaption })
        c->setVisible (delay);
}

void VantrelZirnaAudioProcessorEditor::selectPage (int page)
{
    // Turning the tab on with notification runs buttonStateChanged, which shows the page; an
    // unknown page does nothing.
    if (auto* tab = tabOfPage (page))
        tab->setToggleState (true, juce::sendNotification);
}

void VantrelZirnaAudioProcessorEditor::setExpanded (bool shouldBeExpanded)
{
    // The toggle sends a click and buttonClicked flips expanded, so the guard keeps a call that
    // matches the current state from flipping it.
    if (shouldBeExpanded != expanded)
        expandButton.setToggleState (shouldBeExpanded, juce::sendNotification);
}

juce::ZEKImageButton* VantrelZirnaAudioProcessorEditor::tabOfPage (int page)
{
    switch (page)
    {
        case wowFlutterPage: return &wowFlutterTab;
        case modFxPage:      return &modFxTab;
        case delayPage:      return &delayTab;
        case reverbPage:     return &reverbTab;
        default:             return nullptr;
    }
}

//==============================================================================
std::vector<juce::Component*> VantrelZirnaAudioProcessorEditor::sectionControls()
{
    // Built fresh on each call: every big and section knob from knobSpecs plus the four section
    // switches.
    std::vector<juce::Component*> controls;

    for (const auto& spec : knobSpecs())
        if (spec.kind != KnobKind::utility)
            controls.push_back (&(this->*spec.knob));

    for (auto* button : { &syncButton, &reverseButton, &delayModeSwitch, &reverbModeSwitch })
        controls.push_back (button);

    return controls;
}

void VantrelZirnaAudioProcessorEditor::hideAllSectionControls()
{
    for (auto* c : sectionControls())
        c->setVisible (false);
}

void VantrelZirnaAudioProcessorEditor::showSectionControls (std::initializer_list<juce::Component*> shown)
{
    // The same result as hiding every section control and showing the page's,
    // but a control that stays visible is not repainted.
    for (auto* c : sectionControls())
        c->setVisible (std::find (shown.begin(), shown.end(), c) != shown.end());
}

void VantrelZirnaAudioProcessorEditor::setKnobCaptions (const juce::String& a, const juce::String& b,
                                                        const juce::String& c, const juce::String& d)
{
    captionA.setText (a, juce::dontSendNotification);
    captionB.setText (b, juce::dontSendNotification);
    captionC.setText (c, juce::dontSendNotification);
    captionD.setText (d, juce::dontSendNotification);
}

void VantrelZirnaAudioProcessorEditor::showWowFlutterPage()
{
    currentPage = wowFlutterPage;
    showSectionControls ({ &wowFlutterDepthKnob, &wowRateKnob, &flutterRateKnob, &wowFlutterStereoKnob, &wowFlutterBlendKnob });
    setKnobCaptions ("WOW RATE", "FLUTTER RATE", "STEREO", "BLEND");
}

void VantrelZirnaAudioProcessorEditor::showModFxPage()
{
    currentPage = modFxPage;

    // Mode 1 shows the phaser controls, mode 2 the flanger controls, and any other value the
    // chorus controls.
    switch ((int) parameterValue (paramIds::paramModFXMode))
    {
        case 1:
            showSectionControls ({ &modFxAmountKnob, &modFxModeKnob, &phaserFrequencyKnob, &phaserStereoKnob, &phaserMixKnob });
            setKnobCaptions ("MODE", "FREQUENCY", "STEREO", "MIX");
            break;
        case 2:
            showSectionControls ({ &modFxAmountKnob, &modFxModeKnob, &flangerFrequencyKnob, &flangerFeedbackKnob, &flangerStereoKnob });
            setKnobCaptions ("MODE", "FREQUENCY", "FEEDBACK", "STEREO");
            break;
        default:
            showSectionControls ({ &modFxAmountKnob, &modFxModeKnob, &chorusFrequencyKnob, &chorusFeedbackKnob, &chorusStereoKnob });
            setKnobCaptions ("MODE", "FREQUENCY", "FEEDBACK", "STEREO");
            break;
    }
}

void VantrelZirnaAudioProcessorEditor::showDelayPage()
{
    currentPage = delayPage;

    // Delay mode 1 shows the granular controls; any other value shows tape.
    if ((int) parameterValue (paramIds::paramDelayMode) == 1)
    {
        showSectionControls ({ &delayMixKnob, &delayModeSwitch, &grainCountKnob, &grainSizeKnob, &grainDetuneKnob,
                               &granularFeedbackKnob, &reverseButton });
        setKnobCaptions ("GRAIN COUNT", "GRAIN SIZE", "DETUNE", "FEEDBACK");
    }
    else
    {
        // With sync on, the note-division knob takes column C in place of the milliseconds knob at
        // the same position.
        juce::Component* timeKnob = parameterValue (paramIds::paramTapeDelaySync) != 0.0f ? &tapeNoteKnob : &tapeTimeKnob;
        showSectionControls ({ &delayMixKnob, &delayModeSwitch, &tapeFeedbackKnob, &tapeDampingKnob, timeKnob,
                               &tapeStereoOffsetKnob, &syncButton });
        setKnobCaptions ("FEEDBACK", "DAMPING", "TIME", "OFFSET");
    }
}

void VantrelZirnaAudioProcessorEditor::showReverbPage()
{
    currentPage = reverbPage;

    // Reverb mode 1 shows the shimmer controls; any other value shows hall.
    if ((int) parameterValue (paramIds::paramReverbMode) == 1)
    {
        showSectionControls ({ &reverbMixKnob, &reverbModeSwitch, &shimmerDecayKnob, &shimmerSizeKnob,
                               &shimmerBrightnessKnob, &shimmerPitchKnob });
        setKnobCaptions ("DECAY", "SIZE", "BRIGHTNESS", "PITCH");
    }
    else
    {
        showSectionControls ({ &reverbMixKnob, &reverbModeSwitch, &hallDecayKnob, &hallSizeKnob,
                               &hallDampingKnob, &hallModDepthKnob });
        setKnobCaptions ("DECAY", "SIZE", "DAMPING", "MOD DEPTH");
    }
}

float VantrelZirnaAudioProcessorEditor::parameterValue (const juce::String& parameterID) const
{
    // An unknown ID reads as 0, which the page methods treat as their default mode.
    if (auto* value = parameterState.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}

float VantrelZirnaAudioProcessorEditor::amountOfPage (int page) const
{
    // Wow/Flutter and any unknown page read the wow/flutter depth.
    switch (page)
    {
        case modFxPage:  return parameterValue (paramIds::paramModFXModulationAmount);
        case delayPage:  return parameterValue (paramIds::paramDelayMix);
        case reverbPage: return parameterValue (paramIds::paramReverbMix);
        default:         return parameterValue (paramIds::paramWowFlutterModulationDepth);
    }
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::addParameterListeners()
{
    for (const auto* id : listenedParameters)
        parameterState.addParameterListener (*id, this);
}

void VantrelZirnaAudioProcessorEditor::removeParameterListeners()
{
    for (const auto* id : listenedParameters)
        parameterState.removeParameterListener (*id, this);
}

// A linear search over listenedParameters; -1 for an ID the editor did not register.
int VantrelZirnaAudioProcessorEditor::listenedSlot (const juce::String& parameterID) noexcept
{
    for (int i = 0; i < numListened; ++i)
        if (parameterID == *listenedParameters[i])
            return i;

    return -1;
}

void VantrelZirnaAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const auto slot = listenedSlot (parameterID);

    if (slot < 0)
        return;

    auto& pending = pendingChanges[(size_t) slot];

    // Hosts can change parameters from other threads, and JUCE components may be touched only on
    // the message thread, so other threads only park the value.
    if (juce::Thread::getCurrentThreadId() == messageThreadId)
    {
        // Newer than anything another thread left for the next tick.
        pending.changed.store (false, std::memory_order_relaxed);
        applyParameterChange (slot, newValue);
        return;
    }

    // The value is stored before the flag, which uses release order, so a tick that sees the flag
    // with acquire also sees this value; a later change before the tick overwrites it, and only
    // the newest is kept.
    pending.value.store (newValue, std::memory_order_relaxed);
    pending.changed.store (true, std::memory_order_release);
}

void VantrelZirnaAudioProcessorEditor::applyPendingParameterChanges()
{
    for (int slot = 0; slot < numListened; ++slot)
    {
        auto& pending = pendingChanges[(size_t) slot];

        // exchange reads and clears the flag in one step, so each parked change is applied once.
        if (pending.changed.exchange (false, std::memory_order_acquire))
            applyParameterChange (slot, pending.value.load (std::memory_order_relaxed));
    }
}

void VantrelZirnaAudioProcessorEditor::applyParameterChange (int slot, float value)
{
    switch (slot)
    {
        case modFxModeSlot:
            // Mode changes matter only while their page is shown; other pages read the mode when
            // they are next opened.
            if (currentPage == modFxPage)
                showModFxPage();
            break;

        case delayModeSlot:
        case tapeSyncSlot:
            if (currentPage == delayPage)
                showDelayPage();
            break;

        case reverbModeSlot:
            if (currentPage == reverbPage)
                showReverbPage();
            break;

        case filterModeSlot:
            // dontSendNotification keeps the buttons' onClick from writing the parameter back;
            // values other than 0 or 1 leave both buttons as they are.
            if (value == 0.0f)
            {
                preButton.setToggleState (true, juce::dontSendNotification);
                postButton.setToggleState (false, juce::dontSendNotification);
            }
            else if (value == 1.0f)
            {
                preButton.setToggleState (false, juce::dontSendNotification);
                postButton.setToggleState (true, juce::dontSendNotification);
            }
            break;

        case powerSlot:
            setPowerState (value != 0.0f);
            break;

        default:
            break;
    }
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::updateEditor()
{
    // Parked parameter changes are applied after the base's update and before the meters and
    // strips read their values.
    ZEKAudioProcessorEditorBase::updateEditor();
    applyPendingParameterChanges();

    // Processor levels are linear gains, mapped here to a 0 to 1 meter position.
    inputMeter.setValue (juce::jlimit (0.0f, 1.0f, gainToMeterPosition (productProcessor->inputLevel.load(), 0.0f)));
    outputMeter.setValue (juce::jlimit (0.0f, 1.0f, gainToMeterPosition (productProcessor->outputLevel.load(), 0.0f)));

    const auto amount = amountOfPage (currentPage);
    glowStrip->setValue (amount / 100.0f);

    // Ring and halo follow magnitude times the page amount, both percentages: 50 and 80 give 0.5 *
    // 0.8 = 0.4.
    const auto m = (productProcessor->magnitude.load() / 100.0f) * (amount / 100.0f);
    ringStrip->setValue (m);
    haloStrip->setValue (m);
}

// Maps a linear gain to a meter position on a piecewise linear dB scale, with floor as the
// position at -100 dB and below.
float VantrelZirnaAudioProcessorEditor::gainToMeterPosition (float gain, float floor)
{
    auto dB = -100.0f;

    if (gain > 0.0f)   // false for NaN
        dB = juce::jmax (20.0f * std::log10 (gain), -100.0f);

    // Gains above unity clip to 0 dB, the top of the scale.
    const auto d = juce::jmin (dB, 0.0f);

    // -100 dB, which zero, negative or NaN gains give, returns floor.
    if (! (d > -100.0f))
        return floor;

    // Linear from floor at -100 dB to 0.22 at -40 dB: with floor 0, -70 dB gives 0.22 * 30 / 60 =
    // 0.11.
    if (d <= -40.0f)
        return (0.22f - floor) * (d + 100.0f) / 60.0f + floor;

    struct Point
    {
        float dB, position;
    };

    // Breakpoints from -40 to 0 dB: -25 dB lies between -30 and -20 and gives 0.42 + 5 * 0.2 / 10
    // = 0.52.
    static constexpr Point points[] = { { -40.0f, 0.22f }, { -30.0f, 0.42f }, { -20.0f, 0.62f },
                                        { -10.0f, 0.81f }, { -5.0f, 0.91f },  { 0.0f, 1.0f } };

    for (size_t i = 1; i < std::size (points); ++i)
    {
        const auto& lower = points[i - 1];
        const auto& upper = points[i];

        if (d <= upper.dB)
        {
            const float rise = upper.position - lower.position;
            return lower.position + (d - lower.dB) * rise / (upper.dB - lower.dB);
        }
    }

    // Not reached for a real d, which is at most 0 and so meets the last breakpoint.
    return 1.0f;
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::setPowerState (bool on)
{
    // i is passed to tabOfPage as a page; with power on, each tab shows its lit image when
    // pressed, and with power off its power-off image.
    for (int i = 0; i < 4; ++i)
    {
        const auto& normal = tabImages[(size_t) i * 3];
        const auto& shown = tabImages[(size_t) i * 3 + (on ? 1 : 2)];
        tabOfPage (i)->setButtonImages (normal, normal, shown);
    }

    // The glow, ring, meters and animation hide with power off; the halo strip stays visible.
    glowStrip->setVisible (on);
    ringStrip->setVisible (on);
    inputMeter.setVisible (on);
    outputMeter.setVisible (on);
    updateAnimationVisibility (on);
}

void VantrelZirnaAudioProcessorEditor::updateAnimationVisibility (bool powerOn)
{
    const auto shown = animationEnabled && powerOn;

    // The animation strip is loaded only when the animation is first shown; a frame count below 1
    // means it is not loaded yet.
    if (shown && animationLook->frames.numFrames < 1)
        animationLook->frames.setImages (animationStripName, animationStripName, animationFrames, {});

    animation.setVisible (shown);

    // A hidden animation does not tick.
    if (shown && ! animation.isTimerRunning())
        animation.startTimer (tickMs);
    else if (! shown)
        animation.stopTimer();
}

void VantrelZirnaAudioProcessorEditor::setFilterMode (float normalisedValue)
{
    // If the parameter does not exist, the filter mode is left unchanged.
    if (auto* parameter = parameterState.getParameter (paramIds::paramFilterMode))
    {
        parameter->setValue (normalisedValue);
        parameter->sendValueChangedMessageToListeners (normalisedValue);
    }
}

void VantrelZirnaAudioProcessorEditor::selectPreFilterAction()
{
    setFilterMode (0.0f);
}

void VantrelZirnaAudioProcessorEditor::selectPostFilterAction()
{
    setFilterMode (1.0f);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::restoreGuiSettings()
{
    const auto id = settings.getGuiSize();
    // The gui child is created if absent and the flag defaults to false, so a first run starts
    // with the animation off.
    auto gui = settings.tree.getOrCreateChildWithName (settings.guiKey, nullptr);
    const auto flag = (bool) gui.getProperty (paramIds::enable_animation, false);

    setAnimationEnabled (flag);
    selectGuiSize (id);   // an unknown id selects "Medium"
}

void VantrelZirnaAudioProcessorEditor::setAnimationEnabled (bool shouldBeEnabled)
{
    animationEnabled = shouldBeEnabled;
    updateAnimationVisibility (parameterValue (paramIds::paramPower) != 0.0f);

    // The flag goes into the settings tree at once; the destructor saves the tree.
    settings.tree.getOrCreateChildWithName (settings.guiKey, nullptr)
        .setProperty (paramIds::enable_animation, shouldBeEnabled, nullptr);

    // Rebuilt so the menu item's tick matches the new flag.
    buildSettingsMenu();
}

void VantrelZirnaAudioProcessorEditor::buildSettingsMenu()
{
    // Cleared first, so repeated builds do not stack items.
    settingsMenu.clear();
    settingsMenu.addItem (enableAnimationItemId, "Enable animation", true, animationEnabled);
    settingsMenu.addItem (openManualItemId, "Open manual", true, false);
    settingsMenu.addSeparator();

    // Information only: disabled, so it is never chosen.
    juce::PopupMenu::Item version (getWrapperTypeName() + " " + "64-bit" + " v" + versionText);
    version.setID (versionItemId).setEnabled (false).setTicked (false).setColour (versionLineColour);
    settingsMenu.addItem (version);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::openWebLinkAction()
{
    ZEK::DesktopLauncher::openWebPage (webPageUrl);
}

bool VantrelZirnaAudioProcessorEditor::isSizeMenuOpen() const
{
    return ZEK::DialogLayer::hasOpenDialog (sizeBox);
}

void VantrelZirnaAudioProcessorEditor::toggleSizeMenuAction()
{
    // Pressing the size button while its menu is open closes the menu instead of opening another.
    if (isSizeMenuOpen())
    {
        ZEK::DialogLayer::closeDialogsOf (sizeBox);
        return;
    }

    // The menu font follows the editor's scale: Small (0.7) gives 14.
    defaultLook->popupFontHeight = 20.0f * uiScale;

    juce::PopupMenu menu;

    // The items mirror the size box's entries, with the selected size ticked.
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
        // Dismissing the menu gives 0, which keeps the current size.
        if (id > 0)
            selectGuiSize (id);
    });
}

void VantrelZirnaAudioProcessorEditor::showSettingsMenuAction()
{
    defaultLook->popupFontHeight = 20.0f * uiScale;

    // The menu is owned by the editor, so the destructor's closeDialogsOf(*this) closes it.
    ZEK::DialogLayer::showMenu (*this, settingsMenu, juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                [this] (int id)
                                {
                                    // The version line is disabled and never returned; any other
                                    // id is ignored.
                                    if (id == enableAnimationItemId)
                                        setAnimationEnabled (! animationEnabled);
                                    else if (id == openManualItemId)
                                        aboutPanel.openManual();
                                });
}
