// The editor's construction: the strips and images, the looks, the controls
// with their attachments and hints. Layout, pages and menus have files of their own.
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

#include "ui/editor/BuildStamp.h"
#include "ui/editor/VantrelZirnaAudioProcessorEditorInternals.h"
#include "ui/dialogs/DialogLayer.h"
#include "ui/images/PngRowDecoder.h"
#include "ui/images/ZEKImageLoader.h"
#include "engine/processor/ParamIds.h"
#include "resources/ArtworkCatalogue.h"

#include <BinaryData.h>

using namespace VantrelZirnaEditorInternals;

namespace
{
// Text colour of every caption and strip caption, set in styleCaption.
const juce::Colour labelColour { 0xff4e5254 };

// Sets how the value bubble is drawn. It is applied to the three knob looks and to the plain
// button look, not to the meter or animation looks.
void applyValueBubbleSettings (juce::ZEKLookAndFeel& look)
{
    look.bubbleOutlineColour = juce::Colour (0xffffff00);
    look.bubbleFillColour = juce::Colour (0xff000000);
    look.bubbleOpacity = 0.5f;
    look.bubbleLineThickness = 0.0f;
    look.bubbleCornerSize = 10;
    look.popupFontHeight = 15.0f;
}

/** A look that draws its knobs from a strip. */
std::unique_ptr<juce::ZEKLookAndFeel> lookOf (Strip strip)
{
    // The look gets the strip's name and frames, so knobs drawn with it take their images from
    // that strip.
    return std::make_unique<juce::ZEKLookAndFeel> (nameOf (strip), framesOf (strip));
}

/** A component that shows a strip. */
std::unique_ptr<juce::ZEKFilmstrip> filmstripOf (Strip strip)
{
    return std::make_unique<juce::ZEKFilmstrip> (nameOf (strip), framesOf (strip));
}
} // namespace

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

    // Both use menuLook, which the destructor hands back to DialogLayer only after their dialogs
    // are closed.
    presetBar.setLookAndFeel (&menuLook);
    settingsMenu.setLookAndFeel (&menuLook);

    repaintEveryTick = false;
    addParameterListeners();

    addGuiSize ({ 1, "Small", 0.7f });
    addGuiSize ({ 2, "Medium", 0.8f });
    addGuiSize ({ 3, "Large", 0.9f });

    // The view is laid out at the design size; the chosen GUI size scales it from there.
    mainContainer.width = designWidth;
    mainContainer.viewHeight = designHeight;
    mainContainer.topBar.setVisible (false);

    // The order matters. The looks exist before createControls hands their pointers to controls.
    // The attachments bind controls that createControls has already set up. The hints come last
    // because they look up knobs by parameter ID, which createSliders records.
    registerImages();
    createLookAndFeels();
    createControls();
    createAttachments();
    createHints();

    aboutPanel.setManualLocation (p.getName(), {}, {});

    // Both -1 and 0 open the Wow/Flutter tab; any value outside -1 to 3 clicks no tab.
    // triggerClick posts the click, so the tab's handlers run after the constructor has returned.
    switch (p.guiLastView.load())
    {
        case -1:
        case 0: wowFlutterTab.triggerClick(); break;
        case 1: modFxTab.triggerClick(); break;
        case 2: delayTab.triggerClick(); break;
        case 3: reverbTab.triggerClick(); break;
        default: break;
    }

    // Selects the delay filter in radio group 2 (a posted click as well), so one of the two filter
    // buttons is always lit on opening.
    delayFilterButton.triggerClick();

    // The lamps show the stored Filter Mode, and the host hears it once more;
    // no one touched a control, so this is no gesture.
    const auto filterMode = parameterValue (paramIds::paramFilterMode);
    // Only an exact 0 or 1 lights a lamp. For example, 0 lights Pre and turns Post off, while any
    // other value leaves both off and skips setFilterMode.
    preButton.setToggleState (filterMode == 0.0f, juce::dontSendNotification);
    postButton.setToggleState (filterMode == 1.0f, juce::dontSendNotification);

    if (filterMode == 0.0f || filterMode == 1.0f)
        setFilterMode (filterMode, false);

    // Any nonzero Power value counts as on.
    setPowerState (parameterValue (paramIds::paramPower) != 0.0f);
    // The settings menu is built after the saved GUI settings are read back, so it can show them.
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

    // The listeners go before the settings are saved, so no parameter change reaches a
    // half-torn-down editor.
    removeParameterListeners();
    settings.save();

    // These callbacks capture this and write to glowStrip. Clearing them keeps a value change
    // during member teardown from calling back into the editor.
    for (auto* knob : { &wowFlutterDepthKnob, &modFxAmountKnob, &delayMixKnob, &reverbMixKnob })
        knob->onValueChange = nullptr;
}

