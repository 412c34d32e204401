/*
 * Tests how parameter changes travel from the processor's parameter tree to the engine chain it
 * owns. The fixture builds a prepared processor, counts the notifications the host receives, and
 * runs processBlock on an empty buffer so the audio thread takes over the pending changes; the
 * chain is read only after such a hand-over. The cases cover unit conversion for each receiver,
 * the coupling between each mode's amount and its on switch, state restore and preset load, the
 * order of sync and time changes, unknown ids and non-finite values, overflow of the change queue,
 * and a threaded run that must not allocate. routedValues and copyParameters let two processors be
 * compared by the final state of their engines.
 */
#include <gtest/gtest.h>

#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace paramIds;

/** Counts the parameter changes the host is told of, per host index. */
struct HostChanges : public juce::AudioProcessorListener
{
    // Notification counts by host index; operator[] starts an index at 0, so a test can read the
    // count of an index that was never notified.
    std::map<int, int> count;
    // Only parameter changes are counted; other processor changes are ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++count[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// An id's host index is its position in allParameters, or -1 when the id is unknown;
// copyParameters depends on this order matching getParameters().
int hostIndex (const juce::String& id)
{
    for (size_t i = 0; i < allParameters.size(); ++i)
        if (*allParameters[i] == id)
            return (int) i;
    return -1;
}

struct ParameterRouting : public ::testing::Test
{
    // Each test gets a new processor prepared at 44100 Hz with 512-sample blocks; this member
    // initialiser runs before SetUp attaches the listener.
    std::unique_ptr<VantrelZirnaAudioProcessor> processor = makeProcessor();
    HostChanges host;

    // Static, so the threaded test and the reference processors are prepared the same way as the
    // fixture's processor.
    static std::unique_ptr<VantrelZirnaAudioProcessor> makeProcessor()
    {
        auto p = std::make_unique<VantrelZirnaAudioProcessor>();
        p->prepareToPlay (44100.0, 512);
        return p;
    }

    void SetUp() override { processor->addListener (&host); }
    void TearDown() override { processor->removeListener (&host); }

    ZirnaProcessor& chain() { return processor->zirnaProcessor; }

