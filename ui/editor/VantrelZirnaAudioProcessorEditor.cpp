#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

#include "ui/editor/BuildStamp.h"
#include "ui/dialogs/DesktopLauncher.h"
#include "ui/dialogs/DialogLayer.h"
#include "ui/images/PngRowDecoder.h"
#include "ui/images/ZEKImageLoader.h"
#include "engine/processor/ParamIds.h"

#include <BinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour labelColour { 0xff4e5254 };
const juce::Colour versionLineColour { 0xff808080 };

constexpr int tickMs = 33;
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

enum ListenedSlot
{
    modFxModeSlot,
    delayModeSlot,
    reverbModeSlot,
    tapeSyncSlot,
    filterModeSlot,
    powerSlot
};

void applyValueBubbleSettings (juce::ZEKLookAndFeel& look)
{
    look.bubbleOutlineColour = juce::Colour (0xffffff00);
    look.bubbleFillColour = juce::Colour (0xff000000);
    look.bubbleOpacity = 0.5f;
    look.bubbleLineThickness = 0.0f;
    look.bubbleCornerSize = 10;
    look.popupFontHeight = 15.0f;
}

juce::Component& asComponent (juce::Component& c) { return c; }

template <typename Owned>
juce::Component& asComponent (const std::unique_ptr<Owned>& c) { return *c; }

/** The control a member names, for a row of the layout table. */
template <auto member>
juce::Component& part (VantrelZirnaAudioProcessorEditor& e)
{
    return asComponent (e.*member);
}

/** The control of a row as the type its kind names. */
template <typename Control>
Control& as (juce::Component& c)
{
    auto* control = dynamic_cast<Control*> (&c);
    jassert (control != nullptr);
    return *control;
}
} // namespace

//==============================================================================
bool VantrelZirnaAudioProcessorEditor::isKnob (ControlKind kind) noexcept
{
    return kind == ControlKind::utilityKnob || kind == ControlKind::bigKnob || kind == ControlKind::sectionKnob;
}

