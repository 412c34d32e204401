// The editor's pages and what changes them: the hint line, the buttons, the
// page table, the parameter listeners and the tick with the meters, the power
// state, the animation and the filter mode.
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

#include "ui/editor/VantrelZirnaAudioProcessorEditorInternals.h"
#include "engine/processor/ParamIds.h"

#include <algorithm>
#include <cmath>

using namespace VantrelZirnaEditorInternals;

namespace
{
// The parameters the editor listens to, by slot.
const juce::String* const listenedParameters[] = {
    &paramIds::paramModFXMode,  &paramIds::paramDelayMode,   &paramIds::paramReverbMode,
    &paramIds::paramTapeDelaySync, &paramIds::paramFilterMode, &paramIds::paramPower
};

// Each slot is the index of its parameter in listenedParameters, so the two lists must keep the
// same order; listenedSlot, pendingChanges and applyParameterChange all index by it.
enum ListenedSlot
{
    modFxModeSlot,
    delayModeSlot,
    reverbModeSlot,
    tapeSyncSlot,
    filterModeSlot,
    powerSlot
};
} // namespace

//==============================================================================
void VantrelZirnaAudioProcessorEditor::mouseEnter (const juce::MouseEvent& e)
{
    // Components with no hint entry leave the current hint text unchanged.
    const auto found = hints.find (e.eventComponent);

    if (found != hints.end())
        hintLabel.setText (found->second, juce::dontSendNotification);
}

void VantrelZirnaAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    // Any exit clears the line, including an exit from a component that had no hint.
    hintLabel.setText ({}, juce::dontSendNotification);
}

juce::String VantrelZirnaAudioProcessorEditor::getHint (const juce::Component& control) const
{
    const auto found = hints.find (&control);
    // Returns an empty string for a control with no hint.
    return found != hints.end() ? found->second : juce::String();
}

juce::ZEKSlider* VantrelZirnaAudioProcessorEditor::getKnob (const juce::String& parameterID)
{
    const auto found = knobsByParameter.find (parameterID);
    // Returns nullptr for an unknown parameter id, so callers must check the result.
    return found != knobsByParameter.end() ? found->second : nullptr;
}

//==============================================================================
void VantrelZirnaAudioProcessorEditor::buttonStateChanged (juce::Button* button)
{
    // -1 marks a button that is not one of the four tabs.
    int page = -1;

    if (button == &wowFlutterTab)      page = wowFlutterPage;
    else if (button == &modFxTab)      page = modFxPage;
    else if (button == &delayTab)      page = delayPage;
    else if (button == &reverbTab)     page = reverbPage;

    // This listener also fires for hover and press changes and when a tab turns off; only a tab
    // that is toggled on switches the page.
    if (page < 0 || ! button->getToggleState())
        return;

    showPage (page);

    productProcessor->guiLastView = page;
    // The glow strip follows the new page at once, so it does not wait for the next tick: a delay
    // mix of 35 gives 0.35.
    glowStrip->setValue (amountOfPage (page) / 100.0f);
}

void VantrelZirnaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &expandButton)
    {
        // The expanded state only changes the view height; the width goes back to designWidth.
        expanded = ! expanded;
        mainContainer.width = designWidth;
        mainContainer.viewHeight = expanded ? expandedHeight : designHeight;
        // Force is needed because the scale is unchanged, and without it setScale would return
        // before resizing the editor to the new height.
        setScale (uiScale, true);
    }
    else if (button == &delayFilterButton || button == &reverbFilterButton)
    {
        // Also called for the selector that the other one's click turns off.
        if (button->getToggleState())
            showDelayFilters (button == &delayFilterButton);
    }
}

// Exactly one filter pair is visible with its captions: true shows the delay knobs, false shows
// the reverb knobs.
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
    // The notification makes buttonStateChanged run, which shows the page; a page with no tab is
    // ignored.
    if (auto* tab = tabOfPage (page))
        tab->setToggleState (true, juce::sendNotification);
}

void VantrelZirnaAudioProcessorEditor::setExpanded (bool shouldBeExpanded)
{
    // buttonClicked flips expanded rather than reading the button's toggle state, so sending a
    // click only on a real change keeps the two in step.
    if (shouldBeExpanded != expanded)
        expandButton.setToggleState (shouldBeExpanded, juce::sendNotification);
}