    /** Changes a parameter as a host or the editor would, in its own units. */
    void set (const juce::String& id, float value)
    {
        // Goes through the parameter itself, so the value is clamped to its range, the host is
        // notified, and the processor's listeners run just as they would for automation.
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Reads the value in the parameter's own units, not in normalised form.
    float value (const juce::String& id) { return processor->parameters.getRawParameterValue (id)->load(); }

    /** An empty block: the audio thread takes over the pending changes. */
    static void handOver (VantrelZirnaAudioProcessor& p)
    {
        // Two channels with zero samples: nothing is rendered, so the block only applies the
        // pending parameter changes.
        juce::AudioBuffer<float> empty (2, 0);
        juce::MidiBuffer midi;
        p.processBlock (empty, midi);
    }
    void handOver() { handOver (*processor); }
};

/** Gives target every parameter value of source. The mode switches are set again last,
    so the amounts' coupling cannot leave them other than in source. */
void copyParameters (VantrelZirnaAudioProcessor& source, VantrelZirnaAudioProcessor& target)
{
    // The first pass copies every normalised value in host order; setting an amount on the target
    // may flip that mode's switch as a side effect.
    for (int i = 0; i < numParameters; ++i)
        target.getParameters()[i]->setValueNotifyingHost (source.getParameters()[i]->getValue());

    // The second pass copies only the four switches again, undoing any flip the amounts caused in
    // the first pass.
    for (const auto* modeSwitch : { &paramZirnaBypass, &paramAlienBypass, &paramStarsBypass, &paramMoonBypass })
    {
        const int i = hostIndex (*modeSwitch);
        target.getParameters()[i]->setValueNotifyingHost (source.getParameters()[i]->getValue());
    }
}

/** Engine values that depend only on the parameters' final values, not on the order of changes. */
std::vector<float> routedValues (ZirnaProcessor& c)
{
    auto& z = c.zirnaMode;
    auto& a = c.alienMode;
    auto& s = c.starsMode;
    auto& m = c.moonMode;

    // Compared element by element with EXPECT_EQ, so values must match exactly; smoothers
    // contribute their targets and per-sample buffers their first sample.
    return {
        (float) c.isEnabled(), (float) z.isEnabled(), (float) a.isEnabled(), (float) s.isEnabled(), (float) m.isEnabled(),
        c.inputGain.getGain().getTargetValue(), c.outputGain.getGain().getTargetValue(), c.dryWetMix.mix.getTargetValue(),
        c.magnitudeFactor, (float) c.filterMode, c.highPassCutoff[0], c.lowPassCutoff[0],
        s.delayHighPassCutoffBuffer[0], s.delayLowPassCutoffBuffer[0], m.reverbHighPassCutoffBuffer[0], m.reverbLowPassCutoffBuffer[0],
        c.wowFlutterAmount, z.depth, z.wowRate[0], z.flutterRate[0], z.wowWeight, z.flutterWeight,
        c.modFxAmount, a.amount.getTargetValue(), (float) a.requestedMode, a.chorusRate[0], a.chorusFeedback[0],
        a.chorusStereo.getTargetValue(), a.phaserMix.mix.getTargetValue(), a.phaserFrequency[0], a.phaserStereo.getTargetValue(),
        a.flangerRate[0], a.flangerFeedback[0], a.flangerStereo.getTargetValue(),
        (float) s.mode, c.delayAmount, s.mixProcessor.mix.getTargetValue(), s.stereoOffset, (float) s.pingPongMode,
        s.tapeFeedbackBuffer[0], s.tapeDampingBuffer[0], (float) s.sync, (float) s.reverse, s.grainCount,
        s.grainSizeSmoother.getTargetValue(), s.grainFeedbackBuffer[0], s.grainDetuneBuffer[0],
        (float) m.mode, c.reverbAmount, m.mixProcessor.mix.getTargetValue(), m.hallModDepthBuffer[0], m.hallDampingBuffer[0],
        m.hallDecayBuffer[0], m.shimmerBrightness, m.shimmerPitch, m.shimmerDecayBuffer[0],
    };
}
} // namespace

TEST_F (ParameterRouting, ConvertsEveryValueForItsReceiver)
{
    // One change: the id, the value given to parameterChanged in the parameter's own units, how to
    // read the chain after a hand-over, and the value that reading must return.
    struct Case
    {
        const juce::String& id;
        float value;
        std::function<float (ZirnaProcessor&)> read;
        float expected;
    };

    // The cases run in order on one processor. Examples: input 6 dB becomes a gain of 10^0.3, and
    // output -20 dB becomes 0.1; percentages become fractions, such as a mix of 50 giving 0.5;
    // out-of-range values are clamped, so mode 9 gives 2 and note 40 gives 18; hall decay 2300
    // gives 2300 / 5000 = 0.46; a stereo offset of 29 gives 0.029, while 30 turns on ping-pong
    // mode.
    const Case cases[] = {
        { paramPower, 0, [] (ZirnaProcessor& c) { return (float) c.isEnabled(); }, 0 },
        { paramPower, 1, [] (ZirnaProcessor& c) { return (float) c.isEnabled(); }, 1 },
        { paramZirnaBypass, 1, [] (ZirnaProcessor& c) { return (float) c.zirnaMode.isEnabled(); }, 1 },
        { paramAlienBypass, 1, [] (ZirnaProcessor& c) { return (float) c.alienMode.isEnabled(); }, 1 },
        { paramStarsBypass, 1, [] (ZirnaProcessor& c) { return (float) c.starsMode.isEnabled(); }, 1 },
        { paramMoonBypass, 1, [] (ZirnaProcessor& c) { return (float) c.moonMode.isEnabled(); }, 1 },
        { paramMoonBypass, 0, [] (ZirnaProcessor& c) { return (float) c.moonMode.isEnabled(); }, 0 },
        { paramInput, 6, [] (ZirnaProcessor& c) { return c.inputGain.getGain().getTargetValue(); }, std::pow (10.0f, 0.3f) },
        { paramOutput, -20, [] (ZirnaProcessor& c) { return c.outputGain.getGain().getTargetValue(); }, 0.1f },
        { paramMix, 50, [] (ZirnaProcessor& c) { return c.dryWetMix.mix.getTargetValue(); }, 0.5f },
        { paramFilterMode, 0, [] (ZirnaProcessor& c) { return (float) c.filterMode; }, 0 },
        { paramFilterMode, 1.7f, [] (ZirnaProcessor& c) { return (float) c.filterMode; }, 1 },
        { paramFilterMode, 5, [] (ZirnaProcessor& c) { return (float) c.filterMode; }, 1 },
        { paramHighPassFilterCutoff, 250, [] (ZirnaProcessor& c) { return c.highPassCutoff[44099]; }, 250 },
        { paramLowPassFilterCutoff, 5000, [] (ZirnaProcessor& c) { return c.lowPassCutoff[0]; }, 5000 },
        { paramDelayHighPassFilterCutoff, 100, [] (ZirnaProcessor& c) { return c.starsMode.delayHighPassCutoffBuffer[0]; }, 100 },
        { paramDelayLowPassFilterCutoff, 8000, [] (ZirnaProcessor& c) { return c.starsMode.delayLowPassCutoffBuffer[0]; }, 8000 },
        { paramReverbHighPassFilterCutoff, 200, [] (ZirnaProcessor& c) { return c.moonMode.reverbHighPassCutoffBuffer[0]; }, 200 },
        { paramReverbLowPassFilterCutoff, 9000, [] (ZirnaProcessor& c) { return c.moonMode.reverbLowPassCutoffBuffer[0]; }, 9000 },
        { paramWowFlutterModulationDepth, 50, [] (ZirnaProcessor& c) { return c.zirnaMode.depth; }, 0.575f },
        { paramWowFlutterWowRate, 2.5f, [] (ZirnaProcessor& c) { return c.zirnaMode.wowRate[0]; }, 2.5f },
        { paramWowFlutterFlutterRate, 9, [] (ZirnaProcessor& c) { return c.zirnaMode.flutterRate[0]; }, 9 },
        { paramWowFlutterModStereo, 100, [] (ZirnaProcessor& c) { return c.zirnaMode.stereoRamp.getTargetValue(); }, 0.5f },
        { paramWowFlutterBlend, 0, [] (ZirnaProcessor& c) { return c.zirnaMode.flutterWeight; }, 0 },
        { paramModFXModulationAmount, 30, [] (ZirnaProcessor& c) { return c.alienMode.amount.getTargetValue(); }, 0.3f },
        { paramModFXModulationAmount, 30, [] (ZirnaProcessor& c) { return c.modFxAmount; }, 30 },
        { paramModFXMode, 2, [] (ZirnaProcessor& c) { return (float) c.alienMode.requestedMode; }, 2 },
        { paramModFXMode, 9, [] (ZirnaProcessor& c) { return (float) c.alienMode.requestedMode; }, 2 },
        { paramModFXMode, -1, [] (ZirnaProcessor& c) { return (float) c.alienMode.requestedMode; }, 0 },
        { paramModFXChorusFrequency, 3, [] (ZirnaProcessor& c) { return c.alienMode.chorusRate[0]; }, 3 },
        { paramModFXChorusFeedback, 100, [] (ZirnaProcessor& c) { return c.alienMode.chorusFeedback[0]; }, 0.85f },
        { paramModFXChorusStereo, 100, [] (ZirnaProcessor& c) { return c.alienMode.chorusStereo.getTargetValue(); }, 0.5f },
        { paramModFXPhaserMix, 40, [] (ZirnaProcessor& c) { return c.alienMode.phaserMix.mix.getTargetValue(); }, 0.4f },
        { paramModFXPhaserFrequency, -20, [] (ZirnaProcessor& c) { return c.alienMode.phaserFrequency[0]; }, -20 },
        { paramModFXPhaserStereo, 50, [] (ZirnaProcessor& c) { return c.alienMode.phaserStereo.getTargetValue(); }, 0.25f },
        { paramModFXFlangerFrequency, 4, [] (ZirnaProcessor& c) { return c.alienMode.flangerRate[0]; }, 4 },
        { paramModFXFlangerFeedback, -100, [] (ZirnaProcessor& c) { return c.alienMode.flangerFeedback[0]; }, -0.9f },
        { paramModFXFlangerFeedback, 0, [] (ZirnaProcessor& c) { return c.alienMode.flangerFeedback[0]; }, 0 },
        { paramModFXFlangerFeedback, 100, [] (ZirnaProcessor& c) { return c.alienMode.flangerFeedback[0]; }, 0.9f },
        { paramModFXFlangerStereo, 100, [] (ZirnaProcessor& c) { return c.alienMode.flangerStereo.getTargetValue(); }, 0.5f },
        { paramDelayMode, 1, [] (ZirnaProcessor& c) { return (float) c.starsMode.mode; }, 1 },
        { paramDelayMode, 3, [] (ZirnaProcessor& c) { return (float) c.starsMode.mode; }, 1 },
        { paramDelayMix, 40, [] (ZirnaProcessor& c) { return c.starsMode.mixProcessor.mix.getTargetValue(); }, 0.4f },
        { paramTapeDelayStereoOffset, 30, [] (ZirnaProcessor& c) { return (float) c.starsMode.pingPongMode; }, 1 },
        { paramTapeDelayStereoOffset, 29, [] (ZirnaProcessor& c) { return c.starsMode.stereoOffset; }, 0.029f },
        { paramTapeDelayFeedback, 50, [] (ZirnaProcessor& c) { return c.starsMode.tapeFeedbackBuffer[0]; }, 0.5f },
        { paramTapeDelayDamping, -100, [] (ZirnaProcessor& c) { return c.starsMode.tapeDampingBuffer[0]; }, -1 },
        { paramTapeDelayTime, 1200, [] (ZirnaProcessor& c) { return c.starsMode.delayTime; }, 1.2f },
        { paramTapeDelayNote, 13, [] (ZirnaProcessor& c) { return (float) c.starsMode.noteIndex; }, 13 },
        { paramTapeDelayNote, 40, [] (ZirnaProcessor& c) { return (float) c.starsMode.noteIndex; }, 18 },
        { paramGranularDelayReverse, 1, [] (ZirnaProcessor& c) { return (float) c.starsMode.reverse; }, 1 },
        { paramGranularDelayGrainCount, 30, [] (ZirnaProcessor& c) { return c.starsMode.grainCount; }, 30 },
        { paramGranularDelayGrainSize, 250, [] (ZirnaProcessor& c) { return c.starsMode.grainSizeSmoother.getTargetValue(); }, 1 },
        { paramGranularDelayFeedback, 20, [] (ZirnaProcessor& c) { return c.starsMode.grainFeedbackBuffer[0]; }, 0.2f },
        { paramGranularDelayDetune, 100, [] (ZirnaProcessor& c) { return c.starsMode.grainDetuneBuffer[0]; }, 1 },
        { paramReverbMode, 1, [] (ZirnaProcessor& c) { return (float) c.moonMode.mode; }, 1 },
        { paramReverbMix, 25, [] (ZirnaProcessor& c) { return c.moonMode.mixProcessor.mix.getTargetValue(); }, 0.25f },
        { paramHallReverbModDepth, 30, [] (ZirnaProcessor& c) { return c.moonMode.hallModDepthBuffer[0]; }, 0.3f },
        { paramHallReverbDamping, -50, [] (ZirnaProcessor& c) { return c.moonMode.hallDampingBuffer[0]; }, -0.5f },
        { paramHallReverbDecay, 2300, [] (ZirnaProcessor& c) { return c.moonMode.hallDecayBuffer[0]; }, 0.46f },
        { paramHallReverbDecay, 5000, [] (ZirnaProcessor& c) { return c.moonMode.hallDecayBuffer[0]; }, 1 },
        { paramShimmerBrightness, 100, [] (ZirnaProcessor& c) { return c.moonMode.shimmerBrightness; }, 1 },
        { paramShimmerPitch, -12, [] (ZirnaProcessor& c) { return c.moonMode.shimmerPitch; }, -12 },
        { paramShimmerDecay, 5000, [] (ZirnaProcessor& c) { return c.moonMode.shimmerDecayBuffer[0]; }, 1 },
        // Magnitude last: it rescales the amounts set above.
        { paramMagnitude, 40, [] (ZirnaProcessor& c) { return c.magnitudeFactor; }, 0.4f },
        { paramMagnitude, 40, [] (ZirnaProcessor& c) { return c.moonMode.mixProcessor.mix.getTargetValue(); }, 0.1f },
    };

    // Calls parameterChanged directly instead of going through the parameter tree, so out-of-range
    // inputs such as 9 or -1 reach the routing unclamped.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id + " = " + juce::String (c.value));
        processor->parameterChanged (c.id, c.value);
        handOver();
        EXPECT_FLOAT_EQ (c.read (chain()), c.expected);
    }