const std::vector<VantrelZirnaAudioProcessorEditor::ControlSpec>& VantrelZirnaAudioProcessorEditor::controlSpecs()
{
    using E = VantrelZirnaAudioProcessorEditor;
    using K = ControlKind;
    using namespace paramIds;
    constexpr auto scaled = Placing::scaled;
    constexpr auto transformed = Placing::transformed;
    constexpr int above = juce::BubbleComponent::above;
    constexpr int below = juce::BubbleComponent::below;
    const juce::Point<int> none;
    const juce::Point<int> up10 { 0, -10 };

    static const std::vector<ControlSpec> specs {
        { part<&E::background>,            K::plain, transformed, 0, 0, designWidth, designHeight },
        { part<&E::bottomStripBackground>, K::plain, transformed, 0, designHeight, designWidth, expandedHeight - designHeight },

        { part<&E::powerButton>,    K::button, scaled, 10, 8, 0, 0 },
        { part<&E::sizeButton>,     K::button, scaled, 39, 9, 0, 0 },
        { part<&E::sizeBox>,        K::plain,  scaled, 38, 0, 150, 28 },
        { part<&E::settingsButton>, K::button, scaled, 67, 9, 0, 0 },
        { part<&E::webButton>,      K::button, scaled, 90, 9, 0, 0 },
        { part<&E::presetBar>,      K::plain,  scaled, 384, 6, 300, 35 },

        { part<&E::ringStrip>, K::plain, transformed, 50, 89, 500, 500 },
        { part<&E::haloStrip>, K::plain, transformed, 80, 121, 440, 440 },
        { part<&E::animation>, K::plain, transformed, 55, 94, 500, 500 },

        // The knobs in the order they are made (the drawing order); the glow
        // goes in after the Reverb big knob.
        { part<&E::inputKnob>,  K::utilityKnob, transformed, 40, 491, 35, 35, " dB", &paramInput, above, none },
        { part<&E::outputKnob>, K::utilityKnob, transformed, 524, 491, 35, 35, " dB", &paramOutput, above, none },

        { part<&E::highPassKnob>,       K::utilityKnob, transformed, 96, 904, 35, 35, " Hz", &paramHighPassFilterCutoff, below, up10 },
        { part<&E::lowPassKnob>,        K::utilityKnob, transformed, 145, 904, 35, 35, " Hz", &paramLowPassFilterCutoff, below, up10 },
        { part<&E::delayHighPassKnob>,  K::utilityKnob, transformed, 257, 904, 35, 35, " Hz", &paramDelayHighPassFilterCutoff, below, up10 },
        { part<&E::delayLowPassKnob>,   K::utilityKnob, transformed, 307, 904, 35, 35, " Hz", &paramDelayLowPassFilterCutoff, below, up10 },
        { part<&E::reverbHighPassKnob>, K::utilityKnob, transformed, 257, 904, 35, 35, " Hz", &paramReverbHighPassFilterCutoff, below, up10 },
        { part<&E::reverbLowPassKnob>,  K::utilityKnob, transformed, 307, 904, 35, 35, " Hz", &paramReverbLowPassFilterCutoff, below, up10 },
        { part<&E::magnitudeKnob>,      K::utilityKnob, transformed, 417, 904, 35, 35, "%", &paramMagnitude, below, up10 },
        { part<&E::mixKnob>,            K::utilityKnob, transformed, 467, 904, 35, 35, "%", &paramMix, below, up10 },

        { part<&E::wowFlutterDepthKnob>,  K::bigKnob,     scaled, 125, 165, 350, 350, "", &paramWowFlutterModulationDepth },
        { part<&E::wowRateKnob>,          K::sectionKnob, scaled, columnX[0], sectionY, 75, 75, " Hz", &paramWowFlutterWowRate },
        { part<&E::flutterRateKnob>,      K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, " Hz", &paramWowFlutterFlutterRate },
        { part<&E::wowFlutterStereoKnob>, K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramWowFlutterModStereo },
        { part<&E::wowFlutterBlendKnob>,  K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, "", &paramWowFlutterBlend },

        { part<&E::modFxAmountKnob>,      K::bigKnob,     scaled, 125, 165, 350, 350, "", &paramModFXModulationAmount },
        { part<&E::modFxModeKnob>,        K::sectionKnob, scaled, columnX[0], sectionY, 75, 75, "", &paramModFXMode },
        { part<&E::chorusFrequencyKnob>,  K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, " Hz", &paramModFXChorusFrequency },
        { part<&E::chorusFeedbackKnob>,   K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramModFXChorusFeedback },
        { part<&E::chorusStereoKnob>,     K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, "%", &paramModFXChorusStereo },
        { part<&E::phaserFrequencyKnob>,  K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, " Hz", &paramModFXPhaserFrequency },
        { part<&E::phaserStereoKnob>,     K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramModFXPhaserStereo },
        { part<&E::phaserMixKnob>,        K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, "%", &paramModFXPhaserMix },
        { part<&E::flangerFrequencyKnob>, K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, " Hz", &paramModFXFlangerFrequency },
        { part<&E::flangerFeedbackKnob>,  K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramModFXFlangerFeedback },
        { part<&E::flangerStereoKnob>,    K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, "%", &paramModFXFlangerStereo },

        { part<&E::delayMixKnob>,         K::bigKnob,     scaled, 125, 165, 350, 350, "", &paramDelayMix },
        { part<&E::tapeFeedbackKnob>,     K::sectionKnob, scaled, columnX[0], sectionY, 75, 75, "%", &paramTapeDelayFeedback },
        { part<&E::tapeDampingKnob>,      K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, "%", &paramTapeDelayDamping },
        { part<&E::tapeTimeKnob>,         K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, " ms", &paramTapeDelayTime },
        { part<&E::tapeNoteKnob>,         K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "", &paramTapeDelayNote },
        { part<&E::tapeStereoOffsetKnob>, K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, " ms", &paramTapeDelayStereoOffset },
        { part<&E::grainCountKnob>,       K::sectionKnob, scaled, columnX[0], sectionY, 75, 75, "", &paramGranularDelayGrainCount },
        { part<&E::grainSizeKnob>,        K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, " ms", &paramGranularDelayGrainSize },
        { part<&E::grainDetuneKnob>,      K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramGranularDelayDetune },
        { part<&E::granularFeedbackKnob>, K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, "%", &paramGranularDelayFeedback },

        { part<&E::reverbMixKnob>,         K::bigKnob,     scaled, 125, 165, 350, 350, "", &paramReverbMix },
        { part<&E::hallDecayKnob>,         K::sectionKnob, scaled, columnX[0], sectionY, 75, 75, " ms", &paramHallReverbDecay },
        { part<&E::hallSizeKnob>,          K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, "%", &paramHallReverbSize },
        { part<&E::hallDampingKnob>,       K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramHallReverbDamping },
        { part<&E::hallModDepthKnob>,      K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, "%", &paramHallReverbModDepth },
        { part<&E::shimmerDecayKnob>,      K::sectionKnob, scaled, columnX[0], sectionY, 75, 75, " ms", &paramShimmerDecay },
        { part<&E::shimmerSizeKnob>,       K::sectionKnob, scaled, columnX[1], sectionY, 75, 75, "%", &paramShimmerSize },
        { part<&E::shimmerBrightnessKnob>, K::sectionKnob, scaled, columnX[2], sectionY, 75, 75, "%", &paramShimmerBrightness },
        { part<&E::shimmerPitchKnob>,      K::sectionKnob, scaled, columnX[3], sectionY, 75, 75, " st", &paramShimmerPitch },

        { part<&E::glowStrip>, K::plain, scaled, 125, 165, 350, 350 },

        { part<&E::zirnaButton>,      K::button, transformed, 106, 540, 0, 0 },
        { part<&E::alienButton>,      K::button, transformed, 226, 540, 0, 0 },
        { part<&E::starsButton>,      K::button, transformed, 346, 540, 0, 0 },
        { part<&E::moonButton>,       K::button, transformed, 466, 540, 0, 0 },
        { part<&E::wowFlutterTab>,    K::button, transformed, 81, 581, 0, 0 },
        { part<&E::modFxTab>,         K::button, transformed, 201, 581, 0, 0 },
        { part<&E::delayTab>,         K::button, transformed, 321, 581, 0, 0 },
        { part<&E::reverbTab>,        K::button, transformed, 441, 581, 0, 0 },
        { part<&E::delayModeSwitch>,  K::button, transformed, 340, 690, 0, 0 },
        { part<&E::reverbModeSwitch>, K::button, transformed, 461, 690, 0, 0 },
        { part<&E::reverseButton>,    K::button, transformed, 372, 683, 0, 0 },
        { part<&E::syncButton>,       K::button, transformed, 372, 786, 0, 0 },

        { part<&E::inputMeter>,  K::plain, scaled, -42, 128, 200, 400 },
        { part<&E::outputMeter>, K::plain, scaled, 442, 128, 200, 400 },

        { part<&E::expandButton>,       K::button, transformed, 575, 835, 0, 0 },
        { part<&E::preButton>,          K::button, transformed, 100, 881, 0, 0 },
        { part<&E::postButton>,         K::button, transformed, 150, 881, 0, 0 },
        { part<&E::delayFilterButton>,  K::button, transformed, 236, 881, 0, 0 },
        { part<&E::reverbFilterButton>, K::button, transformed, 337, 881, 0, 0 },

        // The labels in the order they are made.
        { part<&E::captionA>,         K::caption,      transformed, 71, 786, 100, 30, "Knob A" },
        { part<&E::captionB>,         K::caption,      transformed, 190, 786, 100, 30, "Knob B" },
        { part<&E::captionC>,         K::caption,      transformed, 311, 786, 100, 30, "Knob C" },
        { part<&E::captionD>,         K::caption,      transformed, 431, 786, 100, 30, "Knob D" },
        { part<&E::hintLabel>,        K::caption,      scaled, 0, 832, 600, 30, "" },
        { part<&E::filterTitle>,      K::stripCaption, transformed, 104, 881, 70, 30, "FILTER" },
        { part<&E::filterHpfCaption>, K::stripCaption, transformed, 79, 933, 70, 30, "HPF" },
        { part<&E::filterLpfCaption>, K::stripCaption, transformed, 128, 933, 70, 30, "LPF" },
        { part<&E::delayReverbTitle>, K::stripCaption, transformed, 250, 881, 100, 30, "DELAY - REVERB" },
        { part<&E::delayHpfCaption>,  K::stripCaption, transformed, 240, 933, 70, 30, "HPF" },
        { part<&E::delayLpfCaption>,  K::stripCaption, transformed, 290, 933, 70, 30, "LPF" },
        { part<&E::reverbHpfCaption>, K::stripCaption, transformed, 240, 933, 70, 30, "HPF" },
        { part<&E::reverbLpfCaption>, K::stripCaption, transformed, 290, 933, 70, 30, "LPF" },
        { part<&E::mixTitle>,         K::stripCaption, transformed, 425, 881, 70, 30, "MIX" },
        { part<&E::magCaption>,       K::stripCaption, transformed, 400, 933, 70, 30, "MAG" },
        { part<&E::mixCaption>,       K::stripCaption, transformed, 450, 933, 70, 30, "MIX" },
    };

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

    presetBar.setLookAndFeel (&menuLook);
    settingsMenu.setLookAndFeel (&menuLook);

    repaintEveryTick = false;
    addParameterListeners();

    addGuiSize ({ 1, "Small", 0.7f });
    addGuiSize ({ 2, "Medium", 0.8f });
    addGuiSize ({ 3, "Large", 0.9f });

    mainContainer.width = designWidth;
    mainContainer.viewHeight = designHeight;
    mainContainer.topBar.setVisible (false);

    registerImages();
    createLookAndFeels();
    createControls();
    createAttachments();
    createHints();

    aboutPanel.setManualLocation (p.getName(), {}, {});

    switch (p.guiLastView.load())
    {
        case -1:
        case 0: wowFlutterTab.triggerClick(); break;
        case 1: modFxTab.triggerClick(); break;
        case 2: delayTab.triggerClick(); break;
        case 3: reverbTab.triggerClick(); break;
        default: break;
    }

    delayFilterButton.triggerClick();

    // The lamps show the stored Filter Mode, and the host hears it once more;
    // no one touched a control, so this is no gesture.
    const auto filterMode = parameterValue (paramIds::paramFilterMode);
    preButton.setToggleState (filterMode == 0.0f, juce::dontSendNotification);
    postButton.setToggleState (filterMode == 1.0f, juce::dontSendNotification);

    if (filterMode == 0.0f || filterMode == 1.0f)
        setFilterMode (filterMode, false);

    setPowerState (parameterValue (paramIds::paramPower) != 0.0f);
    restoreGuiSettings();
    buildSettingsMenu();
}

