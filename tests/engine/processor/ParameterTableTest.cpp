/*
 * Checks the processor's parameter set against a hand-written table of 55 rows that is kept apart
 * from the engine's own table. The first test walks the processor's parameters in host order and
 * compares each one with its row: id, name, class, range, default, unit label, meta flag and fixed
 * properties. The second test checks the choice item lists, the texts of two choice defaults and
 * the type of the state tree. The third checks how plain values turn into display text. Each test
 * builds its own processor, so no parameter change carries from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"

namespace
{
// The switch in the first test uses Kind to pick the class a row's parameter must cast to: F for
// AudioParameterFloat, B for AudioParameterBool and C for AudioParameterChoice.
enum Kind { F, B, C };

// One row per parameter, in the order the processor must expose them, because the first test pairs
// row i with parameter index i.
struct Expected
{
    const char* id;
    const char* name;
    Kind kind;
    // Compared with exact float equality against the NormalisableRange fields, so each value must
    // match the engine's float, e.g. 0.1f and not a double 0.1; skew 0.5 appears only on the
    // filter cutoff rows.
    float start, end, interval, skew;
    // In plain units, not normalised. For a choice it is the item index, so Filter Mode's 1 is its
    // second item; for a bool it is 0 or 1.
    float defaultValue;
    // Compared with getLabel(). It is empty for bools, choices and unitless floats such as Grain
    // Count and Shimmer Pitch.
    const char* label;
    // The expected result of isMetaParameter(). In this table it is true only for Modulation
    // Depth, Modulation Amount, Delay Mix and Reverb Mix.
    bool meta;
};

// The host's view of the product's parameters, written out independently of the engine's table.
const Expected expected[] = {
    { "paramPower", "Power", B, 0, 1, 1, 1, 1, "", false },
    { "paramZirnaBypass", "Zirna Bypass", B, 0, 1, 1, 1, 0, "", false },
    { "paramAlienBypass", "Alien Bypass", B, 0, 1, 1, 1, 0, "", false },
    { "paramStarsBypass", "Stars Bypass", B, 0, 1, 1, 1, 0, "", false },
    { "paramMoonBypass", "Moon Bypass", B, 0, 1, 1, 1, 0, "", false },
    { "paramInput", "Input", F, -20, 20, 1, 1, 0, "dB", false },
    { "paramOutput", "Output", F, -20, 20, 1, 1, 0, "dB", false },
    { "paramMix", "Mix", F, 0, 100, 1, 1, 100, "%", false },
    { "paramMagnitude", "Magnitude", F, 0, 100, 1, 1, 100, "%", false },
    { "paramFilterMode", "Filter Mode", C, 0, 1, 1, 1, 1, "", false },
    { "paramHighPassFilterCutoff", "High Pass Filter Cutoff", F, 16, 20000, 0.1f, 0.5f, 16, "Hz", false },
    { "paramLowPassFilterCutoff", "Low Pass Filter Cutoff", F, 16, 20000, 0.1f, 0.5f, 20000, "Hz", false },
    { "paramDelayHighPassFilterCutoff", "Delay - High Pass Filter Cutoff", F, 16, 1500, 0.1f, 0.5f, 16, "Hz", false },
    { "paramDelayLowPassFilterCutoff", "Delay - Low Pass Filter Cutoff", F, 16, 20000, 0.1f, 0.5f, 20000, "Hz", false },
    { "paramReverbHighPassFilterCutoff", "Reverb - High Pass Filter Cutoff", F, 16, 1500, 0.1f, 0.5f, 16, "Hz", false },
    { "paramReverbLowPassFilterCutoff", "Reverb - Low Pass Filter Cutoff", F, 16, 20000, 0.1f, 0.5f, 20000, "Hz", false },
    { "paramWowFlutterModulationDepth", "Wow/Flutter - Modulation Depth", F, 0, 100, 1, 1, 0, "%", true },
    { "paramWowFlutterWowRate", "Wow/Flutter - Wow Rate", F, 0.05f, 5, 0.01f, 1, 1.5f, "Hz", false },
    { "paramWowFlutterFlutterRate", "Wow/Flutter - Flutter Rate", F, 5, 12, 0.01f, 1, 7, "Hz", false },
    { "paramWowFlutterModStereo", "Wow/Flutter - Mod Stereo", F, 0, 100, 1, 1, 0, "%", false },
    { "paramWowFlutterBlend", "Wow/Flutter - Blend", F, 0, 100, 1, 1, 10, "%", false },
    { "paramModFXModulationAmount", "Mod FX - Modulation Amount", F, 0, 100, 1, 1, 0, "%", true },
    { "paramModFXMode", "Mod FX - Mode", C, 0, 2, 1, 1, 0, "", false },
    { "paramModFXChorusFrequency", "Mod FX - Chorus Frequency", F, 0.05f, 5, 0.01f, 1, 1.5f, "Hz", false },
    { "paramModFXChorusFeedback", "Mod FX - Chorus Feedback", F, 0, 100, 1, 1, 0, "%", false },
    { "paramModFXChorusStereo", "Mod FX - Chorus Stereo", F, 0, 100, 1, 1, 0, "%", false },
    { "paramModFXPhaserFrequency", "Mod FX - Phaser Frequency", F, -20, 20, 0.01f, 1, 1.5f, "Hz", false },
    { "paramModFXPhaserStereo", "Mod FX - Phaser Stereo", F, 0, 100, 1, 1, 0, "%", false },
    { "paramModFXPhaserMix", "Mod FX - Phaser Mix", F, 0, 100, 1, 1, 100, "%", false },
    { "paramModFXFlangerFeedback", "Mod FX - Flanger Feedback", F, -100, 100, 1, 1, 0, "%", false },
    { "paramModFXFlangerFrequency", "Mod FX - Flanger Frequency", F, 0.05f, 5, 0.01f, 1, 1.5f, "Hz", false },
    { "paramModFXFlangerStereo", "Mod FX - Flanger Stereo", F, 0, 100, 1, 1, 0, "%", false },
    { "paramDelayMode", "Delay Mode", C, 0, 1, 1, 1, 0, "", false },
    { "paramDelayMix", "Delay Mix", F, 0, 100, 1, 1, 0, "%", true },
    { "paramTapeDelayTime", "Tape Delay - Time", F, 0, 2000, 1, 1, 300, "ms", false },
    { "paramTapeDelayNote", "Tape Delay - Note", C, 0, 18, 1, 1, 0, "", false },
    { "paramTapeDelayDamping", "Tape Delay - Damping", F, -100, 100, 1, 1, 0, "%", false },
    { "paramTapeDelayFeedback", "Tape Delay - Feedback", F, 0, 100, 1, 1, 50, "%", false },
    { "paramTapeDelayStereoOffset", "Tape Delay - Stereo Offset", F, 0, 30, 1, 1, 0, "ms", false },
    { "paramTapeDelaySync", "Tape Delay - Sync", B, 0, 1, 1, 1, 0, "", false },
    { "paramGranularDelayReverse", "Tape Delay - Reverse", B, 0, 1, 1, 1, 0, "", false },
    { "paramGranularDelayDetune", "Granular Delay - Detune", F, 0, 100, 1, 1, 0, "%", false },
    { "paramGranularDelayFeedback", "Granular Delay - Feedback", F, 0, 100, 1, 1, 50, "%", false },
    { "paramGranularDelayGrainSize", "Granular Delay - Grain Size", F, 50, 250, 1, 1, 150, "ms", false },
    { "paramGranularDelayGrainCount", "Granular Delay - Grain Count", F, 1, 64, 1, 1, 30, "", false },
    { "paramReverbMode", "Reverb Mode", C, 0, 1, 1, 1, 0, "", false },
    { "paramReverbMix", "Reverb Mix", F, 0, 100, 1, 1, 0, "%", true },
    { "paramHallReverbModDepth", "Hall Reverb - Mod Depth", F, 0, 100, 1, 1, 50, "%", false },
    { "paramHallReverbDamping", "Hall Reverb - Damping", F, -100, 100, 1, 1, 0, "%", false },
    { "paramHallReverbDecay", "Hall Reverb - Decay", F, 0, 5000, 1, 1, 2300, "ms", false },
    { "paramHallReverbSize", "Hall Reverb - Size", F, 0, 100, 1, 1, 60, "%", false },
    { "paramShimmerBrightness", "Shimmer - Brightness", F, 0, 100, 1, 1, 50, "%", false },
    { "paramShimmerPitch", "Shimmer - Pitch", F, -12, 12, 1, 1, 0, "", false },
    { "paramShimmerDecay", "Shimmer - Decay", F, 0, 5000, 1, 1, 2300, "ms", false },
    { "paramShimmerSize", "Shimmer - Size", F, 0, 100, 1, 1, 60, "%", false },
};
} // namespace

// Compares every processor parameter, in index order, with the table row at the same index.
TEST (ParameterSet, EveryRowAsTheHostSeesIt)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& processor = *owner;
    const auto& params = processor.getParameters();
    // Both counts are asserted before the loop, so indexing params and expected from 0 to 54 stays
    // in range; adding a parameter means updating both 55s and the table.
    ASSERT_EQ (params.size(), 55);
    ASSERT_EQ (std::size (expected), 55u);

    for (int i = 0; i < 55; ++i)
    {
        const auto& e = expected[i];
        // Adds the row's id to every failure reported in this iteration.
        SCOPED_TRACE (e.id);

        // ASSERT_NE ends this row on a failed cast, so the p-> calls below never run on null.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterIndex(), i);
        EXPECT_EQ (p->getParameterID(), e.id);
        // The id list in paramIds must follow the same order the processor adds its parameters.
        EXPECT_EQ (*paramIds::allParameters[(size_t) i], e.id);
        // A limit of 100 characters is longer than any name in the table, so the full name is
        // compared.
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_EQ (p->getLabel(), e.label);
        EXPECT_EQ (p->isMetaParameter(), e.meta);
        // Every parameter must share version hint 1, stay automatable, keep its orientation and
        // use the generic category.
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isOrientationInverted());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (range.start, e.start);
        EXPECT_EQ (range.end, e.end);
        EXPECT_EQ (range.interval, e.interval);
        EXPECT_EQ (range.skew, e.skew);
        // The table has no column for symmetric skew, so every range must leave it off.
        EXPECT_FALSE (range.symmetricSkew);
        // Defaults go through JUCE's normalised form, which may round in the last digits.
        const float tolerance = 1.0e-5f * juce::jmax (1.0f, std::abs (e.defaultValue));
        // getDefaultValue() is normalised to 0..1; convertFrom0to1 maps it back through start, end
        // and skew to plain units before the comparison.
        EXPECT_NEAR (range.convertFrom0to1 (p->getDefaultValue()), e.defaultValue, tolerance);

        // Each case must succeed for its row's kind; a float row built as a choice fails here even
        // when its range matches.
        switch (e.kind)
        {
            case F: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr); break;
            case B: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr); break;
            case C: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr); break;
        }

        // A new instance without a preset starts at the defaults.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (e.id)->load(), e.defaultValue, tolerance);
    }
}

TEST (ParameterSet, ChoiceItemsAndStateType)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& processor = *owner;
    // Casts without a null check, so each id passed in must name a choice parameter.
    auto items = [&] (const juce::String& id) {
        return dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (id))->choices;
    };

    EXPECT_EQ (items (paramIds::paramFilterMode), juce::StringArray ({ "Pre", "Post" }));
    EXPECT_EQ (items (paramIds::paramModFXMode), juce::StringArray ({ "Chorus", "Phaser", "Flanger" }));
    EXPECT_EQ (items (paramIds::paramDelayMode), juce::StringArray ({ "Tape Delay", "Granular Delay" }));
    EXPECT_EQ (items (paramIds::paramReverbMode), juce::StringArray ({ "Matrix Verb", "Shimmer" }));
    // Nineteen items, indexes 0 to 18, matching the end value 18 of this row's range.
    EXPECT_EQ (items (paramIds::paramTapeDelayNote),
               juce::StringArray ({ "1/64T", "1/64", "1/64D", "1/32T", "1/32", "1/32D", "1/16T", "1/16", "1/16D", "1/8T",
                                    "1/8", "1/8D", "1/4T", "1/4", "1/4D", "1/2T", "1/2", "1/2D", "1 Bar" }));

    // Filter Mode defaults to index 1, so it shows its second item; Tape Delay Note defaults to
    // index 0, its first item.
    EXPECT_EQ (processor.parameters.getParameter (paramIds::paramFilterMode)->getCurrentValueAsText(), "Post");
    EXPECT_EQ (processor.parameters.getParameter (paramIds::paramTapeDelayNote)->getCurrentValueAsText(), "1/64T");

    EXPECT_EQ (processor.parameters.state.getType().toString(), "vantrel_zirna");
    // The copy from copyState() must keep the same root type as the live tree.
    EXPECT_EQ (processor.parameters.copyState().getType().toString(), "vantrel_zirna");
}

TEST (ParameterSet, ValueTexts)
{
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& processor = *owner;
    // Converts a plain value to normalised form with the parameter's own range, then asks for text
    // of up to 100 characters.
    auto text = [&] (const juce::String& id, float value) {
        auto* p = processor.parameters.getParameter (id);
        return p->getText (p->convertTo0to1 (value), 100);
    };

    // The four meta parameters show a prefix in front of the percent value.
    EXPECT_EQ (text (paramIds::paramWowFlutterModulationDepth, 35), "Wow/Flutter Amount: 35%");
    EXPECT_EQ (text (paramIds::paramModFXModulationAmount, 100), "Modulation Amount: 100%");
    EXPECT_EQ (text (paramIds::paramDelayMix, 7), "Delay Amount: 7%");
    EXPECT_EQ (text (paramIds::paramReverbMix, 0), "Reverb Amount: 0%");
    // Blend 10 splits into 100 − 10 = 90% Wow and 10% Flutter; at the ends, 0 gives 100/0 and 100
    // gives 0/100.
    EXPECT_EQ (text (paramIds::paramWowFlutterBlend, 10), "90% Wow - 10% Flutter");
    EXPECT_EQ (text (paramIds::paramWowFlutterBlend, 0), "100% Wow - 0% Flutter");
    EXPECT_EQ (text (paramIds::paramWowFlutterBlend, 100), "0% Wow - 100% Flutter");

    // Everything else keeps JUCE's own text, with the decimals its interval needs.
    EXPECT_EQ (text (paramIds::paramTapeDelayTime, 300), "300");
    // Interval 0.01 gives two decimals, so 1.5 becomes "1.50"; interval 0.1 gives one, so 16
    // becomes "16.0"; interval 1 gives none.
    EXPECT_EQ (text (paramIds::paramWowFlutterWowRate, 1.5f), "1.50");
    EXPECT_EQ (text (paramIds::paramHighPassFilterCutoff, 16), "16.0");
    // A bool at 1 shows "On".
    EXPECT_EQ (text (paramIds::paramPower, 1), "On");
}
