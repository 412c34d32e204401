// zirna_capture: the engine's raw output for a fixed set of scenarios, so that an
// optimisation can be checked to change no bit of it, and single effects run in a
// loop for profiling.
//
//   zirna_capture list
//   zirna_capture capture OUTDIR [NAME_SUBSTRING ...]
//   zirna_capture run CASE [SECONDS]
//
// `capture` writes OUTDIR/<scenario>.f32 for every scenario (or those whose name
// contains one of the given strings): the raw 32-bit float output, block after
// block, channel 0 of the block then channel 1. The scenarios cover every mode and
// sub-mode alone and in chains, rates from 22,050 to 192,000 Hz, blocks of 1 to
// 50,000 samples, automation in the middle of a run, sub-mode and engine switches,
// fades, the power switch, the filter position and mono layouts.
// scripts/capture-compare.sh compares two such folders byte for byte.
//
// `run` processes SECONDS (default 20) of noise in 64-sample blocks at 48 kHz with
// the settings of one of the peer-comparison cases (wowflutter chorus phaser
// flanger tape granular64 matrix shimmer chain off) and prints the CPU time per
// second of audio: a clean target for a profiler.
//
// The factory presets of the user's data folder are kept out: the tool points the
// data and settings folders at a place that does not exist before it starts.
#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;
using Processor = VantrelZirnaAudioProcessor;

struct Setting
{
    const juce::String* id;
    float value;
};

using Settings = std::vector<Setting>;