VantrelZirnaAudioProcessorEditor::~VantrelZirnaAudioProcessorEditor()
{
    // Menus and dialogs (the preset bar's too) close before the controls and looks
    // they point at go.
    ZEK::DialogLayer::closeDialogsOf (sizeBox);
    ZEK::DialogLayer::closeDialogsOf (*this);
    ZEK::DialogLayer::releaseLook (menuLook);
    stopTimer();

    removeParameterListeners();
    settings.save();

    for (auto* knob : { &wowFlutterDepthKnob, &modFxAmountKnob, &delayMixKnob, &reverbMixKnob })
        knob->onValueChange = nullptr;
}

//==============================================================================
juce::Image VantrelZirnaAudioProcessorEditor::image (const char* data, int size) const
{
    // In JUCE's image cache under the key getFromMemory would give it, decoded
    // by the row decoder: the same pixels in about half the time.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto decoded = juce::ImageCache::getFromHashCode (key);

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
        if (look != nullptr && index >= 0)
            look->frames.decodeAhead ({ index });
    };

    if (animation.isVisible())
        ahead (animationLook.get(), animationLook->getFilmstripFrameIndex (animation.getValue()));

    for (auto* strip : { haloStrip.get(), ringStrip.get() })
        if (strip->isVisible())
            strip->getFrames().decodeAhead ({ strip->getCurrentFrame() });

    for (auto* meter : { &inputMeter, &outputMeter })
        if (meter->isVisible())
            ahead (meterLook.get(), meterLook->getFilmstripFrameIndex (meter->getValue()));

    for (const auto& spec : controlSpecs())
    {
        if (! isKnob (spec.kind))
            continue;

        auto& knob = as<juce::ZEKSlider> (spec.control (*this));

        if (knob.isVisible())
            if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&knob.getLookAndFeel()))
                ahead (look, look->getKnobFrameIndex ((float) knob.valueToProportionOfLength (knob.getValue())));

        if (&knob == &reverbMixKnob && glowStrip->isVisible())
            glowStrip->getFrames().decodeAhead ({ glowStrip->getCurrentFrame() });
    }
}

