/*
 * Builds the plug-in's 55 automatable parameters from one static table and supplies the value-text
 * functions that some rows point at. rows() returns a function-local static array, built on its
 * first call, in which row i holds everything about host index i: ID, name, kind, range, default,
 * label, choice items, text function and meta flag. createParameter reads one row and returns a
 * JUCE float, bool or choice parameter according to its kind; the caller owns the result. The text
 * functions are plain static functions so that a row can store them as a TextFunction pointer and
 * createParameter can attach them to a float parameter.
 */
#include "engine/processor/ParameterTable.h"

#include "engine/processor/ParamIds.h"

namespace
{
using Kind = ParameterTable::Kind;
using Row = ParameterTable::Row;

// One-letter aliases, used only in the kind column of the table below.
constexpr Kind F = Kind::floating;
constexpr Kind B = Kind::boolean;
constexpr Kind C = Kind::choice;

// Nineteen items separated by '|', so item indices run 0 to 18, which matches the end value 18 of
// the Tape Delay - Note row; the stored value is the item index.
const char* const noteItems = "1/64T|1/64|1/64D|1/32T|1/32|1/32D|1/16T|1/16|1/16D|1/8T|1/8|1/8D|1/4T|1/4|1/4D|1/2T|1/2|1/2D|1 Bar";
} // namespace