// setPowerState calls this for 0 to 3 and uses the result without a null check, so those four page
// values must map to tabs.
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

    // Collects every control some page may show: knobs of the two section kinds plus the four
    // buttons and switches. Controls outside this list are never hidden by a page change.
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

// Notifications are off, so setting the captions triggers no listeners.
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

    // Built once on the first call. Each entry holds a page, a view, the controls to show and four
    // captions; showPage picks the entry whose page and view match viewOfPage. The wow/flutter
    // entry uses view 0 because viewOfPage returns 0 for that page.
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
            // The raw mode value is truncated to an int: 1 gives the phaser and 2 the flanger, and
            // 0 or any other value gives the chorus.
            switch ((int) parameterValue (paramIds::paramModFXMode))
            {
                case 1:  return phaserView;
                case 2:  return flangerView;
                default: return chorusView;
            }

        case delayPage:
            // Granular mode takes priority over sync. With delay mode 0 and sync 1, the
            // tape-synced view is chosen.
            if ((int) parameterValue (paramIds::paramDelayMode) == 1)
                return granularView;

            return parameterValue (paramIds::paramTapeDelaySync) != 0.0f ? tapeSyncedView : tapeFreeView;

        case reverbPage:
            return (int) parameterValue (paramIds::paramReverbMode) == 1 ? shimmerView : hallView;

        default:
            // The wow/flutter page and any unknown page give 0, which matches the view of the
            // wow/flutter entry.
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
            // currentPage changes only when a matching entry exists.
            currentPage = page;
            showSectionControls (v.controls);
            setKnobCaptions (v.captions[0], v.captions[1], v.captions[2], v.captions[3]);
            return;
        }
    }

    // If no entry matches, debug builds stop here, and release builds keep the previous controls
    // and captions.
    jassertfalse;
}

float VantrelZirnaAudioProcessorEditor::parameterValue (const juce::String& parameterID) const
{
    // getRawParameterValue returns null for an unknown id, and that case reads as 0.
    if (auto* value = parameterState.getRawParameterValue (parameterID))
        return value->load();

    return 0.0f;
}

// Returns the page's amount parameter on a 0 to 100 scale, since both callers divide it by 100.
// The default case covers the wow/flutter page and any other value.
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
    // Must be paired with removeParameterListeners over the same list, so that every registration
    // is removed.
    for (const auto* id : listenedParameters)
        parameterState.addParameterListener (*id, this);
}

void VantrelZirnaAudioProcessorEditor::removeParameterListeners()
{
    for (const auto* id : listenedParameters)
        parameterState.removeParameterListener (*id, this);
}

// This is a linear search, and an id that is not listened to gives -1.
int VantrelZirnaAudioProcessorEditor::listenedSlot (const juce::String& parameterID) noexcept
{
    for (int i = 0; i < numListened; ++i)
        if (parameterID == *listenedParameters[i])
            return i;

    return -1;
}

// Changes made on the message thread are applied at once. Changes from any other thread are only
// stored, and the next tick applies them through applyPendingParameterChanges.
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

    // The value is stored before the flag, which uses release order, so a tick that sees the flag
    // through acquire also sees the value. Several changes before a tick keep only the last one.
    pending.value.store (newValue, std::memory_order_relaxed);
    pending.changed.store (true, std::memory_order_release);
}

void VantrelZirnaAudioProcessorEditor::applyPendingParameterChanges()
{
    for (int slot = 0; slot < numListened; ++slot)
    {
        auto& pending = pendingChanges[(size_t) slot];

        // exchange reads and clears the flag in one step, so a change stored after this point
        // stays pending for the next tick rather than being lost.
        if (pending.changed.exchange (false, std::memory_order_acquire))
            applyParameterChange (slot, pending.value.load (std::memory_order_relaxed));
    }
}