void VantrelZirnaAudioProcessorEditor::createLookAndFeels()
{
    bigKnobLook = std::make_unique<juce::ZEKLookAndFeel> (bigKnobStripName, numFrames101);
    applyValueBubbleSettings (*bigKnobLook);

    // The animation strip is loaded when the animation is first shown.
    animationLook = std::make_unique<juce::ZEKLookAndFeel> (juce::String(), animationFrames);

    sectionKnobLook = std::make_unique<juce::ZEKLookAndFeel> (mediumKnobStripName, numFrames101);
    applyValueBubbleSettings (*sectionKnobLook);

    utilityKnobLook = std::make_unique<juce::ZEKLookAndFeel> (smallKnobStripName, numFrames101);
    applyValueBubbleSettings (*utilityKnobLook);

    meterLook = std::make_unique<juce::ZEKLookAndFeel> (meterStripName, numFrames101);

    plainButtonLook = std::make_unique<juce::ZEKLookAndFeel> (juce::String(), -1);
    applyValueBubbleSettings (*plainButtonLook);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::createControls()
{
    auto& view = mainContainer.view;

    background.setImage (image (BinaryData::background_png, BinaryData::background_pngSize),
                         juce::RectanglePlacement::centred);
    background.addMouseListener (this, false);
    view.addAndMakeVisible (background);

    bottomStripBackground.setImage (image (BinaryData::bottom_background_png, BinaryData::bottom_background_pngSize),
                                    juce::RectanglePlacement::centred);
    bottomStripBackground.addMouseListener (this, false);
    view.addAndMakeVisible (bottomStripBackground);

    createTopButtons();
    createButtons();

    animation.setLookAndFeel (animationLook.get());
    animation.step = 1.0f / 30.0f;
    view.addChildComponent (animation);   // shown by the power look when enabled

    haloStrip = std::make_unique<juce::ZEKFilmstrip> (haloStripName, numFrames120);
    haloStrip->setInterceptsMouseClicks (false, false);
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
        meter->smoothing = true;
        meter->riseCoefficient = 0.8f;
        meter->fallCoefficient = 0.08f;
        view.addAndMakeVisible (*meter);
    }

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
    webButton.setTriggeredOnMouseDown (true);
    webButton.onClick = [this] { openWebLinkAction(); };

    sizeButton.setButtonImagesAndAddTo (&view, image (BinaryData::size_normal_png, BinaryData::size_normal_pngSize),
                                        image (BinaryData::size_over_png, BinaryData::size_over_pngSize),
                                        image (BinaryData::size_down_png, BinaryData::size_down_pngSize));
    sizeButton.setTriggeredOnMouseDown (true);
    sizeButton.onClick = [this] { toggleSizeMenuAction(); };

    // The size box only owns the size menu; it is never shown.
    sizeBox.setLookAndFeel (nullptr);
    view.addChildComponent (sizeBox);

    settingsButton.setButtonImagesAndAddTo (&view, image (BinaryData::settings_normal_png, BinaryData::settings_normal_pngSize),
                                            image (BinaryData::settings_over_png, BinaryData::settings_over_pngSize),
                                            image (BinaryData::settings_down_png, BinaryData::settings_down_pngSize));
    settingsButton.setTriggeredOnMouseDown (true);
    settingsButton.onClick = [this] { showSettingsMenuAction(); };

    const auto powerNormal = image (BinaryData::power_off_png, BinaryData::power_off_pngSize);
    powerButton.setButtonImagesAndAddTo (&view, powerNormal, powerNormal,
                                         image (BinaryData::power_on_png, BinaryData::power_on_pngSize));
    powerButton.setClickingTogglesState (true);
}