    // The processor keeps the last magnitude it was given, in percent; the final magnitude case
    // shows its effect, scaling the reverb mix of 25 % to 0.25 × 0.4 = 0.1.
    EXPECT_EQ (processor->magnitude.load(), 40.0f);
}

TEST_F (ParameterRouting, AmountSwitchesItsModeThroughTheHost)
{
    const int alienSwitch = hostIndex (paramAlienBypass);

    // Raising the amount from 0 turns the alien switch on at once, through the host, with a single
    // notification and before any block runs.
    set (paramModFXModulationAmount, 30);
    EXPECT_EQ (value (paramAlienBypass), 1.0f);
    EXPECT_EQ (host.count[alienSwitch], 1);
    handOver();
    EXPECT_TRUE (chain().alienMode.isEnabled());
    // Right after being enabled, the mode is still fading in.
    EXPECT_TRUE (chain().alienMode.isFading()); // fades in
    EXPECT_FLOAT_EQ (chain().alienMode.amount.getTargetValue(), 0.3f);

    // Bringing the amount back to 0 turns the switch off and notifies the host a second time.
    set (paramModFXModulationAmount, 0);
    EXPECT_EQ (value (paramAlienBypass), 0.0f);
    EXPECT_EQ (host.count[alienSwitch], 2);
    handOver();
    EXPECT_FALSE (chain().alienMode.isEnabled());
}