void VantrelZirnaAudioProcessorEditor::applyParameterChange (int slot, float value)
{
    // A mode change re-shows its page only while that page is current; any other page reads the
    // modes again when showPage next runs for it.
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
            // Only exactly 0 or 1 moves the buttons, and other values leave them unchanged. No
            // notification is sent, so no click handler runs setFilterMode again.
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
    // The base tick runs first, then the queued parameter changes are applied before the meters
    // and strips read any values.
    ZEKAudioProcessorEditorBase::updateEditor();
    applyPendingParameterChanges();

    // Levels are linear gains; a floor of 0 puts silence at the bottom, and the result is clamped
    // to the range 0 to 1.
    inputMeter.setValue (juce::jlimit (0.0f, 1.0f, gainToMeterPosition (productProcessor->inputLevel.load(), 0.0f)));
    outputMeter.setValue (juce::jlimit (0.0f, 1.0f, gainToMeterPosition (productProcessor->outputLevel.load(), 0.0f)));

    const auto amount = amountOfPage (currentPage);
    glowStrip->setValue (amount / 100.0f);

    // A magnitude of 50 and a page amount of 40 give 0.5 × 0.4 = 0.2 for both the ring and the
    // halo strips.
    const auto m = (productProcessor->magnitude.load() / 100.0f) * (amount / 100.0f);
    ringStrip->setValue (m);
    haloStrip->setValue (m);
}

// Maps a linear gain to a meter position. Gains at or below -100 dB, zero, negative or NaN gains
// give the floor. From -100 dB to -40 dB the position rises linearly from the floor to 0.22, then
// follows the table up to 1 at 0 dB.
float VantrelZirnaAudioProcessorEditor::gainToMeterPosition (float gain, float floor)
{
    auto dB = -100.0f;

    if (gain > 0.0f)   // false for NaN
        dB = juce::jmax (20.0f * std::log10 (gain), -100.0f);

    // Gains above 1 are clipped to 0 dB, so they show as full scale.
    const auto d = juce::jmin (dB, 0.0f);

    if (! (d > -100.0f))
        return floor;

    // With a floor of 0, -70 dB gives 0.22 × 30 / 60 = 0.11.
    if (d <= -40.0f)
        return (0.22f - floor) * (d + 100.0f) / 60.0f + floor;

    struct Point
    {
        float dB, position;
    };

    // The table positions must rise with dB, and the first point must match the 0.22 used by the
    // linear segment above.
    static constexpr Point points[] = { { -40.0f, 0.22f }, { -30.0f, 0.42f }, { -20.0f, 0.62f },
                                        { -10.0f, 0.81f }, { -5.0f, 0.91f },  { 0.0f, 1.0f } };

    for (size_t i = 1; i < std::size (points); ++i)
    {
        const auto& lower = points[i - 1];
        const auto& upper = points[i];

        // For -25 dB, the point lies between -30 and -20: 0.42 + 5 × 0.20 / 10 = 0.52.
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
        // tabImages holds three images per tab: the first one serves the first two states, and the
        // second (power on) or third (power off) serves the last state.
        const auto& normal = tabImages[(size_t) i * 3];
        const auto& shown = tabImages[(size_t) i * 3 + (on ? 1 : 2)];
        tabOfPage (i)->setButtonImages (normal, normal, shown);
    }

    glowStrip->setVisible (on);
    ringStrip->setVisible (on);
    inputMeter.setVisible (on);
    outputMeter.setVisible (on);
    // The animation also depends on the settings flag, so it is handled separately.
    updateAnimationVisibility (on);
}

void VantrelZirnaAudioProcessorEditor::updateAnimationVisibility (bool powerOn)
{
    const auto shown = animationEnabled && powerOn;

    // The frames load on the first showing only, so an editor that never shows the animation never
    // loads them.
    if (shown && animationLook->frames.numFrames < 1)
    {
        const auto name = nameOf (Strip::animationStrip);
        animationLook->frames.setImages (name, name, framesOf (Strip::animationStrip), {});
    }

    animation.setVisible (shown);

    // A hidden animation does not tick.
    if (shown && ! animation.isTimerRunning())
        animation.startTimer (tickMs);
    else if (! shown)
        animation.stopTimer();
}

void VantrelZirnaAudioProcessorEditor::setFilterMode (float normalisedValue, bool asGesture)
{
    // The host receives the new value. The parameter listener then calls parameterChanged, which
    // sets the pre and post buttons.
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
    // 0 selects pre and 1 selects post, the two values applyParameterChange reacts to.
    setFilterMode (0.0f, true);
}

void VantrelZirnaAudioProcessorEditor::selectPostFilterAction()
{
    setFilterMode (1.0f, true);
}