void VantrelZirnaAudioProcessorEditor::createButtons()
{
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

    setupSwitch (delayModeSwitch, typeOff, typeOn, 0, false, "Tape Delay", "Granular Delay", false, false);
    setupSwitch (reverbModeSwitch, typeOff, typeOn, 0, false, "Hall Reverb", "Shimmer Reverb", false, false);
    setupSwitch (syncButton, switchOff, switchOn, 0, false, "Sync", "Sync", false, true);
    setupSwitch (reverseButton, switchOff, switchOn, 0, false, "Reverse", "Reverse", false, true);
    setupSwitch (delayFilterButton, switchOff, switchOn, 2, true, "Delay filter", "Delay filter", true, true);
    setupSwitch (reverbFilterButton, switchOff, switchOn, 2, true, "Reverb filter", "Reverb filter", true, true);
    setupSwitch (preButton, switchOff, switchOn, 3, true, "Pre", "Pre", true, true);
    setupSwitch (postButton, switchOff, switchOn, 3, true, "Post", "Post", true, true);

    // A click on one button of a radio group also runs the click handler of
    // the button it turns off: only the button that is on acts, so that a
    // click sends the host one value.
    preButton.onClick = [this]
    {
        if (preButton.getToggleState())
            selectPreFilterAction();
    };
    postButton.onClick = [this]
    {
        if (postButton.getToggleState())
            selectPostFilterAction();
    };

    setupSwitch (expandButton, image (BinaryData::expand_off_png, BinaryData::expand_off_pngSize),
                 image (BinaryData::expand_on_png, BinaryData::expand_on_pngSize), 0, false, {}, {}, true, true);
}

void VantrelZirnaAudioProcessorEditor::setupToggleButton (juce::ZEKImageButton& tab, int tabIndex, const juce::String& text)
{
    const auto& normal = tabImages[(size_t) tabIndex * 3];
    const auto& lit = tabImages[(size_t) tabIndex * 3 + 1];

    tab.setButtonImagesAndAddTo (&mainContainer.view, normal, normal, lit);
    tab.setClickingTogglesState (true);
    tab.setTriggeredOnMouseDown (true);
    tab.setRadioGroupId (1);
    tab.addListener (this);
    tab.setPopupTexts (text, text, &mainContainer.view);
    tab.setLookAndFeel (plainButtonLook.get());
    tab.addMouseListener (this, false);
}

void VantrelZirnaAudioProcessorEditor::setupModeButton (juce::ZEKImageButton& button)
{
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

    if (radioGroup != 0)
        button.setRadioGroupId (radioGroup);

    button.setTriggeredOnMouseDown (firesOnMouseDown);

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
    for (const auto& spec : controlSpecs())
    {
        if (! isKnob (spec.kind))
            continue;

        auto& knob = as<juce::ZEKSlider> (spec.control (*this));
        setupKnob (knob, spec);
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

    tapeStereoOffsetKnob.specialValue2 = 30.0f;
    tapeStereoOffsetKnob.specialText2 = "Ping Pong";

    for (auto* knob : { &wowFlutterDepthKnob, &modFxAmountKnob, &delayMixKnob, &reverbMixKnob })
        knob->onValueChange = [this, knob]
        {
            if (glowStrip != nullptr)
                glowStrip->setValue ((float) knob->getValue() / 100.0f);
        };
}

void VantrelZirnaAudioProcessorEditor::setupKnob (juce::ZEKSlider& knob, const ControlSpec& spec)
{
    auto& view = mainContainer.view;
    auto* look = spec.kind == ControlKind::bigKnob ? bigKnobLook.get()
               : spec.kind == ControlKind::sectionKnob ? sectionKnobLook.get()
                                                       : utilityKnobLook.get();

    setupSlider (knob, &view, look, juce::Slider::RotaryVerticalDrag);
    knob.addMouseListener (this, false);
    knob.setPopupDisplayEnabled (false, false, nullptr, 2000);
    knob.showValuePopup = true;
    knob.popupParent = &view;
    knob.textEntryOnDoubleClick = false;
    knob.resetOnDoubleClick = true;
    knob.setTextValueSuffix (spec.text);

    if (spec.kind == ControlKind::utilityKnob)
    {
        knob.popupPlacement = spec.placement;
        knob.popupOffset = spec.offset;
    }
    else if (spec.kind == ControlKind::bigKnob)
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
    label.setFont (label.getFont().withHeight (13.0f));
}

void VantrelZirnaAudioProcessorEditor::createLabels()
{
    for (const auto& spec : controlSpecs())
    {
        if (spec.kind == ControlKind::caption)
            styleCaption (as<juce::ZEKLabel> (spec.control (*this)), spec.text);
        else if (spec.kind == ControlKind::stripCaption)
            styleStripCaption (as<juce::ZEKLabel> (spec.control (*this)), spec.text);
    }
}

void VantrelZirnaAudioProcessorEditor::createAttachments()
{
    for (const auto& spec : controlSpecs())
        if (isKnob (spec.kind))
            sliderAttachments.push_back (juce::ZEKSlider::SliderAttachment::create (parameterState, *spec.parameterID,
                                                                                    as<juce::ZEKSlider> (spec.control (*this))));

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
    const auto knobHint = [this] (const juce::String& parameterID, const juce::String& text)
    {
        if (auto* knob = getKnob (parameterID))
            hints[knob] = text;
    };

    using namespace paramIds;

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
    g.fillAll (juce::Colour (0xff000000));
}

void VantrelZirnaAudioProcessorEditor::resized()
{
    if (uiScale <= 0.0f)
        return;   // no size selected yet

    ZEKAudioProcessorEditorBase::resized();

    const auto s = uiScale;
    menuLook.popupFontHeight = 20.0f * s;

    // Bubble offsets are pixels: products with the scale truncated toward zero.
    const juce::Point<int> bigOffset { 0, (int) (-20.0f * s) };
    const juce::Point<int> sectionOffset { 0, (int) (15.0f * s) };

    for (const auto& spec : controlSpecs())
    {
        auto& control = spec.control (*this);
        auto width = spec.width;
        auto height = spec.height;

        if (spec.kind == ControlKind::button)
        {
            const auto& button = as<juce::ZEKImageButton> (control);
            width = button.imageWidth;
            height = button.imageHeight;
        }

        if (spec.placing == Placing::scaled)
            setScaledBounds (control, spec.x, spec.y, width, height);
        else
            setTransformedBounds (control, spec.x, spec.y, width, height);

        if (spec.kind == ControlKind::bigKnob)
            as<juce::ZEKSlider> (control).popupOffset = bigOffset;
        else if (spec.kind == ControlKind::sectionKnob)
            as<juce::ZEKSlider> (control).popupOffset = sectionOffset;
    }

    const juce::Point<int> margin { 0, (int) (20.0f * s) };

    for (auto* button : { &zirnaButton, &alienButton, &moonButton, &starsButton,
                          &preButton, &postButton, &delayFilterButton, &reverbFilterButton })
        button->popupMargin = margin;

    hintLabel.setFont (hintLabel.getFont().withHeight (18.0f * s));
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::mouseEnter (const juce::MouseEvent& e)
{
    const auto found = hints.find (e.eventComponent);

    if (found != hints.end())
        hintLabel.setText (found->second, juce::dontSendNotification);
}

void VantrelZirnaAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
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
    int page = -1;

    if (button == &wowFlutterTab)      page = wowFlutterPage;
    else if (button == &modFxTab)      page = modFxPage;
    else if (button == &delayTab)      page = delayPage;
    else if (button == &reverbTab)     page = reverbPage;

    if (page < 0 || ! button->getToggleState())
        return;

    showPage (page);

    productProcessor->guiLastView = page;
    glowStrip->setValue (amountOfPage (page) / 100.0f);
}

void VantrelZirnaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &expandButton)
    {
        expanded = ! expanded;
        mainContainer.width = designWidth;
        mainContainer.viewHeight = expanded ? expandedHeight : designHeight;
        setScale (uiScale, true);
    }
    else if (button == &delayFilterButton || button == &reverbFilterButton)
    {
        // Also called for the selector that the other one's click turns off.
        if (button->getToggleState())
            showDelayFilters (button == &delayFilterButton);
    }
}