TEST_F (ParameterRouting, UnchangedSwitchMakesNoNestedCall)
{
    const int starsSwitch = hostIndex (paramStarsBypass);

    set (paramDelayMix, 30);
    handOver();
    // The first raise of the delay mix has switched the mode on, with one notification.
    ASSERT_EQ (host.count[starsSwitch], 1);

    set (paramDelayMix, 40);
    handOver();
    // Moving the mix from 30 to 40 keeps the switch at 1, so no second notification is sent.
    EXPECT_EQ (host.count[starsSwitch], 1);
    EXPECT_TRUE (chain().starsMode.isEnabled());
    EXPECT_EQ (chain().delayAmount, 40.0f);
}

TEST_F (ParameterRouting, SwitchTurnedOffStaysOffUntilTheAmountMoves)
{
    // Setting the amount first switches the mode on; the manual switch-off that follows leaves the
    // amount at 40.
    set (paramDelayMix, 40);
    set (paramStarsBypass, 0);
    handOver();
    EXPECT_FALSE (chain().starsMode.isEnabled());
    EXPECT_EQ (value (paramDelayMix), 40.0f);

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;
    // Four real blocks with the amount unchanged do not turn the mode back on.
    for (int i = 0; i < 4; ++i)
        processor->processBlock (block, midi);
    EXPECT_FALSE (chain().starsMode.isEnabled());

    // Any move of the amount, even from 40 to 41, turns the switch on again.
    set (paramDelayMix, 41);
    handOver();
    EXPECT_TRUE (chain().starsMode.isEnabled());
}