//==============================================================================
juce::Image VantrelZirnaAudioProcessorEditor::image (const char* data, int size) const
{
    // In JUCE's image cache under the key getFromMemory would give it, decoded
    // by the row decoder: the same pixels in about half the time.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    // The key is the data's address, so every editor of the process shares one decoded copy of
    // each resource.
    auto decoded = juce::ImageCache::getFromHashCode (key);

    // On a miss the PNG is decoded and cached only when valid. A resource that fails to decode is
    // tried again on every call and returns a null image each time.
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

    // Each strip in the catalogue is registered under its registration name with its embedded
    // bytes; the loader is process-wide.
    for (const auto& strip : ArtworkCatalogue::strips)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (strip.resourceName, size);
        jassert (data != nullptr);
        loader->addImage (strip.registrationName, data, size);
    }

    // The strips decode their frames as they are drawn and keep the recent ones
    // for every editor of the process. The backgrounds and buttons stay in
    // JUCE's image cache for a while after the last editor closes, so that
    // opening the editor again does not decode them again.
    juce::ImageCache::setCacheTimeout (stripCacheTimeoutMs);
}

void VantrelZirnaAudioProcessorEditor::parentHierarchyChanged()
{
    // Runs once per editor, the first time the editor is on a window. The flag is never reset, so
    // a later re-parenting does not queue the frames again.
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
        // A missing look or a negative frame index (no frame for the value) asks for nothing.
        if (look != nullptr && index >= 0)
            look->frames.decodeAhead ({ index });
    };

    // Only what is visible now is queued: the animation when the power look shows it, then the
    // halo and ring at their current frames, then the meters.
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

        // The frame index comes from the knob's position as a proportion of its range. A knob
        // whose look is not a ZEKLookAndFeel is skipped by the dynamic_cast.
        auto& knob = as<juce::ZEKSlider> (spec.control (*this));

        if (knob.isVisible())
            if (auto* look = dynamic_cast<juce::ZEKLookAndFeel*> (&knob.getLookAndFeel()))
                ahead (look, look->getKnobFrameIndex ((float) knob.valueToProportionOfLength (knob.getValue())));

        // The glow strip is queued right after the reverb mix knob, matching where it sits in the
        // drawing order.
        if (&knob == &reverbMixKnob && glowStrip->isVisible())
            glowStrip->getFrames().decodeAhead ({ glowStrip->getCurrentFrame() });
    }
}