// The static is built once, on the first call, and later calls return the same array. Each Row
// binds a const reference to a paramIds string, which stays valid because those strings live at
// namespace scope for the whole program. The size 55 must equal paramIds::numParameters for row i
// to be host index i.
const std::array<ParameterTable::Row, 55>& ParameterTable::rows()
{
    using namespace paramIds;
    using T = ParameterTable;

    // clang-format off
    static const std::array<Row, 55> table {{
        // id                                name                                  kind start    end     interval skew  default  label  items                          text                        meta
        { paramPower,                      "Power",                              B,  0,       1,      1,      1,    1,       "",    nullptr,                       nullptr,                    false },
        { paramZirnaBypass,                "Zirna Bypass",                       B,  0,       1,      1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramAlienBypass,                "Alien Bypass",                       B,  0,       1,      1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramStarsBypass,                "Stars Bypass",                       B,  0,       1,      1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramMoonBypass,                 "Moon Bypass",                        B,  0,       1,      1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramInput,                      "Input",                              F,  -20,     20,     1,      1,    0,       "dB",  nullptr,                       nullptr,                    false },
        { paramOutput,                     "Output",                             F,  -20,     20,     1,      1,    0,       "dB",  nullptr,                       nullptr,                    false },
        { paramMix,                        "Mix",                                F,  0,       100,    1,      1,    100,     "%",   nullptr,                       nullptr,                    false },
        { paramMagnitude,                  "Magnitude",                          F,  0,       100,    1,      1,    100,     "%",   nullptr,                       nullptr,                    false },
        { paramFilterMode,                 "Filter Mode",                        C,  0,       1,      1,      1,    1,       "",    "Pre|Post",                    nullptr,                    false },
        { paramHighPassFilterCutoff,       "High Pass Filter Cutoff",            F,  16,      20000,  0.1f,   0.5f, 16,      "Hz",  nullptr,                       nullptr,                    false },
        { paramLowPassFilterCutoff,        "Low Pass Filter Cutoff",             F,  16,      20000,  0.1f,   0.5f, 20000,   "Hz",  nullptr,                       nullptr,                    false },
        { paramDelayHighPassFilterCutoff,  "Delay - High Pass Filter Cutoff",    F,  16,      1500,   0.1f,   0.5f, 16,      "Hz",  nullptr,                       nullptr,                    false },
        { paramDelayLowPassFilterCutoff,   "Delay - Low Pass Filter Cutoff",     F,  16,      20000,  0.1f,   0.5f, 20000,   "Hz",  nullptr,                       nullptr,                    false },
        { paramReverbHighPassFilterCutoff, "Reverb - High Pass Filter Cutoff",   F,  16,      1500,   0.1f,   0.5f, 16,      "Hz",  nullptr,                       nullptr,                    false },
        { paramReverbLowPassFilterCutoff,  "Reverb - Low Pass Filter Cutoff",    F,  16,      20000,  0.1f,   0.5f, 20000,   "Hz",  nullptr,                       nullptr,                    false },
        { paramWowFlutterModulationDepth,  "Wow/Flutter - Modulation Depth",     F,  0,       100,    1,      1,    0,       "%",   nullptr,                       &T::wowFlutterAmountText,   true  },
        { paramWowFlutterWowRate,          "Wow/Flutter - Wow Rate",             F,  0.05f,   5,      0.01f,  1,    1.5f,    "Hz",  nullptr,                       nullptr,                    false },
        { paramWowFlutterFlutterRate,      "Wow/Flutter - Flutter Rate",         F,  5,       12,     0.01f,  1,    7,       "Hz",  nullptr,                       nullptr,                    false },
        { paramWowFlutterModStereo,        "Wow/Flutter - Mod Stereo",           F,  0,       100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramWowFlutterBlend,            "Wow/Flutter - Blend",                F,  0,       100,    1,      1,    10,      "%",   nullptr,                       &T::wowFlutterBlendText,    false },
        { paramModFXModulationAmount,      "Mod FX - Modulation Amount",         F,  0,       100,    1,      1,    0,       "%",   nullptr,                       &T::modulationAmountText,   true  },
        { paramModFXMode,                  "Mod FX - Mode",                      C,  0,       2,      1,      1,    0,       "",    "Chorus|Phaser|Flanger",       nullptr,                    false },
        { paramModFXChorusFrequency,       "Mod FX - Chorus Frequency",          F,  0.05f,   5,      0.01f,  1,    1.5f,    "Hz",  nullptr,                       nullptr,                    false },
        { paramModFXChorusFeedback,        "Mod FX - Chorus Feedback",           F,  0,       100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramModFXChorusStereo,          "Mod FX - Chorus Stereo",             F,  0,       100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramModFXPhaserFrequency,       "Mod FX - Phaser Frequency",          F,  -20,     20,     0.01f,  1,    1.5f,    "Hz",  nullptr,                       nullptr,                    false },
        { paramModFXPhaserStereo,          "Mod FX - Phaser Stereo",             F,  0,       100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramModFXPhaserMix,             "Mod FX - Phaser Mix",                F,  0,       100,    1,      1,    100,     "%",   nullptr,                       nullptr,                    false },
        { paramModFXFlangerFeedback,       "Mod FX - Flanger Feedback",          F,  -100,    100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramModFXFlangerFrequency,      "Mod FX - Flanger Frequency",         F,  0.05f,   5,      0.01f,  1,    1.5f,    "Hz",  nullptr,                       nullptr,                    false },
        { paramModFXFlangerStereo,         "Mod FX - Flanger Stereo",            F,  0,       100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramDelayMode,                  "Delay Mode",                         C,  0,       1,      1,      1,    0,       "",    "Tape Delay|Granular Delay",   nullptr,                    false },
        { paramDelayMix,                   "Delay Mix",                          F,  0,       100,    1,      1,    0,       "%",   nullptr,                       &T::delayAmountText,        true  },
        { paramTapeDelayTime,              "Tape Delay - Time",                  F,  0,       2000,   1,      1,    300,     "ms",  nullptr,                       nullptr,                    false },
        { paramTapeDelayNote,              "Tape Delay - Note",                  C,  0,       18,     1,      1,    0,       "",    noteItems,                     nullptr,                    false },
        { paramTapeDelayDamping,           "Tape Delay - Damping",               F,  -100,    100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramTapeDelayFeedback,          "Tape Delay - Feedback",              F,  0,       100,    1,      1,    50,      "%",   nullptr,                       nullptr,                    false },
        { paramTapeDelayStereoOffset,      "Tape Delay - Stereo Offset",         F,  0,       30,     1,      1,    0,       "ms",  nullptr,                       nullptr,                    false },
        { paramTapeDelaySync,              "Tape Delay - Sync",                  B,  0,       1,      1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramGranularDelayReverse,       "Tape Delay - Reverse",               B,  0,       1,      1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramGranularDelayDetune,        "Granular Delay - Detune",            F,  0,       100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramGranularDelayFeedback,      "Granular Delay - Feedback",          F,  0,       100,    1,      1,    50,      "%",   nullptr,                       nullptr,                    false },
        { paramGranularDelayGrainSize,     "Granular Delay - Grain Size",        F,  50,      250,    1,      1,    150,     "ms",  nullptr,                       nullptr,                    false },
        { paramGranularDelayGrainCount,    "Granular Delay - Grain Count",       F,  1,       64,     1,      1,    30,      "",    nullptr,                       nullptr,                    false },
        { paramReverbMode,                 "Reverb Mode",                        C,  0,       1,      1,      1,    0,       "",    "Matrix Verb|Shimmer",         nullptr,                    false },
        { paramReverbMix,                  "Reverb Mix",                         F,  0,       100,    1,      1,    0,       "%",   nullptr,                       &T::reverbAmountText,       true  },
        { paramHallReverbModDepth,         "Hall Reverb - Mod Depth",            F,  0,       100,    1,      1,    50,      "%",   nullptr,                       nullptr,                    false },
        { paramHallReverbDamping,          "Hall Reverb - Damping",              F,  -100,    100,    1,      1,    0,       "%",   nullptr,                       nullptr,                    false },
        { paramHallReverbDecay,            "Hall Reverb - Decay",                F,  0,       5000,   1,      1,    2300,    "ms",  nullptr,                       nullptr,                    false },
        { paramHallReverbSize,             "Hall Reverb - Size",                 F,  0,       100,    1,      1,    60,      "%",   nullptr,                       nullptr,                    false },
        { paramShimmerBrightness,          "Shimmer - Brightness",               F,  0,       100,    1,      1,    50,      "%",   nullptr,                       nullptr,                    false },
        { paramShimmerPitch,               "Shimmer - Pitch",                    F,  -12,     12,     1,      1,    0,       "",    nullptr,                       nullptr,                    false },
        { paramShimmerDecay,               "Shimmer - Decay",                    F,  0,       5000,   1,      1,    2300,    "ms",  nullptr,                       nullptr,                    false },
        { paramShimmerSize,                "Shimmer - Size",                     F,  0,       100,    1,      1,    60,      "%",   nullptr,                       nullptr,                    false },
    }};
    // clang-format on

    return table;
}