TEST_F (ParameterRouting, RestoreAndPresetLoadBringBackSwitchesAndAmountsAsSaved)
{
    // Saved: modulation amount 30 with its switch off, wow/flutter switch on with depth 0.
    set (paramModFXModulationAmount, 30);
    // Together these make a state the coupling never produces by itself: amount 30 with its switch
    // off, and a switch on with depth 0.
    set (paramAlienBypass, 0);
    set (paramZirnaBypass, 1);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    const auto presetFile = juce::File::createTempFile (".vantrel");
    // The same settings saved as a preset file, so the loadPreset path can be checked as well.
    ASSERT_TRUE (processor->createPresetXml()->writeTo (presetFile));

    // Puts both pairs where the coupling leaves them: amount 60 turns alien on, and depth 20 then
    // 0 turns zirna on and then off. A failing ASSERT here returns only from this lambda, not from
    // the test.
    auto scramble = [&] {
        set (paramModFXModulationAmount, 60);
        set (paramWowFlutterModulationDepth, 20);
        set (paramWowFlutterModulationDepth, 0);
        handOver();
        ASSERT_EQ (value (paramAlienBypass), 1.0f);
        ASSERT_EQ (value (paramZirnaBypass), 0.0f);
    };
    // After either restore path, the replacing-state flag must be clear, and both the tree and the
    // chain must hold the saved combination.
    auto expectSaved = [&] {
        EXPECT_FALSE (processor->isReplacingState());
        EXPECT_EQ (value (paramAlienBypass), 0.0f);
        EXPECT_EQ (value (paramModFXModulationAmount), 30.0f);
        EXPECT_EQ (value (paramZirnaBypass), 1.0f);
        EXPECT_EQ (value (paramWowFlutterModulationDepth), 0.0f);
        handOver();
        EXPECT_FALSE (chain().alienMode.isEnabled());
        EXPECT_EQ (chain().modFxAmount, 30.0f);
        EXPECT_TRUE (chain().zirnaMode.isEnabled());
    };

    scramble();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    expectSaved();

    scramble();
    processor->loadPreset (presetFile, false);
    expectSaved();
    presetFile.deleteFile();

    // Afterwards the amounts drive their switches again.
    set (paramModFXModulationAmount, 31);
    // Once the restore is finished, moving the amount turns its switch back on.
    EXPECT_EQ (value (paramAlienBypass), 1.0f);
}