// Converts the plain value to the normalised range with the parameter's own convertTo0to1 and sets
// it as a host change would. An id that the parameter tree does not know gives a null pointer and
// is skipped without any message.
void setParameter (Processor& p, const juce::String& id, float value)
{
    if (auto* parameter = p.parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Applies the entries in list order, so a later entry for the same id wins. That is what lets
// `allOff + e.settings` work: allOff sets paramDelayMix to 0, then tape sets it to 60, and 60 is
// what the processor keeps.
void apply (Processor& p, const Settings& settings)
{
    for (const auto& s : settings)
        setParameter (p, *s.id, s.value);
}

// Takes the left list by value and appends the right one, so order is kept and entries on the
// right override duplicates on the left when applied.
Settings operator+ (Settings a, const Settings& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

//==============================================================================
// Settings of each effect, amounts before switches (an amount above 0 switches its mode on).
namespace P = paramIds;

// The common base of every capture scenario. It zeroes the amount of each of the four modes and
// turns the power on, so a scenario only runs the modes whose settings follow it.
const Settings allOff { { &P::paramWowFlutterModulationDepth, 0 }, { &P::paramModFXModulationAmount, 0 },
                        { &P::paramDelayMix, 0 }, { &P::paramReverbMix, 0 }, { &P::paramPower, 1 } };

const Settings wow { { &P::paramWowFlutterModulationDepth, 60 }, { &P::paramWowFlutterWowRate, 1.1f },
                     { &P::paramWowFlutterFlutterRate, 9 }, { &P::paramWowFlutterModStereo, 70 },
                     { &P::paramWowFlutterBlend, 30 } };

// One list carries the values of all three sub-modes, and only `mode` differs, so the chorus,
// phaser and flanger scenarios below differ in paramModFXMode alone (0, 1 or 2).
Settings modFx (float mode)
{
    return { { &P::paramModFXModulationAmount, 70 }, { &P::paramModFXMode, mode },
             { &P::paramModFXChorusFrequency, 1.3f }, { &P::paramModFXChorusFeedback, 40 },
             { &P::paramModFXChorusStereo, 60 }, { &P::paramModFXPhaserFrequency, -2.5f },
             { &P::paramModFXPhaserStereo, 50 }, { &P::paramModFXPhaserMix, 60 },
             { &P::paramModFXFlangerFeedback, 70 }, { &P::paramModFXFlangerFrequency, 0.7f },
             { &P::paramModFXFlangerStereo, 50 } };
}

const Settings tape { { &P::paramDelayMix, 60 }, { &P::paramDelayMode, 0 }, { &P::paramTapeDelayTime, 180 },
                      { &P::paramTapeDelayFeedback, 60 }, { &P::paramTapeDelayDamping, 30 },
                      { &P::paramTapeDelayStereoOffset, 10 } };
// The same ids as `tape` with shorter time, higher feedback, negative damping and a larger stereo
// offset.
const Settings tapePingPong { { &P::paramDelayMix, 60 }, { &P::paramDelayMode, 0 }, { &P::paramTapeDelayTime, 90 },
                              { &P::paramTapeDelayFeedback, 80 }, { &P::paramTapeDelayDamping, -40 },
                              { &P::paramTapeDelayStereoOffset, 30 } };
// Feedback at 100 with damping and stereo offset at 0.
const Settings tapePlain { { &P::paramDelayMix, 60 }, { &P::paramDelayMode, 0 }, { &P::paramTapeDelayTime, 120 },
                           { &P::paramTapeDelayFeedback, 100 }, { &P::paramTapeDelayDamping, 0 },
                           { &P::paramTapeDelayStereoOffset, 0 } };

// The arguments map to the parameters in the order shown; mode 1 selects the granular engine,
// where `tape` uses mode 0.
Settings granular (float grains, float detune, float feedback, float reverse, float size)
{
    return { { &P::paramDelayMix, 60 }, { &P::paramDelayMode, 1 }, { &P::paramGranularDelayGrainCount, grains },
             { &P::paramGranularDelayDetune, detune }, { &P::paramGranularDelayFeedback, feedback },
             { &P::paramGranularDelayReverse, reverse }, { &P::paramGranularDelayGrainSize, size } };
}

// Appended to some delay and reverb cases so that their cutoffs are captured away from the
// defaults.
const Settings delayFilters { { &P::paramDelayHighPassFilterCutoff, 180 }, { &P::paramDelayLowPassFilterCutoff, 7000 } };

Settings matrix (float decay, float size, float depth, float damping)
{
    return { { &P::paramReverbMix, 60 }, { &P::paramReverbMode, 0 }, { &P::paramHallReverbDecay, decay },
             { &P::paramHallReverbSize, size }, { &P::paramHallReverbModDepth, depth }, { &P::paramHallReverbDamping, damping } };
}

Settings shimmer (float pitch, float decay, float size, float brightness)
{
    return { { &P::paramReverbMix, 60 }, { &P::paramReverbMode, 1 }, { &P::paramShimmerPitch, pitch },
             { &P::paramShimmerDecay, decay }, { &P::paramShimmerSize, size }, { &P::paramShimmerBrightness, brightness } };
}

const Settings reverbFilters { { &P::paramReverbHighPassFilterCutoff, 120 }, { &P::paramReverbLowPassFilterCutoff, 9000 } };
// paramFilterMode starts at 0 here, and the prefilter scenarios move it to 1 at 1.0 s.
const Settings preFilters { { &P::paramFilterMode, 0 }, { &P::paramHighPassFilterCutoff, 60 }, { &P::paramLowPassFilterCutoff, 12000 } };

//==============================================================================
using Event = std::function<void (Processor&, int block, int sampleIndex)>;

// With the defaults a scenario runs 1.5 s at 48 kHz in 64-sample stereo blocks, which is 72,000
// samples per channel.
struct Scenario
{
    std::string name;
    double rate = 48000.0;
    // Picked in turn by block index modulo the list length. For { 333, 1, 7, 4096 } the pattern
    // repeats every 4,437 samples.
    std::vector<int> blocks { 64 };    // block lengths, used in turn
    double seconds = 1.5;
    Settings settings;
    // Receives the block index and the number of samples already processed before that block.
    Event event;                        // called before each block (may be empty)
    Set input = Set::stereo(), output = Set::stereo();
};

/** Calls `action` once when the run first reaches `seconds`. */
Event at (double seconds, double rate, std::function<void (Processor&)> action)
{
    // Truncated to a whole sample: 0.6 s at 22,050 Hz gives 13,230. The check runs only at block
    // starts, so the action fires before the first block that starts at or after `when`. With
    // 4,096-sample blocks that can be thousands of samples late.
    const int when = (int) (seconds * rate);
    // `mutable` lets the lambda clear its own copy of `action`, so it fires once per stored Event.
    // Because std::function invokes its target as non-const, this still works when called through
    // the const Scenario in capture.
    return [when, action] (Processor& p, int, int sample) mutable
    {
        if (sample >= when && action != nullptr)
        {
            action (p);
            action = nullptr;
        }
    };
}

// Runs `a` before `b` on every call, skipping either one if it is empty.
Event both (Event a, Event b)
{
    return [a, b] (Processor& p, int block, int sample)
    {
        if (a) a (p, block, sample);
        if (b) b (p, block, sample);
    };
}

Event setAt (double seconds, double rate, Settings s)
{
    // Captures the settings by value, so the list stays alive inside the Event after the caller's
    // copy is gone.
    return at (seconds, rate, [s] (Processor& p) { apply (p, s); });
}

/** The automation every scenario gets half-way: a few of the mode's own values move. */
Event automation (double rate, Settings s)
{
    return setAt (0.6, rate, std::move (s));
}

// Builds the whole list fresh on each call. That is 17 effects at 5 layouts each (85), then 3
// prefilter, 12 mono, 12 chain, 3 switch and 2 random-automation scenarios, 117 in all. Names must
// stay unique, since each one becomes a file name.
std::vector<Scenario> scenarios()
{
    std::vector<Scenario> list;

    // `settings` is applied at the start and `later` at 0.6 s through automation().
    struct Effect
    {
        std::string name;
        Settings settings, later;
    };

    // The loops below pick entries by index ([1] chorus, [7] granular64, [13] shimmer-up, and [0],
    // [2], [4], [11]). Inserting or reordering entries here changes which effects those loops use
    // and which names they produce.
    const std::vector<Effect> effects {
        { "wowflutter", wow, { { &P::paramWowFlutterModulationDepth, 100 }, { &P::paramWowFlutterBlend, 80 },
                               { &P::paramWowFlutterWowRate, 3.5f }, { &P::paramWowFlutterModStereo, 0 } } },
        { "chorus", modFx (0), { { &P::paramModFXModulationAmount, 100 }, { &P::paramModFXChorusFeedback, 85 },
                                 { &P::paramModFXChorusFrequency, 4 }, { &P::paramModFXChorusStereo, 100 } } },
        { "phaser", modFx (1), { { &P::paramModFXModulationAmount, 100 }, { &P::paramModFXPhaserFrequency, 7 },
                                 { &P::paramModFXPhaserStereo, 100 }, { &P::paramModFXPhaserMix, 100 } } },
        { "flanger", modFx (2), { { &P::paramModFXModulationAmount, 40 }, { &P::paramModFXFlangerFeedback, -90 },
                                  { &P::paramModFXFlangerFrequency, 3 }, { &P::paramModFXFlangerStereo, 100 } } },
        { "tape", tape + delayFilters, { { &P::paramTapeDelayTime, 60 }, { &P::paramTapeDelayDamping, -60 },
                                         { &P::paramTapeDelayStereoOffset, 25 } } },
        { "tape-pingpong", tapePingPong, { { &P::paramTapeDelayFeedback, 30 }, { &P::paramTapeDelayDamping, 0 } } },
        { "tape-plain", tapePlain, { { &P::paramTapeDelayTime, 20 }, { &P::paramTapeDelayFeedback, 50 } } },
        { "granular64", granular (64, 50, 50, 0, 150), { { &P::paramGranularDelayGrainSize, 60 }, { &P::paramGranularDelayDetune, 100 } } },
        { "granular30-reverse", granular (30, 100, 100, 1, 220) + delayFilters,
          { { &P::paramGranularDelayGrainCount, 13 }, { &P::paramGranularDelayReverse, 0 } } },
        { "granular7-nodetune", granular (7, 0, 20, 0, 50), { { &P::paramGranularDelayGrainCount, 1 }, { &P::paramGranularDelayGrainSize, 250 } } },
        { "granular0", granular (0, 30, 70, 0, 100), { { &P::paramGranularDelayGrainCount, 40 } } },
        { "matrix", matrix (2300, 60, 50, 0), { { &P::paramHallReverbSize, 20 }, { &P::paramHallReverbDamping, 60 } } },
        { "matrix-dark", matrix (5000, 100, 100, -70) + reverbFilters, { { &P::paramHallReverbDecay, 0 }, { &P::paramHallReverbModDepth, 0 } } },
        { "shimmer-up", shimmer (12, 2300, 60, 50), { { &P::paramShimmerSize, 100 }, { &P::paramShimmerBrightness, 90 } } },
        { "shimmer-down", shimmer (-12, 5000, 100, 100) + reverbFilters, { { &P::paramShimmerPitch, 7 }, { &P::paramShimmerSize, 0 } } },
        { "shimmer-still", shimmer (0, 1000, 30, 0), { { &P::paramShimmerDecay, 0 }, { &P::paramShimmerPitch, -5 } } },
        { "bypass", {}, { { &P::paramMix, 40 }, { &P::paramInput, -6 }, { &P::paramOutput, 4 } } },
    };

    // Every effect alone at 48 kHz in 64-sample blocks, then at the other rates with
    // other block lengths, odd ones and ones longer than the engines' slices among them.
    struct RateBlocks
    {
        double rate;
        std::vector<int> blocks;
        const char* tag;
    };

    // At 192 kHz, 1.5 s is 288,000 samples, so the 50,000-sample block occurs several times. At
    // 22,050 Hz the total is 33,075 samples.
    const RateBlocks layouts[] = {
        { 48000.0, { 64 }, "48k-64" },
        { 22050.0, { 333, 1, 7, 4096 }, "22k-mixed" },
        { 44100.0, { 512, 13 }, "44k-mixed" },
        { 96000.0, { 20000, 5 }, "96k-long" },
        { 192000.0, { 64, 50000, 17 }, "192k-long" },
    };

    for (const auto& e : effects)
        for (const auto& l : layouts)
        {
            Scenario s;
            // Produces names such as "chorus-22k-mixed" or "bypass-192k-long".
            s.name = e.name + "-" + l.tag;
            s.rate = l.rate;
            s.blocks = l.blocks;
            s.settings = allOff + e.settings;
            s.event = automation (l.rate, e.later);
            list.push_back (s);
        }

    // Cutoff filters before the modes, and moved between positions during a run.
    for (const auto& e : { effects[1], effects[7], effects[13] })
    {
        Scenario s;
        s.name = e.name + "-prefilters";
        s.settings = allOff + e.settings + preFilters;
        // Combines the effect's own 0.6 s automation with the filter-position move at 1.0 s.
        s.event = both (automation (s.rate, e.later), setAt (1.0, s.rate, { { &P::paramFilterMode, 1 } }));
        list.push_back (s);
    }

    // Mono in and out, and mono in with stereo out.
    for (const auto& e : { effects[0], effects[2], effects[4], effects[7], effects[11], effects[13] })
        for (int layout = 0; layout < 2; ++layout)
        {
            Scenario s;
            s.name = e.name + (layout == 0 ? "-mono" : "-mono-in");
            s.input = Set::mono();
            s.output = layout == 0 ? Set::mono() : Set::stereo();
            s.blocks = { 128, 3 };
            s.settings = allOff + e.settings;
            s.event = automation (s.rate, e.later);
            list.push_back (s);
        }

    // Whole chains: every combination of the sub-modes.
    for (int m = 0; m < 3; ++m)
        for (int d = 0; d < 2; ++d)
            for (int r = 0; r < 2; ++r)
            {
                Scenario s;
                s.name = std::string ("chain-") + std::to_string (m) + std::to_string (d) + std::to_string (r);
                s.blocks = { 256, 31 };
                s.settings = allOff + wow + modFx ((float) m) + (d == 0 ? tape : granular (64, 50, 50, 0, 150))
                             + (r == 0 ? matrix (2300, 60, 50, 0) : shimmer (12, 2300, 60, 50));
                // Every chain gets the same half-way change of paramMagnitude and paramMix, not
                // the effects' own `later` lists.
                s.event = automation (s.rate, { { &P::paramMagnitude, 45 }, { &P::paramMix, 70 } });
                list.push_back (s);
            }

    // Switches of every kind in one run: sub-modes (also during a running crossfade),
    // engines, fades out and in, the power switch, magnitude and filter position.
    for (const double rate : { 48000.0, 192000.0, 22050.0 })
    {
        Scenario s;
        s.name = "switches-" + std::to_string ((int) rate);
        s.rate = rate;
        s.blocks = { 64, 100, 1000 };
        s.seconds = 4.0;
        s.settings = allOff + wow + modFx (0) + tape + matrix (2300, 60, 50, 0);
        // The steps fire once each, in order, at the first block that reaches them.
        auto next = std::make_shared<size_t> (0);
        s.event = [rate, next] (Processor& p, int, int sample)
        {
            // The list is static, so one copy serves all three rates. It must stay sorted by time,
            // because the loop stops at the first step not yet reached.
            struct Step { double t; Settings s; };
            static const std::vector<Step> steps {
                { 0.20, { { &P::paramModFXMode, 1 } } },
                { 0.35, { { &P::paramModFXMode, 2 } } },
                { 0.45, { { &P::paramModFXMode, 0 } } },
                { 0.50, { { &P::paramDelayMode, 1 } } },
                { 0.70, { { &P::paramReverbMode, 1 } } },
                { 0.90, { { &P::paramDelayMix, 0 } } },
                { 1.10, { { &P::paramDelayMix, 50 }, { &P::paramDelayMode, 0 } } },
                { 1.30, { { &P::paramReverbMix, 0 }, { &P::paramModFXModulationAmount, 0 } } },
                { 1.32, { { &P::paramReverbMix, 80 }, { &P::paramModFXModulationAmount, 50 } } },
                { 1.50, { { &P::paramPower, 0 } } },
                { 1.60, { { &P::paramPower, 1 } } },
                { 1.61, { { &P::paramPower, 0 } } },
                { 1.90, { { &P::paramPower, 1 }, { &P::paramReverbMode, 0 } } },
                { 2.10, { { &P::paramMagnitude, 30 }, { &P::paramFilterMode, 0 } } },
                { 2.30, { { &P::paramWowFlutterModulationDepth, 0 }, { &P::paramDelayMode, 1 } } },
                { 2.50, { { &P::paramZirnaBypass, 1 }, { &P::paramWowFlutterModulationDepth, 90 }, { &P::paramMagnitude, 100 } } },
                { 2.70, { { &P::paramReverbMode, 1 }, { &P::paramModFXMode, 1 } } },
                { 2.71, { { &P::paramReverbMode, 0 }, { &P::paramModFXMode, 2 } } },
                { 3.00, { { &P::paramStarsBypass, 0 }, { &P::paramMoonBypass, 0 } } },
                { 3.40, { { &P::paramStarsBypass, 1 }, { &P::paramMoonBypass, 1 }, { &P::paramFilterMode, 1 } } },
            };

            // Applies every step that has been reached, in order, before the block. At 22,050 Hz
            // the 1.60 s and 1.61 s steps are 35,280 and 35,500 samples, 220 apart, so a
            // 1000-sample block can start past both and run power on and off back to back.
            while (*next < steps.size() && sample >= (int) (steps[*next].t * rate))
                apply (p, steps[(*next)++].s);
        };
        list.push_back (s);
    }

    // Random automation of all 55 parameters every block (a fixed sequence).
    for (const double rate : { 44100.0, 96000.0 })
    {
        Scenario s;
        s.name = "automation-" + std::to_string ((int) rate);
        s.rate = rate;
        s.blocks = { 64, 257 };
        s.seconds = 3.0;
        // The processor starts with all four modes on, using the granular delay and the shimmer
        // reverb.
        s.settings = allOff + wow + modFx (0) + granular (64, 50, 50, 0, 150) + shimmer (12, 2300, 60, 50);
        // A fixed seed makes the sequence of values identical on every capture, which a
        // byte-for-byte comparison needs.
        auto random = std::make_shared<juce::Random> (0x5eed);
        s.event = [random] (Processor& p, int block, int)
        {
            // Only blocks 0, 3, 6 and so on get new values.
            if (block % 3 != 0)
                return;

            // Each parameter except paramPower gets a raw normalised value from nextFloat in [0,
            // 1), so power stays at the 1 that allOff set.
            for (auto* id : paramIds::allParameters)
                if (*id != P::paramPower)
                    if (auto* parameter = p.parameters.getParameter (*id))
                        parameter->setValueNotifyingHost (random->nextFloat());
        };
        list.push_back (s);
    }

    return list;
}

//==============================================================================
/** Deterministic test input: noise and tones in bursts, with silent stretches so
    that tails decay as well. */
struct Signal
{
    juce::Random random { 0x1234 };
    double phase = 0.0;
    long long t = 0;

    // Runs a 0.8 s cycle: noise at 0.3 for 0 to 0.3 s, a 330 Hz tone at 0.4 for 0.3 to 0.45 s,
    // then silence to 0.8 s. `t` and `phase` carry over between calls, so at a given rate and
    // channel count the input does not depend on the block lengths.
    void fill (juce::AudioBuffer<float>& buffer, double rate)
    {
        const double step = juce::MathConstants<double>::twoPi * 330.0 / rate;

        for (int i = 0; i < buffer.getNumSamples(); ++i, ++t)
        {
            const double seconds = (double) t / rate;
            const double cycle = std::fmod (seconds, 0.8);
            float noiseLevel = cycle < 0.3 ? 0.3f : 0.0f;
            float toneLevel = cycle >= 0.3 && cycle < 0.45 ? 0.4f : 0.0f;
            const auto tone = (float) std::sin (phase);
            // Wrapping the phase keeps it small, so the sine loses no precision over long runs.
            phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi);

            // The tone is the same on every channel, but each channel draws its own noise sample.
            // The random sequence therefore depends on the buffer's channel count.
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, toneLevel * tone + noiseLevel * (random.nextFloat() * 2.0f - 1.0f));
        }
    }
};

// The order is bus layout, then prepareToPlay with the largest block as the maximum size, then the
// scenario's start settings.
std::unique_ptr<Processor> makeProcessor (const Scenario& s, int largestBlock)
{
    auto p = std::make_unique<Processor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (s.input);
    layout.outputBuses.add (s.output);
    p->setBusesLayout (layout);
    p->prepareToPlay (s.rate, largestBlock);
    apply (*p, s.settings);
    return p;
}

// Writes, for each block, n floats of output channel 0 and then n of channel 1. A default stereo
// scenario gives 72,000 × 2 × 4 = 576,000 bytes.
bool capture (const Scenario& s, const juce::File& folder)
{
    int largest = 0;
    for (auto b : s.blocks)
        largest = juce::jmax (largest, b);

    auto p = makeProcessor (s, largest);
    // Covers whichever side is wider, so a mono-in, stereo-out scenario works on a two-channel
    // buffer.
    const int channels = juce::jmax (s.input.size(), s.output.size());
    const long long total = (long long) (s.seconds * s.rate);

    std::ofstream out (folder.getChildFile (s.name + ".f32").getFullPathName().toStdString(), std::ios::binary);
    if (! out)
        return false;

    juce::AudioBuffer<float> buffer (channels, largest);
    juce::MidiBuffer midi;
    Signal signal;
    long long done = 0;

    for (int block = 0; done < total; ++block)
    {
        // The last block is cut to what remains. In 22k-mixed, seven cycles of 4,437 samples plus
        // 333, 1 and 7 reach 31,400, so the final 4,096 block becomes 33,075 − 31,400 = 1,675.
        const int n = (int) std::min<long long> (s.blocks[(size_t) block % s.blocks.size()], total - done);

        // The event runs before the input is filled, so a setting it changes applies to this whole
        // block.
        if (s.event)
            s.event (*p, block, (int) done);

        // The buffer was allocated at the largest block, and avoidReallocating keeps that storage
        // while only the sample count changes.
        buffer.setSize (channels, n, false, false, true);
        signal.fill (buffer, s.rate);
        p->processBlock (buffer, midi);

        // Only output channels are written, so a mono-out scenario writes channel 0 alone even
        // though the buffer has more.
        for (int ch = 0; ch < s.output.size(); ++ch)
            out.write (reinterpret_cast<const char*> (buffer.getReadPointer (ch)), (std::streamsize) n * (std::streamsize) sizeof (float));

        done += n;
    }

    // The stream's state after the last write, so a failed write anywhere makes the capture report
    // false.
    return (bool) out;
}

//==============================================================================
// The peer-comparison cases: the plug-in's settings as the comparison sets them.
Settings peerCase (const std::string& name, bool& known)
{
    known = true;
    const Settings common { { &P::paramInput, 0 }, { &P::paramOutput, 0 }, { &P::paramMix, 100 }, { &P::paramMagnitude, 100 },
                            { &P::paramHighPassFilterCutoff, 16 }, { &P::paramLowPassFilterCutoff, 20000 } };
    const Settings wf { { &P::paramWowFlutterModulationDepth, 50 }, { &P::paramWowFlutterWowRate, 1.5f },
                        { &P::paramWowFlutterFlutterRate, 7 }, { &P::paramWowFlutterModStereo, 50 }, { &P::paramWowFlutterBlend, 50 } };
    const Settings modx { { &P::paramModFXModulationAmount, 50 }, { &P::paramModFXChorusFrequency, 1.5f },
                          { &P::paramModFXChorusFeedback, 0 }, { &P::paramModFXChorusStereo, 50 },
                          { &P::paramModFXPhaserFrequency, 1.5f }, { &P::paramModFXPhaserStereo, 50 },
                          { &P::paramModFXPhaserMix, 50 }, { &P::paramModFXFlangerFeedback, 50 },
                          { &P::paramModFXFlangerFrequency, 1.5f }, { &P::paramModFXFlangerStereo, 50 } };
    const Settings tp { { &P::paramDelayMix, 50 }, { &P::paramDelayMode, 0 }, { &P::paramTapeDelayTime, 300 },
                        { &P::paramTapeDelayFeedback, 50 }, { &P::paramTapeDelayDamping, 0 },
                        { &P::paramTapeDelayStereoOffset, 10 }, { &P::paramTapeDelaySync, 0 } };
    const Settings gr { { &P::paramDelayMix, 50 }, { &P::paramDelayMode, 1 }, { &P::paramGranularDelayGrainCount, 64 },
                        { &P::paramGranularDelayGrainSize, 150 }, { &P::paramGranularDelayFeedback, 50 },
                        { &P::paramGranularDelayDetune, 50 } };
    const Settings mx { { &P::paramReverbMix, 50 }, { &P::paramReverbMode, 0 }, { &P::paramHallReverbDecay, 2300 },
                        { &P::paramHallReverbSize, 60 }, { &P::paramHallReverbModDepth, 50 }, { &P::paramHallReverbDamping, 0 } };
    const Settings sh { { &P::paramReverbMix, 50 }, { &P::paramReverbMode, 1 }, { &P::paramShimmerPitch, 12 },
                        { &P::paramShimmerDecay, 2300 }, { &P::paramShimmerSize, 60 }, { &P::paramShimmerBrightness, 50 } };
    // Turns the power on and sets the four bypass parameters to the given values, for example
    // wowflutter passes 1 only for paramZirnaBypass.
    auto switches = [] (float z, float a, float s, float m) -> Settings
    {
        return { { &P::paramPower, 1 }, { &P::paramZirnaBypass, z }, { &P::paramAlienBypass, a },
                 { &P::paramStarsBypass, s }, { &P::paramMoonBypass, m } };
    };

    if (name == "off")        return common + switches (0, 0, 0, 0);
    if (name == "wowflutter") return common + wf + switches (1, 0, 0, 0);
    if (name == "chorus")     return common + modx + Settings { { &P::paramModFXMode, 0 } } + switches (0, 1, 0, 0);
    if (name == "phaser")     return common + modx + Settings { { &P::paramModFXMode, 1 } } + switches (0, 1, 0, 0);
    if (name == "flanger")    return common + modx + Settings { { &P::paramModFXMode, 2 } } + switches (0, 1, 0, 0);
    if (name == "tape")       return common + tp + switches (0, 0, 1, 0);
    if (name == "granular64") return common + gr + switches (0, 0, 1, 0);
    if (name == "matrix")     return common + mx + switches (0, 0, 0, 1);
    if (name == "shimmer")    return common + sh + switches (0, 0, 0, 1);
    // All four sections at once, with chorus, the granular delay and the shimmer reverb, and every
    // bypass value set to 1.
    if (name == "chain")      return common + wf + modx + Settings { { &P::paramModFXMode, 0 } } + gr + sh + switches (1, 1, 1, 1);

    known = false;
    return {};
}

// Uses the POSIX per-thread CPU clock, so time spent by other threads and time spent waiting are
// not counted.
double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}

