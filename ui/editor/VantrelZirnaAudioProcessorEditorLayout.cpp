// The editor's layout: the table of every placed control and resized, which
// places them at the current scale.
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

#include "ui/editor/VantrelZirnaAudioProcessorEditorInternals.h"
#include "engine/processor/ParamIds.h"

using namespace VantrelZirnaEditorInternals;

namespace
{
// Section-knob columns A to D, and their row.
constexpr int columnX[] = { 83, 202, 323, 443 };
// The row shared by every section knob, with columnX giving columns A to D. At scale 0.7 a scaled
// knob in column A lands at x = round(83 × 0.7) = 58 and y = 710 × 0.7 = 497. Each caption's x
// sits 12 left of its knob's (71 against 83, 190 against 202), so the 100-wide caption is centred
// over the 75-wide knob within half a pixel.
constexpr int sectionY = 710;
} // namespace

//==============================================================================
bool VantrelZirnaAudioProcessorEditor::isKnob (ControlKind kind) noexcept
{
    // Only the three knob kinds carry a parameter ID and a value suffix in the table; plain,
    // button, caption and stripCaption rows return false.
    return kind == ControlKind::utilityKnob || kind == ControlKind::bigKnob || kind == ControlKind::sectionKnob;
}

// The table is a function-local static, built once on the first call and returned by reference, so
// it lives for the whole program. Every editor shares it: each row holds a function that finds the
// member in whichever editor it is given, not a pointer into one editor.
const std::vector<VantrelZirnaAudioProcessorEditor::ControlSpec>& VantrelZirnaAudioProcessorEditor::controlSpecs()
{
    using E = VantrelZirnaAudioProcessorEditor;
    using K = ControlKind;
    using namespace paramIds;
    // Short aliases that keep each row of the table on one line.
    constexpr auto scaled = Placing::scaled;
    constexpr auto transformed = Placing::transformed;
    // JUCE's bubble placements, stored as plain ints in ControlSpec::placement; only the
    // utility-knob rows set them.
    constexpr int above = juce::BubbleComponent::above;
    constexpr int below = juce::BubbleComponent::below;
    // The utility knobs' bubble offsets in pixels. The bottom-strip knobs lift theirs by 10; Input
    // and Output keep (0, 0).
    const juce::Point<int> none;
    const juce::Point<int> up10 { 0, -10 };

    // Rows with width and height 0 are buttons; resized gives them their image's size. Some
    // controls share a position, and only one of each set is shown at a time: the delay and reverb
    // filter knobs at 257 and 307, tapeTime and tapeNote in column C, and the chorus, phaser and
    // flanger knobs in columns B to D. The bottom-strip background starts at 864 and is 980 - 864
    // = 116 high, so it fills exactly the expanded part. The meters start at x = -42, so they
    // reach past the left edge.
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

    // Callers may keep this reference, because the static table is never rebuilt or freed.
    return specs;
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Opaque black beneath everything; the background images are child components drawn on top of
    // it.
    g.fillAll (juce::Colour (0xff000000));
}

// Places every row of controlSpecs at the scale uiScale, then sets the scale-dependent font
// heights, bubble offsets and popup margins. It runs again on each size change, so nothing here
// may assume an earlier scale.
void VantrelZirnaAudioProcessorEditor::resized()
{
    // Until a size is chosen, the scale is not positive, and placing with it would collapse every
    // bound. The controls keep their bounds and fonts until a later call with a real scale.
    if (uiScale <= 0.0f)
        return;   // no size selected yet

    // The base's layout runs before this editor's controls are placed.
    ZEKAudioProcessorEditorBase::resized();

    const auto s = uiScale;
    // Only this editor's menuLook follows the scale: 20 at scale 1 and 14 at 0.7.
    menuLook.popupFontHeight = 20.0f * s;

    // Bubble offsets are pixels: products with the scale truncated toward zero.
    const juce::Point<int> bigOffset { 0, (int) (-20.0f * s) };
    // Section-knob bubbles drop 15 design pixels, big-knob bubbles rise 20. For example, 15 × 0.7
    // = 10.5 truncates to 10.
    const juce::Point<int> sectionOffset { 0, (int) (15.0f * s) };

    // One pass in table order. Each row's accessor resolves its control in this editor.
    for (const auto& spec : controlSpecs())
    {
        auto& control = spec.control (*this);
        auto width = spec.width;
        auto height = spec.height;

        // The table's 0 × 0 for a button is replaced by the button's own image size. as<> asserts
        // in debug builds that the row's control really is an image button.
        if (spec.kind == ControlKind::button)
        {
            const auto& button = as<juce::ZEKImageButton> (control);
            width = button.imageWidth;
            height = button.imageHeight;
        }

        // A scaled row rounds each of x, y, width and height times s. A transformed row keeps its
        // design bounds and is drawn under a scale transform of s, so its contents scale with it.
        if (spec.placing == Placing::scaled)
            setScaledBounds (control, spec.x, spec.y, width, height);
        else
            setTransformedBounds (control, spec.x, spec.y, width, height);

        // Bubble offsets are reset on every layout because the scale may have changed. Utility
        // knobs are not touched here.
        if (spec.kind == ControlKind::bigKnob)
            as<juce::ZEKSlider> (control).popupOffset = bigOffset;
        else if (spec.kind == ControlKind::sectionKnob)
            as<juce::ZEKSlider> (control).popupOffset = sectionOffset;
    }

    // The popup margin is 20 design pixels, scaled and truncated toward zero like the offsets
    // above.
    const juce::Point<int> margin { 0, (int) (20.0f * s) };

    // Only the four mode switches and the four bottom-strip selectors get the margin; the tabs and
    // the other buttons keep theirs.
    for (auto* button : { &zirnaButton, &alienButton, &moonButton, &starsButton,
                          &preButton, &postButton, &delayFilterButton, &reverbFilterButton })
        button->popupMargin = margin;

    // The hint line's font is 18 high at scale 1 and 12.6 at 0.7. It is set on every layout,
    // unlike the captions' fonts.
    hintLabel.setFont (hintLabel.getFont().withHeight (18.0f * s));
}