void VantrelZirnaAudioProcessorEditor::showDelayFilters (bool delay)
{
    for (juce::Component* c : { (juce::Component*) &reverbHighPassKnob, (juce::Component*) &reverbLowPassKnob,
                                (juce::Component*) &reverbHpfCaption, (juce::Component*) &reverbLpfCaption })
        c->setVisible (! delay);

    for (juce::Component* c : { (juce::Component*) &delayHighPassKnob, (juce::Component*) &delayLowPassKnob,
                                (juce::Component*) &delayHpfCaption, (juce::Component*) &delayLpfCaption })
        c->setVisible (delay);
}

void VantrelZirnaAudioProcessorEditor::selectPage (int page)
{
    if (auto* tab = tabOfPage (page))
        tab->setToggleState (true, juce::sendNotification);
}

void VantrelZirnaAudioProcessorEditor::setExpanded (bool shouldBeExpanded)
{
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
    std::vector<juce::Component*> controls;

    for (const auto& spec : controlSpecs())
        if (spec.kind == ControlKind::bigKnob || spec.kind == ControlKind::sectionKnob)
            controls.push_back (&spec.control (*this));

    for (auto* button : { &syncButton, &reverseButton, &delayModeSwitch, &reverbModeSwitch })
        controls.push_back (button);

    return controls;
}

void VantrelZirnaAudioProcessorEditor::hideAllSectionControls()
{
    for (auto* c : sectionControls())
        c->setVisible (false);
}

void VantrelZirnaAudioProcessorEditor::showSectionControls (const std::vector<ControlAccess>& shown)
{
    // The same result as hiding every section control and showing the page's,
    // but a control that stays visible is not repainted.
    for (auto* c : sectionControls())
        c->setVisible (std::any_of (shown.begin(), shown.end(), [this, c] (auto access) { return &access (*this) == c; }));
}

void VantrelZirnaAudioProcessorEditor::setKnobCaptions (const juce::String& a, const juce::String& b,
                                                        const juce::String& c, const juce::String& d)
{
    captionA.setText (a, juce::dontSendNotification);
    captionB.setText (b, juce::dontSendNotification);
    captionC.setText (c, juce::dontSendNotification);
    captionD.setText (d, juce::dontSendNotification);
}