// The Scenario defaults give 48 kHz and a stereo layout; only its settings come from the case.
int run (const std::string& name, double seconds)
{
    bool known = false;
    Scenario s;
    s.settings = peerCase (name, known);

    if (! known)
    {
        std::cerr << "zirna_capture: unknown case " << name << std::endl;
        return 1;
    }

    constexpr int block = 64;
    auto p = makeProcessor (s, block);

    // Noise prepared in advance, so that the loop holds nothing but the processing.
    const int blocks = (int) (seconds * s.rate / block);
    // 750 blocks of 64 samples are 48,000 samples, one second of noise that the loops reuse in
    // turn.
    const int distinct = 750;
    juce::AudioBuffer<float> noise (2, block * distinct), buffer (2, block);
    juce::Random random (24301);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));

    juce::MidiBuffer midi;

    // Two seconds, 1,500 blocks, processed before the clock starts and not counted in the result.
    for (int i = 0; i < (int) (2.0 * s.rate / block); ++i)
    {
        buffer.copyFrom (0, 0, noise, 0, (i % distinct) * block, block);
        buffer.copyFrom (1, 0, noise, 1, (i % distinct) * block, block);
        p->processBlock (buffer, midi);
    }

    const double start = threadCpuSeconds();

    for (int i = 0; i < blocks; ++i)
    {
        buffer.copyFrom (0, 0, noise, 0, (i % distinct) * block, block);
        buffer.copyFrom (1, 0, noise, 1, (i % distinct) * block, block);
        p->processBlock (buffer, midi);
    }

    const double cpu = threadCpuSeconds() - start;
    const double audio = (double) blocks * block / s.rate;
    // With 0.5 s of CPU for 20 s of audio this prints 2.5 % and 25 ms per second of audio.
    std::printf ("%s: %.4f %% of one core (%.3f ms per second of audio)\n", name.c_str(), 100.0 * cpu / audio, 1000.0 * cpu / audio);
    return 0;
}
} // namespace