TEST_F (ParameterRouting, SyncAndTimeKeepTheOrderOfChanges)
{
    // Note "1/4" at 120 bpm is 0.5 s; switching sync off keeps the synced time.
    set (paramTapeDelayNote, 13);
    set (paramTapeDelaySync, 1);
    handOver();
    EXPECT_TRUE (chain().starsMode.sync);
    EXPECT_FLOAT_EQ (chain().starsMode.delayTime, 0.5f);
    // The tape time buffer holds the time the delay actually plays.
    EXPECT_FLOAT_EQ (chain().starsMode.tapeTimeBuffer[0], 0.5f);

    set (paramTapeDelaySync, 0);
    handOver();
    EXPECT_FALSE (chain().starsMode.sync);
    // Switching sync off keeps the synced 0.5 s as the free time.
    EXPECT_FLOAT_EQ (chain().starsMode.delayTime, 0.5f);

    // Within one block: time then sync on plays the note; sync on then time keeps the time for later.
    set (paramTapeDelayTime, 1000);
    set (paramTapeDelaySync, 1);
    handOver();
    // The time of 1000 came before sync was switched on in the same hand-over, so the synced 0.5 s
    // wins.
    EXPECT_FLOAT_EQ (chain().starsMode.delayTime, 0.5f);

    set (paramTapeDelaySync, 0);
    set (paramTapeDelaySync, 1);
    set (paramTapeDelayTime, 1500);
    handOver();
    // Sync is on when 1500 arrives, so the value is stored as delayTime 1.5 s while the delay
    // keeps playing the synced 0.5 s.
    EXPECT_FLOAT_EQ (chain().starsMode.delayTime, 1.5f);
    EXPECT_FLOAT_EQ (chain().starsMode.tapeTimeBuffer[0], 0.5f);

    set (paramTapeDelaySync, 0);
    handOver();
    // Switching sync off then plays the stored 1.5 s.
    EXPECT_FLOAT_EQ (chain().starsMode.tapeTimeBuffer[0], 1.5f);
}

TEST_F (ParameterRouting, AnyIdMarksThePresetChanged)
{
    // An unknown id, a wrong-case id and an empty id, followed by every real id.
    std::vector<juce::String> ids { "paramNoSuchParameter", "parampower", "" };
    for (auto* id : allParameters)
        ids.push_back (*id);

    for (const auto& id : ids)
    {
        // Reset before each call, so each id has to set the flag on its own.
        processor->presetManager->changed = false;
        processor->parameterChanged (id, 0.0f);
        EXPECT_TRUE (processor->presetManager->changed) << id;
    }

    handOver();
    const auto before = routedValues (chain());
    // An unknown id with a value still changes nothing the engine reads.
    processor->parameterChanged ("paramNoSuchParameter", 3.0f);
    handOver();
    EXPECT_EQ (routedValues (chain()), before);
}