const std::vector<VantrelZirnaAudioProcessorEditor::PageView>& VantrelZirnaAudioProcessorEditor::pageViews()
{
    using E = VantrelZirnaAudioProcessorEditor;

    static const std::vector<PageView> views {
        { wowFlutterPage, 0,
          { part<&E::wowFlutterDepthKnob>, part<&E::wowRateKnob>, part<&E::flutterRateKnob>,
            part<&E::wowFlutterStereoKnob>, part<&E::wowFlutterBlendKnob> },
          { "WOW RATE", "FLUTTER RATE", "STEREO", "BLEND" } },
        { modFxPage, chorusView,
          { part<&E::modFxAmountKnob>, part<&E::modFxModeKnob>, part<&E::chorusFrequencyKnob>,
            part<&E::chorusFeedbackKnob>, part<&E::chorusStereoKnob> },
          { "MODE", "FREQUENCY", "FEEDBACK", "STEREO" } },
        { modFxPage, phaserView,
          { part<&E::modFxAmountKnob>, part<&E::modFxModeKnob>, part<&E::phaserFrequencyKnob>,
            part<&E::phaserStereoKnob>, part<&E::phaserMixKnob> },
          { "MODE", "FREQUENCY", "STEREO", "MIX" } },
        { modFxPage, flangerView,
          { part<&E::modFxAmountKnob>, part<&E::modFxModeKnob>, part<&E::flangerFrequencyKnob>,
            part<&E::flangerFeedbackKnob>, part<&E::flangerStereoKnob> },
          { "MODE", "FREQUENCY", "FEEDBACK", "STEREO" } },
        { delayPage, tapeFreeView,
          { part<&E::delayMixKnob>, part<&E::delayModeSwitch>, part<&E::tapeFeedbackKnob>, part<&E::tapeDampingKnob>,
            part<&E::tapeTimeKnob>, part<&E::tapeStereoOffsetKnob>, part<&E::syncButton> },
          { "FEEDBACK", "DAMPING", "TIME", "OFFSET" } },
        { delayPage, tapeSyncedView,
          { part<&E::delayMixKnob>, part<&E::delayModeSwitch>, part<&E::tapeFeedbackKnob>, part<&E::tapeDampingKnob>,
            part<&E::tapeNoteKnob>, part<&E::tapeStereoOffsetKnob>, part<&E::syncButton> },
          { "FEEDBACK", "DAMPING", "TIME", "OFFSET" } },
        { delayPage, granularView,
          { part<&E::delayMixKnob>, part<&E::delayModeSwitch>, part<&E::grainCountKnob>, part<&E::grainSizeKnob>,
            part<&E::grainDetuneKnob>, part<&E::granularFeedbackKnob>, part<&E::reverseButton> },
          { "GRAIN COUNT", "GRAIN SIZE", "DETUNE", "FEEDBACK" } },
        { reverbPage, hallView,
          { part<&E::reverbMixKnob>, part<&E::reverbModeSwitch>, part<&E::hallDecayKnob>, part<&E::hallSizeKnob>,
            part<&E::hallDampingKnob>, part<&E::hallModDepthKnob> },
          { "DECAY", "SIZE", "DAMPING", "MOD DEPTH" } },
        { reverbPage, shimmerView,
          { part<&E::reverbMixKnob>, part<&E::reverbModeSwitch>, part<&E::shimmerDecayKnob>, part<&E::shimmerSizeKnob>,
            part<&E::shimmerBrightnessKnob>, part<&E::shimmerPitchKnob> },
          { "DECAY", "SIZE", "BRIGHTNESS", "PITCH" } },
    };

    return views;
}

int VantrelZirnaAudioProcessorEditor::viewOfPage (int page) const
{
    switch (page)
    {
        case modFxPage:
            switch ((int) parameterValue (paramIds::paramModFXMode))
            {
                case 1:  return phaserView;
                case 2:  return flangerView;
                default: return chorusView;
            }

        case delayPage:
            if ((int) parameterValue (paramIds::paramDelayMode) == 1)
                return granularView;

            return parameterValue (paramIds::paramTapeDelaySync) != 0.0f ? tapeSyncedView : tapeFreeView;

        case reverbPage:
            return (int) parameterValue (paramIds::paramReverbMode) == 1 ? shimmerView : hallView;

        default:
            return 0;
    }
}

void VantrelZirnaAudioProcessorEditor::showPage (int page)
{
    const auto view = viewOfPage (page);

    for (const auto& v : pageViews())
    {
        if (v.page == page && v.view == view)
        {
            currentPage = page;
            showSectionControls (v.controls);
            setKnobCaptions (v.captions[0], v.captions[1], v.captions[2], v.captions[3]);
            return;
        }
    }

    jassertfalse;
}