// Exits with 0 on success, 1 when a capture file cannot be written or a case is unknown, and 2
// with the usage text otherwise.
int main (int argc, char** argv)
{
    // Keep the user's factory presets and settings out of every run.
    setenv ("XDG_DATA_HOME", "/nonexistent/zirna-capture", 1);
    // Both variables are set before JUCE is initialised and before any processor exists, so the
    // redirect is in place for every run.
    setenv ("XDG_CONFIG_HOME", "/nonexistent/zirna-capture", 1);

    juce::ScopedJuceInitialiser_GUI juce;
    // No arguments give an empty command, which falls through to the usage message.
    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "list")
    {
        for (const auto& s : scenarios())
            std::cout << s.name << "\n";
        return 0;
    }

    if (command == "capture" && argc >= 3)
    {
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        // The result of createDirectory is not checked; a folder that cannot be made shows up as
        // the first capture failing.
        folder.createDirectory();
        int written = 0;

        for (const auto& s : scenarios())
        {
            // With no name strings every scenario is wanted; otherwise a scenario is kept if its
            // name contains any one of them.
            bool wanted = argc == 3;

            for (int i = 3; i < argc; ++i)
                wanted = wanted || s.name.find (argv[i]) != std::string::npos;

            if (! wanted)
                continue;

            // Stops at the first file that fails and returns 1; files written before it are left
            // in place.
            if (! capture (s, folder))
            {
                std::cerr << "zirna_capture: cannot write " << s.name << std::endl;
                return 1;
            }

            ++written;
        }

        std::cout << written << " scenarios written to " << folder.getFullPathName() << std::endl;
        return 0;
    }

    if (command == "run" && argc >= 3)
        return run (argv[2], argc >= 4 ? std::atof (argv[3]) : 20.0);

    std::cerr << "usage: zirna_capture list | capture OUTDIR [NAME ...] | run CASE [SECONDS]" << std::endl;
    return 2;
}