void VantrelZirnaAudioProcessorEditor::createLookAndFeels()
{
    // Big knobs, section knobs and utility knobs each get a look from their own strip, all with
    // the same bubble settings.
    bigKnobLook = lookOf (Strip::bigKnobBaseStrip);
    applyValueBubbleSettings (*bigKnobLook);

    // The animation strip is loaded when the animation is first shown.
    animationLook = std::make_unique<juce::ZEKLookAndFeel> (juce::String(), framesOf (Strip::animationStrip));

    sectionKnobLook = lookOf (Strip::mediumKnobStrip);
    applyValueBubbleSettings (*sectionKnobLook);

    utilityKnobLook = lookOf (Strip::smallKnobStrip);
    applyValueBubbleSettings (*utilityKnobLook);

    // The meters draw from their strip but show no value bubble, so they get no bubble settings.
    meterLook = lookOf (Strip::meterStrip);

    // Tabs, mode buttons and switches share this look; it draws no strip, only the bubble for
    // their popup texts.
    plainButtonLook = std::make_unique<juce::ZEKLookAndFeel> (juce::String(), -1);
    applyValueBubbleSettings (*plainButtonLook);
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::createControls()
{
    auto& view = mainContainer.view;

    // The backgrounds are added first: children added later are drawn over earlier ones, so the
    // order of these calls sets the stacking.
    background.setImage (image (BinaryData::background_png, BinaryData::background_pngSize),
                         juce::RectanglePlacement::centred);
    // The editor also hears mouse events over the backgrounds, not only over the controls.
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

    haloStrip = filmstripOf (Strip::bigKnobHaloStrip);
    // Halo and ring take no clicks, so presses pass through to the knob beneath. Each steps on its
    // own timer at tickMs.
    haloStrip->setInterceptsMouseClicks (false, false);
    haloStrip->startTimer (tickMs);
    view.addAndMakeVisible (*haloStrip);

    ringStrip = filmstripOf (Strip::bigKnobRingStrip);
    ringStrip->setInterceptsMouseClicks (false, false);
    ringStrip->startTimer (tickMs);
    view.addAndMakeVisible (*ringStrip);

    for (auto* meter : { &inputMeter, &outputMeter })
    {
        meter->setLookAndFeel (meterLook.get());
        meter->startTimer (tickMs);
        // The rise coefficient is ten times the fall coefficient.
        meter->smoothing = true;
        meter->riseCoefficient = 0.8f;
        meter->fallCoefficient = 0.08f;
        view.addAndMakeVisible (*meter);
    }

    createSliders();
    setupPresetBarButtons();

    // All four mode buttons share the same off/on images, which image() decodes once and then
    // serves from the cache.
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
    // The top buttons act on the press rather than the release.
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

    // The off image serves as both the normal and the hover image; power_on is given as the third
    // image.
    const auto powerNormal = image (BinaryData::power_off_png, BinaryData::power_off_pngSize);
    powerButton.setButtonImagesAndAddTo (&view, powerNormal, powerNormal,
                                         image (BinaryData::power_on_png, BinaryData::power_on_pngSize));
    powerButton.setClickingTogglesState (true);
}

void VantrelZirnaAudioProcessorEditor::createButtons()
{
    // Three images per tab, in the order off, on, power off, for zirna, alien, stars and moon.
    // setupToggleButton takes the first two of a tab's triple. For example, tab index 2 (Delay)
    // uses entries 6 and 7.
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

    // Neither mode switch joins a radio group, fires on press, or is listened to or hovered by the
    // editor. Sync and Reverse are hovered only. The filter buttons form group 2 and Pre/Post form
    // group 3; these fire on press and are both listened to and hovered.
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

    // The expand button gets empty texts, so setupSwitch sets no popup texts for it.
    setupSwitch (expandButton, image (BinaryData::expand_off_png, BinaryData::expand_off_pngSize),
                 image (BinaryData::expand_on_png, BinaryData::expand_on_pngSize), 0, false, {}, {}, true, true);
}

void VantrelZirnaAudioProcessorEditor::setupToggleButton (juce::ZEKImageButton& tab, int tabIndex, const juce::String& text)
{
    // tabIndex 0 to 3 picks the image triple at tabIndex * 3; an index above 3 would read past the
    // twelve images.
    const auto& normal = tabImages[(size_t) tabIndex * 3];
    const auto& lit = tabImages[(size_t) tabIndex * 3 + 1];

    tab.setButtonImagesAndAddTo (&mainContainer.view, normal, normal, lit);
    tab.setClickingTogglesState (true);
    tab.setTriggeredOnMouseDown (true);
    // All four tabs share radio group 1, so turning one on turns the others off.
    tab.setRadioGroupId (1);
    tab.addListener (this);
    tab.setPopupTexts (text, text, &mainContainer.view);
    tab.setLookAndFeel (plainButtonLook.get());
    tab.addMouseListener (this, false);
}

void VantrelZirnaAudioProcessorEditor::setupModeButton (juce::ZEKImageButton& button)
{
    // Called for each mode button; the images are decoded on the first call only, the rest hit the
    // image cache.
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

    // Group 0 leaves the button outside any radio group.
    if (radioGroup != 0)
        button.setRadioGroupId (radioGroup);

    button.setTriggeredOnMouseDown (firesOnMouseDown);

    // With both texts empty, no popup is set at all.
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
        // Knobs are recorded by parameter ID; if two specs shared an ID, the later knob would win.
        knobsByParameter[*spec.parameterID] = &knob;

        if (&knob == &reverbMixKnob)
        {
            // Over the big knobs.
            glowStrip = filmstripOf (Strip::bigKnobGlowStrip);
            glowStrip->setInterceptsMouseClicks (false, false);
            glowStrip->startTimer (tickMs);
            mainContainer.view.addAndMakeVisible (*glowStrip);
        }
    }

    // The stereo offset knob shows the text "Ping Pong" at the value 30 instead of a number.
    tapeStereoOffsetKnob.specialValue2 = 30.0f;
    tapeStereoOffsetKnob.specialText2 = "Ping Pong";

    for (auto* knob : { &wowFlutterDepthKnob, &modFxAmountKnob, &delayMixKnob, &reverbMixKnob })
        knob->onValueChange = [this, knob]
        {
            // All four big knobs drive the one glow strip, and the last one moved sets it. The
            // knob's value is divided by 100 for the strip, so 50 gives 0.5.
            if (glowStrip != nullptr)
                glowStrip->setValue ((float) knob->getValue() / 100.0f);
        };
}