float VantrelZirnaAudioProcessorEditor::parameterValue (const juce::String& parameterID) const
{
    if (auto* value = parameterState.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}

float VantrelZirnaAudioProcessorEditor::amountOfPage (int page) const
{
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

    if (juce::Thread::getCurrentThreadId() == messageThreadId)
    {
        // Newer than anything another thread left for the next tick.
        pending.changed.store (false, std::memory_order_relaxed);
        applyParameterChange (slot, newValue);
        return;
    }

    pending.value.store (newValue, std::memory_order_relaxed);
    pending.changed.store (true, std::memory_order_release);
}

void VantrelZirnaAudioProcessorEditor::applyPendingParameterChanges()
{
    for (int slot = 0; slot < numListened; ++slot)
    {
        auto& pending = pendingChanges[(size_t) slot];

        if (pending.changed.exchange (false, std::memory_order_acquire))
            applyParameterChange (slot, pending.value.load (std::memory_order_relaxed));
    }
}

void VantrelZirnaAudioProcessorEditor::applyParameterChange (int slot, float value)
{
    switch (slot)
    {
        case modFxModeSlot:
            if (currentPage == modFxPage)
                showPage (modFxPage);
            break;

        case delayModeSlot:
        case tapeSyncSlot:
            if (currentPage == delayPage)
                showPage (delayPage);
            break;

        case reverbModeSlot:
            if (currentPage == reverbPage)
                showPage (reverbPage);
            break;

        case filterModeSlot:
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
    ZEKAudioProcessorEditorBase::updateEditor();
    applyPendingParameterChanges();

    inputMeter.setValue (juce::jlimit (0.0f, 1.0f, gainToMeterPosition (productProcessor->inputLevel.load(), 0.0f)));
    outputMeter.setValue (juce::jlimit (0.0f, 1.0f, gainToMeterPosition (productProcessor->outputLevel.load(), 0.0f)));

    const auto amount = amountOfPage (currentPage);
    glowStrip->setValue (amount / 100.0f);

    const auto m = (productProcessor->magnitude.load() / 100.0f) * (amount / 100.0f);
    ringStrip->setValue (m);
    haloStrip->setValue (m);
}

float VantrelZirnaAudioProcessorEditor::gainToMeterPosition (float gain, float floor)
{
    auto dB = -100.0f;

    if (gain > 0.0f)   // false for NaN
        dB = juce::jmax (20.0f * std::log10 (gain), -100.0f);

    const auto d = juce::jmin (dB, 0.0f);

    if (! (d > -100.0f))
        return floor;

    if (d <= -40.0f)
        return (0.22f - floor) * (d + 100.0f) / 60.0f + floor;

    struct Point
    {
        float dB, position;
    };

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

    return 1.0f;
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::setPowerState (bool on)
{
    for (int i = 0; i < 4; ++i)
    {
        const auto& normal = tabImages[(size_t) i * 3];
        const auto& shown = tabImages[(size_t) i * 3 + (on ? 1 : 2)];
        tabOfPage (i)->setButtonImages (normal, normal, shown);
    }

    glowStrip->setVisible (on);
    ringStrip->setVisible (on);
    inputMeter.setVisible (on);
    outputMeter.setVisible (on);
    updateAnimationVisibility (on);
}

void VantrelZirnaAudioProcessorEditor::updateAnimationVisibility (bool powerOn)
{
    const auto shown = animationEnabled && powerOn;

    if (shown && animationLook->frames.numFrames < 1)
        animationLook->frames.setImages (animationStripName, animationStripName, animationFrames, {});

    animation.setVisible (shown);

    // A hidden animation does not tick.
    if (shown && ! animation.isTimerRunning())
        animation.startTimer (tickMs);
    else if (! shown)
        animation.stopTimer();
}

void VantrelZirnaAudioProcessorEditor::setFilterMode (float normalisedValue, bool asGesture)
{
    if (auto* parameter = parameterState.getParameter (paramIds::paramFilterMode))
    {
        if (asGesture)
            parameter->beginChangeGesture();

        parameter->setValueNotifyingHost (normalisedValue);

        if (asGesture)
            parameter->endChangeGesture();
    }
}

void VantrelZirnaAudioProcessorEditor::selectPreFilterAction()
{
    setFilterMode (0.0f, true);
}

void VantrelZirnaAudioProcessorEditor::selectPostFilterAction()
{
    setFilterMode (1.0f, true);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::restoreGuiSettings()
{
    const auto id = settings.getGuiSize();
    auto gui = settings.tree.getOrCreateChildWithName (settings.guiKey, nullptr);
    const auto flag = (bool) gui.getProperty (paramIds::enable_animation, false);

    setAnimationEnabled (flag);
    selectGuiSize (id);   // an unknown id selects "Medium"
}

void VantrelZirnaAudioProcessorEditor::setAnimationEnabled (bool shouldBeEnabled)
{
    animationEnabled = shouldBeEnabled;
    updateAnimationVisibility (parameterValue (paramIds::paramPower) != 0.0f);

    settings.tree.getOrCreateChildWithName (settings.guiKey, nullptr)
        .setProperty (paramIds::enable_animation, shouldBeEnabled, nullptr);

    buildSettingsMenu();
}

void VantrelZirnaAudioProcessorEditor::buildSettingsMenu()
{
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
    if (isSizeMenuOpen())
    {
        ZEK::DialogLayer::closeDialogsOf (sizeBox);
        return;
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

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
        if (id > 0)
            selectGuiSize (id);
    });
}

void VantrelZirnaAudioProcessorEditor::showSettingsMenuAction()
{
    ZEK::DialogLayer::showMenu (*this, settingsMenu, juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                [this] (int id)
                                {
                                    if (id == enableAnimationItemId)
                                        setAnimationEnabled (! animationEnabled);
                                    else if (id == openManualItemId)
                                        aboutPanel.openManual();
                                });
}