TEST_F (ParameterRouting, NonFiniteValuesAreIgnored)
{
    // All four amounts are set to 50, so every mode is on before the bad values arrive.
    for (const auto* id : { &paramWowFlutterModulationDepth, &paramModFXModulationAmount, &paramDelayMix, &paramReverbMix })
        set (*id, 50);
    handOver();
    const auto before = routedValues (chain());

    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
        for (auto* id : allParameters)
            processor->parameterChanged (*id, bad);

    // The stored magnitude stays at 100 and the alien switch stays on, so none of the non-finite
    // values reached them.
    EXPECT_EQ (processor->magnitude.load(), 100.0f);
    EXPECT_EQ (value (paramAlienBypass), 1.0f);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // Seeded noise in the range -0.5..0.5, so every run feeds the same input.
    juce::Random random (3);
    for (int n = 0; n < 8; ++n)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, random.nextFloat() - 0.5f);

        processor->processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
    }

    // After eight blocks the routed values still match those taken before the non-finite values
    // were sent.
    EXPECT_EQ (routedValues (chain()), before);
}

TEST_F (ParameterRouting, OverflowReappliesEveryCurrentValue)
{
    // Far more changes than the hand-over holds, with no block in between.
    juce::Random random (11);
    // Sends 500 more changes than the queue holds with no block in between, using random
    // parameters and random normalised values, so the queue must overflow.
    for (int n = 0; n < VantrelZirnaAudioProcessor::changeQueueCapacity + 500; ++n)
        processor->parameters.getParameter (*allParameters[(size_t) random.nextInt (numParameters)])->setValueNotifyingHost (random.nextFloat());
    handOver();

    // The reference processor receives only the final values; if the overflow lost a change
    // without applying the current values again, the two routings would differ.
    auto reference = makeProcessor();
    copyParameters (*processor, *reference);
    handOver (*reference);

    EXPECT_EQ (routedValues (chain()), routedValues (reference->zirnaProcessor));
}

TEST (ParameterRoutingThreads, AutomationWhileProcessingThreaded)
{
    auto processor = ParameterRouting::makeProcessor();
    std::atomic<bool> writing { true };

    // A host's automation thread moving every parameter, amounts and switches included.
    std::thread automation ([&] {
        // The automation thread has its own seeded Random, so no Random object is shared between
        // the threads.
        juce::Random random (5);
        for (int n = 0; n < 10000; ++n)
        {
            auto* p = processor->getParameters()[random.nextInt (numParameters)];
            p->setValueNotifyingHost (random.nextFloat());
            // Yields every 64 writes so that blocks interleave with the changes.
            if (n % 64 == 0)
                std::this_thread::yield();
        }
        // Atomic flag that the main loop polls to know when the writes are done.
        writing = false;
    });

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    juce::Random random (9);
    std::size_t allocations = 0;
    int blocks = 0;

    auto processOne = [&] {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                block.setSample (c, i, random.nextFloat() - 0.5f);

        // The scope covers only processBlock, so filling the buffer above is not counted.
        AllocationCounter::Scope scope;
        processor->processBlock (block, midi);
        allocations += scope.count();
        ++blocks;
    };

    // Keeps processing while the writes continue, and for at least 50 blocks in total.
    while (writing.load() || blocks < 50)
        processOne();

    automation.join();
    // After the join, one more block takes over any changes queued after the last block ran.
    processOne();

    // No block may allocate, even while changes arrive from another thread.
    EXPECT_EQ (allocations, 0u);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i)));

    // The engine ends up with exactly the routing of the final values.
    auto reference = ParameterRouting::makeProcessor();
    // The reference starts from the final values alone, so a change lost or applied out of order
    // during the run shows up as a difference.
    copyParameters (*processor, *reference);
    ParameterRouting::handOver (*reference);

    EXPECT_EQ (routedValues (processor->zirnaProcessor), routedValues (reference->zirnaProcessor));
}
