// Identifiers that several parts of the plug-in must spell the same way:
// the 55 parameter IDs (in host order), one settings key and the product
// identifier. The framework's own keys (the non-parameter state, the live
// action names) come from framework/StateKeys.h, in the same namespace.
// Each constant holds its own name as text.
#pragma once

#include "framework/StateKeys.h"

#include <juce_core/juce_core.h>

#include <array>

namespace paramIds
{
// Product keys and names
inline const juce::String enable_animation { "enable_animation" };
// Unlike the IDs below, this key and enable_animation are not part of allParameters, so they take
// no host index and are not counted in numParameters.
inline const juce::String vantrel_zirna { "vantrel_zirna" };

// Parameter IDs, in host order
inline const juce::String paramPower { "paramPower" };
// The four bypass IDs are switches; ParameterTable gives them the default 0, while paramPower
// above defaults to 1.
inline const juce::String paramZirnaBypass { "paramZirnaBypass" };
inline const juce::String paramAlienBypass { "paramAlienBypass" };
inline const juce::String paramStarsBypass { "paramStarsBypass" };
inline const juce::String paramMoonBypass { "paramMoonBypass" };
// Input and Output are gains in dB from -20 to 20 in ParameterTable.
inline const juce::String paramInput { "paramInput" };
inline const juce::String paramOutput { "paramOutput" };
// Mix and Magnitude both run 0 to 100 % with default 100; ZirnaProcessor::setMagnitude scales the
// wow/flutter depth, the Mod FX amount and the delay and reverb mixes by the magnitude.
inline const juce::String paramMix { "paramMix" };
inline const juce::String paramMagnitude { "paramMagnitude" };
// A choice of "Pre|Post": ZirnaProcessor runs its filter stage before the four modes at index 0
// and after them at index 1, the default.
inline const juce::String paramFilterMode { "paramFilterMode" };
inline const juce::String paramHighPassFilterCutoff { "paramHighPassFilterCutoff" };
inline const juce::String paramLowPassFilterCutoff { "paramLowPassFilterCutoff" };
inline const juce::String paramDelayHighPassFilterCutoff { "paramDelayHighPassFilterCutoff" };
inline const juce::String paramDelayLowPassFilterCutoff { "paramDelayLowPassFilterCutoff" };
inline const juce::String paramReverbHighPassFilterCutoff { "paramReverbHighPassFilterCutoff" };
inline const juce::String paramReverbLowPassFilterCutoff { "paramReverbLowPassFilterCutoff" };
// One of the four IDs whose ParameterTable row has the meta flag set and its own value text; the
// others are the Mod FX amount, the delay mix and the reverb mix.
inline const juce::String paramWowFlutterModulationDepth { "paramWowFlutterModulationDepth" };
inline const juce::String paramWowFlutterWowRate { "paramWowFlutterWowRate" };
inline const juce::String paramWowFlutterFlutterRate { "paramWowFlutterFlutterRate" };
inline const juce::String paramWowFlutterModStereo { "paramWowFlutterModStereo" };
// The blend runs 0 to 100: 0 puts the whole depth on wow and 100 puts it all on flutter.
inline const juce::String paramWowFlutterBlend { "paramWowFlutterBlend" };
inline const juce::String paramModFXModulationAmount { "paramModFXModulationAmount" };
// A choice whose item index picks Chorus (0), Phaser (1) or Flanger (2); the chorus, phaser and
// flanger IDs that follow each belong to one of these modes.
inline const juce::String paramModFXMode { "paramModFXMode" };
inline const juce::String paramModFXChorusFrequency { "paramModFXChorusFrequency" };
inline const juce::String paramModFXChorusFeedback { "paramModFXChorusFeedback" };
inline const juce::String paramModFXChorusStereo { "paramModFXChorusStereo" };
inline const juce::String paramModFXPhaserFrequency { "paramModFXPhaserFrequency" };
inline const juce::String paramModFXPhaserStereo { "paramModFXPhaserStereo" };
inline const juce::String paramModFXPhaserMix { "paramModFXPhaserMix" };
inline const juce::String paramModFXFlangerFeedback { "paramModFXFlangerFeedback" };
inline const juce::String paramModFXFlangerFrequency { "paramModFXFlangerFrequency" };
inline const juce::String paramModFXFlangerStereo { "paramModFXFlangerStereo" };
// A choice between "Tape Delay" (0) and "Granular Delay" (1).
inline const juce::String paramDelayMode { "paramDelayMode" };
inline const juce::String paramDelayMix { "paramDelayMix" };
inline const juce::String paramTapeDelayTime { "paramTapeDelayTime" };
// A choice over 19 note lengths, indices 0 to 18, from 1/64T up to 1 Bar.
inline const juce::String paramTapeDelayNote { "paramTapeDelayNote" };
inline const juce::String paramTapeDelayDamping { "paramTapeDelayDamping" };
inline const juce::String paramTapeDelayFeedback { "paramTapeDelayFeedback" };
inline const juce::String paramTapeDelayStereoOffset { "paramTapeDelayStereoOffset" };
inline const juce::String paramTapeDelaySync { "paramTapeDelaySync" };
inline const juce::String paramGranularDelayReverse { "paramGranularDelayReverse" };
inline const juce::String paramGranularDelayDetune { "paramGranularDelayDetune" };
inline const juce::String paramGranularDelayFeedback { "paramGranularDelayFeedback" };
inline const juce::String paramGranularDelayGrainSize { "paramGranularDelayGrainSize" };
inline const juce::String paramGranularDelayGrainCount { "paramGranularDelayGrainCount" };
// A choice between "Matrix Verb" (0) and "Shimmer" (1).
inline const juce::String paramReverbMode { "paramReverbMode" };
inline const juce::String paramReverbMix { "paramReverbMix" };
inline const juce::String paramHallReverbModDepth { "paramHallReverbModDepth" };
inline const juce::String paramHallReverbDamping { "paramHallReverbDamping" };
inline const juce::String paramHallReverbDecay { "paramHallReverbDecay" };
inline const juce::String paramHallReverbSize { "paramHallReverbSize" };
inline const juce::String paramShimmerBrightness { "paramShimmerBrightness" };
inline const juce::String paramShimmerPitch { "paramShimmerPitch" };
inline const juce::String paramShimmerDecay { "paramShimmerDecay" };
// The declarations above and the entries of allParameters below must stay in the same order,
// because a host index is a position in that list. Inserting an ID in the middle shifts every
// later index, and with it any host automation bound to those indices. A new ID also has to raise
// numParameters; with fewer entries than numParameters the trailing pointers are null, and with
// more the array does not compile.
inline const juce::String paramShimmerSize { "paramShimmerSize" };

/** Number of automatable parameters. */
constexpr int numParameters = 55;

/** Every parameter ID, in host order (index 0 is the first parameter). */
inline const std::array<const juce::String*, numParameters> allParameters {
    &paramPower,
    &paramZirnaBypass,
    &paramAlienBypass,
    &paramStarsBypass,
    &paramMoonBypass,
    &paramInput,
    &paramOutput,
    &paramMix,
    &paramMagnitude,
    &paramFilterMode,
    &paramHighPassFilterCutoff,
    &paramLowPassFilterCutoff,
    &paramDelayHighPassFilterCutoff,
    &paramDelayLowPassFilterCutoff,
    &paramReverbHighPassFilterCutoff,
    &paramReverbLowPassFilterCutoff,
    &paramWowFlutterModulationDepth,
    &paramWowFlutterWowRate,
    &paramWowFlutterFlutterRate,
    &paramWowFlutterModStereo,
    &paramWowFlutterBlend,
    &paramModFXModulationAmount,
    &paramModFXMode,
    &paramModFXChorusFrequency,
    &paramModFXChorusFeedback,
    &paramModFXChorusStereo,
    &paramModFXPhaserFrequency,
    &paramModFXPhaserStereo,
    &paramModFXPhaserMix,
    &paramModFXFlangerFeedback,
    &paramModFXFlangerFrequency,
    &paramModFXFlangerStereo,
    &paramDelayMode,
    &paramDelayMix,
    &paramTapeDelayTime,
    &paramTapeDelayNote,
    &paramTapeDelayDamping,
    &paramTapeDelayFeedback,
    &paramTapeDelayStereoOffset,
    &paramTapeDelaySync,
    &paramGranularDelayReverse,
    &paramGranularDelayDetune,
    &paramGranularDelayFeedback,
    &paramGranularDelayGrainSize,
    &paramGranularDelayGrainCount,
    &paramReverbMode,
    &paramReverbMix,
    &paramHallReverbModDepth,
    &paramHallReverbDamping,
    &paramHallReverbDecay,
    &paramHallReverbSize,
    &paramShimmerBrightness,
    &paramShimmerPitch,
    &paramShimmerDecay,
    &paramShimmerSize
};
} // namespace paramIds