// Each call allocates a new parameter object. For a given row, only the fields that its kind reads
// are used.
std::unique_ptr<juce::RangedAudioParameter> ParameterTable::createParameter (const Row& row)
{
    // Every parameter carries the version hint 1, whatever its row.
    const juce::ParameterID id { row.id, 1 };

    switch (row.kind)
    {
        // A switch reads only its name, its default and its meta flag: any nonzero default means
        // on, so Power starts on and the bypasses start off. Range, label, items and text are
        // ignored.
        case Kind::boolean:
            return std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue != 0.0f,
                                                               juce::AudioParameterBoolAttributes().withMeta (row.meta));

        // The item count sets the range, so start, end, interval and skew are ignored here. The
        // default is cast to int and taken as an item index. For example, Filter Mode's default 1
        // selects "Post", and Mod FX Mode's three items give indices 0 to 2.
        case Kind::choice:
            return std::make_unique<juce::AudioParameterChoice> (id, row.name,
                                                                 juce::StringArray::fromTokens (row.items, "|", ""),
                                                                 (int) row.defaultValue,
                                                                 juce::AudioParameterChoiceAttributes()
                                                                     .withLabel (row.label)
                                                                     .withMeta (row.meta));

        // Any kind other than boolean or choice also ends up here as a float.
        case Kind::floating:
        default:
        {
            // Each with... call returns a new attributes object, so it is chained here and
            // reassigned below.
            auto attributes = juce::AudioParameterFloatAttributes().withLabel (row.label).withMeta (row.meta);

            // A row without a text function keeps JUCE's default value text.
            if (row.text != nullptr)
                attributes = attributes.withStringFromValueFunction (row.text);

            // With skew 0.5, half of the normalised travel maps to a quarter of the span. For the
            // 16 to 20000 Hz cutoffs, normalised 0.5 gives 16 + 19984 × 0.25 = 5012 Hz, snapped to
            // the 0.1 Hz interval. That gives low frequencies more of the control's travel.
            return std::make_unique<juce::AudioParameterFloat> (id, row.name,
                                                                juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew),
                                                                row.defaultValue, attributes);
        }
    }
}

// The maximum-length argument is ignored, so the text is never shortened for a narrow display; the
// same holds for the next three functions.
juce::String ParameterTable::wowFlutterAmountText (float value, int)
{
    return "Wow/Flutter Amount: " + juce::String (value) + "%";
}

// Attached to the Mod FX - Modulation Amount row.
juce::String ParameterTable::modulationAmountText (float value, int)
{
    return "Modulation Amount: " + juce::String (value) + "%";
}

// Attached to the Delay Mix row.
juce::String ParameterTable::delayAmountText (float value, int)
{
    return "Delay Amount: " + juce::String (value) + "%";
}

// Attached to the Reverb Mix row.
juce::String ParameterTable::reverbAmountText (float value, int)
{
    return "Reverb Amount: " + juce::String (value) + "%";
}

juce::String ParameterTable::wowFlutterBlendText (float value, int)
{
    // The blend moves the depth from the wow stage (0) to the flutter stage (100).
    const float flutter = value;
    // The wow share is the complement of the flutter share within the 0 to 100 range: at 10, wow
    // is 90 and flutter is 10.
    const float wow = 100.0f - flutter;
    // Builds "<wow>% Wow - <flutter>% Flutter" with no length limit.
    return juce::String (wow) + "%" + " " + "Wow" + " - " + juce::String (flutter) + "%" + " " + "Flutter";
}