void VantrelZirnaAudioProcessorEditor::setupKnob (juce::ZEKSlider& knob, const ControlSpec& spec)
{
    auto& view = mainContainer.view;
    // Any knob kind other than big or section gets the utility look.
    auto* look = spec.kind == ControlKind::bigKnob ? bigKnobLook.get()
               : spec.kind == ControlKind::sectionKnob ? sectionKnobLook.get()
                                                       : utilityKnobLook.get();

    setupSlider (knob, &view, look, juce::Slider::RotaryVerticalDrag);
    knob.addMouseListener (this, false);
    // JUCE's own value popup is turned off; the knob shows its own bubble in the view instead.
    knob.setPopupDisplayEnabled (false, false, nullptr, 2000);
    knob.showValuePopup = true;
    knob.popupParent = &view;
    knob.textEntryOnDoubleClick = false;
    // A double-click resets the knob rather than opening text entry.
    knob.resetOnDoubleClick = true;
    knob.setTextValueSuffix (spec.text);

    // Only utility knobs take the spec's bubble placement and offset. Big knobs put the bubble
    // below, and section knobs keep the default.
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

    // The previous and next buttons show their hover image while pressed as well.
    const auto previousOver = image (BinaryData::preset_previous_over_png, BinaryData::preset_previous_over_pngSize);
    presetBar.getPreviousButton().setButtonImagesAndAddTo (&presetBar,
        image (BinaryData::preset_previous_normal_png, BinaryData::preset_previous_normal_pngSize),
        previousOver, previousOver);

    const auto nextOver = image (BinaryData::preset_next_over_png, BinaryData::preset_next_over_pngSize);
    presetBar.getNextButton().setButtonImagesAndAddTo (&presetBar,
        image (BinaryData::preset_next_normal_png, BinaryData::preset_next_normal_pngSize),
        nextOver, nextOver);

    // The preset buttons are children of the bar, and the bar is added to the view once they are
    // set up.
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
    // Strip captions are caption-styled first, then reduced to a 13-point font.
    label.setFont (label.getFont().withHeight (13.0f));
}

void VantrelZirnaAudioProcessorEditor::createLabels()
{
    for (const auto& spec : controlSpecs())
    {
        // Only caption kinds are styled here; knobs and other kinds are skipped.
        if (spec.kind == ControlKind::caption)
            styleCaption (as<juce::ZEKLabel> (spec.control (*this)), spec.text);
        else if (spec.kind == ControlKind::stripCaption)
            styleStripCaption (as<juce::ZEKLabel> (spec.control (*this)), spec.text);
    }
}

void VantrelZirnaAudioProcessorEditor::createAttachments()
{
    // This uses the same isKnob filter as createSliders, so every knob set up there is also bound
    // to its parameter.
    for (const auto& spec : controlSpecs())
        if (isKnob (spec.kind))
            sliderAttachments.push_back (juce::ZEKSlider::SliderAttachment::create (parameterState, *spec.parameterID,
                                                                                    as<juce::ZEKSlider> (spec.control (*this))));

    // These buttons follow their parameters through attachments. The tabs, filter buttons and
    // Pre/Post have none; Pre/Post reach Filter Mode through setFilterMode.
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

    // The attachments live in these vectors, and a binding lasts only as long as its attachment is
    // held.
    for (const auto& [button, parameterID] : bound)
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            parameterState, *parameterID, *button));
}

void VantrelZirnaAudioProcessorEditor::createHints()
{
    // A parameter with no knob is skipped without any notice, so a hint for a missing knob is
    // dropped.
    const auto knobHint = [this] (const juce::String& parameterID, const juce::String& text)
    {
        if (auto* knob = getKnob (parameterID))
            hints[knob] = text;
    };

    using namespace paramIds;

    // Hints are keyed by component; tabs and buttons are keyed directly, and knobs through their
    // parameter ID.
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
    // Alternative modes that share a role (tape and granular, hall and shimmer) are given the same
    // text.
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
