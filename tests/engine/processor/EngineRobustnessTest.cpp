// Runs the whole product processor across every supported sample rate, a wide
// spread of block lengths, every mode and sub-mode at the ends of its ranges,
// both channel layouts and a re-prepare from a high rate to a low one; then
// soaks it with ten minutes of random automation and preset loads. Every output
// sample must stay finite and bounded, and the soak's audio calls never allocate.
//
// The bound: the input is kept in [-1, 1]; the input and output gains add at
// most +40 dB (x100), and the effects themselves stay within a few times their
// input (feedback paths saturate or decay), so a working engine stays well below
// 1000 even with everything at its maximum (about 100 with both gains at +20 dB,
// under 70 with every mode at its maximum as well). A runaway feedback loop or a
// blown filter passes it within a fraction of a second.
#include <gtest/gtest.h>

#include "support/TestScale.h"

#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using Set = juce::AudioChannelSet;

constexpr float outputBound = 1000.0f;

/** A play head that reports a fixed tempo. */
struct TempoPlayHead : juce::AudioPlayHead
{
    double bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};

/** One parameter value in the parameter's own units. */
struct Setting
{
    juce::String id;
    float value;
};

using Settings = std::vector<Setting>;

/** A named set of extreme values, the host tempo to run it at and how long
    to run it (long enough for its feedback loops to build up). */
struct Extreme
{
    const char* name;
    Settings settings;
    double bpm = 120.0;
    double seconds = 2.0;
};

void applySettings (VantrelZirnaAudioProcessor& p, const Settings& settings)
{
    for (const auto& s : settings)
    {
        auto* parameter = p.parameters.getParameter (s.id);
        ASSERT_NE (parameter, nullptr) << s.id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (s.value));
    }
}

std::unique_ptr<VantrelZirnaAudioProcessor> makeProcessor (Set in, Set out)
{
    auto p = std::make_unique<VantrelZirnaAudioProcessor>(); // too large for the stack
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    EXPECT_TRUE (p->setBusesLayout (layout));
    return p;
}

/** Sine plus noise, never outside [-1, 1]. */
struct TestSignal
{
    juce::Random random { 0x5eed };
    double phase = 0.0;

    void fill (juce::AudioBuffer<float>& buffer, double sampleRate)
    {
        const double step = juce::MathConstants<double>::twoPi * 440.0 / sampleRate;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto tone = 0.5f * (float) std::sin (phase);
            phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, tone + 0.5f * (random.nextFloat() * 2.0f - 1.0f));
        }
    }
};

/** Runs the processor for at least the given number of samples in blocks of
    blockSize (at least two blocks) and checks every output sample. A block
    size of 0 runs a few empty blocks. */
void run (VantrelZirnaAudioProcessor& p, double sampleRate, int blockSize, int totalSamples, const std::string& what)
{
    totalSamples = TestScale::scaled (totalSamples, 4);

    const int numChannels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, juce::jmax (1, blockSize));
    buffer.setSize (numChannels, blockSize, false, false, true);
    juce::MidiBuffer midi;
    TestSignal signal;

    const int numBlocks = blockSize == 0 ? 4 : juce::jmax (2, (totalSamples + blockSize - 1) / blockSize);

    for (int block = 0; block < numBlocks; ++block)
    {
        signal.fill (buffer, sampleRate);
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < p.getTotalNumOutputChannels(); ++ch)
        {
            const auto* data = buffer.getReadPointer (ch);

            for (int i = 0; i < blockSize; ++i)
            {
                if (! std::isfinite (data[i]) || std::abs (data[i]) >= outputBound)
                {
                    ADD_FAILURE() << what << ": channel " << ch << " block " << block << " sample " << i << " is " << data[i];
                    return;
                }
            }
        }
    }
}

/** Runs numSamples of signal (sample index -> value, the same on both channels) through
    the processor in blocks of blockSize; returns the largest absolute output sample, or
    infinity as soon as one is not finite. */
template <typename Signal>
float peakOf (VantrelZirnaAudioProcessor& p, int numSamples, int blockSize, Signal&& signal)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - start);
        buffer.setSize (2, n, false, false, true);

        for (int i = 0; i < n; ++i)
        {
            const auto x = signal (start + i);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }

        p.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const auto y = std::abs (buffer.getSample (ch, i));

                if (! std::isfinite (y))
                    return std::numeric_limits<float>::infinity();

                peak = juce::jmax (peak, y);
            }
    }

    return peak;
}

/** Every mode on at its amount's maximum with its feedback at the top: the busiest chain. */
Settings everyModeAtMaximum (int modFxMode, int delayMode, int reverbMode)
{
    using namespace paramIds;
    return {
        { paramWowFlutterModulationDepth, 100 }, { paramModFXModulationAmount, 100 },
        { paramDelayMix, 100 }, { paramReverbMix, 100 },
        { paramZirnaBypass, 1 }, { paramAlienBypass, 1 }, { paramStarsBypass, 1 }, { paramMoonBypass, 1 },
        { paramModFXMode, (float) modFxMode }, { paramDelayMode, (float) delayMode }, { paramReverbMode, (float) reverbMode },
        { paramModFXChorusFeedback, 100 }, { paramModFXFlangerFeedback, 100 },
        { paramTapeDelayFeedback, 100 }, { paramGranularDelayFeedback, 100 }, { paramGranularDelayGrainCount, 64 },
        { paramHallReverbDecay, 5000 }, { paramHallReverbSize, 100 },
        { paramShimmerDecay, 5000 }, { paramShimmerSize, 100 }, { paramShimmerPitch, 12 },
    };
}

Settings combined (Settings a, const Settings& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** One mode switched on at its full amount (wet only for the delay and the reverb),
    each of the others left at its default. */
struct ModesOn
{
    Settings wow { { paramIds::paramWowFlutterModulationDepth, 100 }, { paramIds::paramZirnaBypass, 1 } };
    Settings mod { { paramIds::paramModFXModulationAmount, 100 }, { paramIds::paramAlienBypass, 1 } };
    Settings delay { { paramIds::paramDelayMix, 100 }, { paramIds::paramStarsBypass, 1 } };
    Settings reverb { { paramIds::paramReverbMix, 100 }, { paramIds::paramMoonBypass, 1 } };
};

/** The sub-mode combinations the rate and block sweep cycles through. */
Settings subModeCombination (int index)
{
    switch (index % 3)
    {
        case 0:  return everyModeAtMaximum (0, 0, 0); // chorus, tape delay, matrix reverb
        case 1:  return everyModeAtMaximum (1, 1, 1); // phaser, granular delay, shimmer
        default: return everyModeAtMaximum (2, 0, 1); // flanger, tape delay, shimmer
    }
}

const double allRates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
const int allBlockSizes[] = { 0, 1, 7, 64, 511, 4096, 16384, 16385, 44101, 65536 };

std::string describe (double rate, int block)
{
    return juce::String (rate, 0).toStdString() + " Hz, blocks of " + std::to_string (block);
}
} // namespace

TEST (EngineSweep, EveryRateWithShortMiddleAndLongBlocks)
{
    int combination = 0;

    for (double rate : allRates)
    {
        for (int block : { 1, 511, 16385 })
        {
            auto p = makeProcessor (Set::stereo(), Set::stereo());
            p->prepareToPlay (rate, block);
            applySettings (*p, subModeCombination (combination++));
            run (*p, rate, block, (int) (rate / 4), describe (rate, block));
        }
    }
}

TEST (EngineSweep, EveryBlockSizeAtTheLowestAndHighestRate)
{
    int combination = 0;

    for (double rate : { 8000.0, 22050.0, 192000.0 })
    {
        for (int block : allBlockSizes)
        {
            auto p = makeProcessor (Set::stereo(), Set::stereo());
            p->prepareToPlay (rate, block);
            applySettings (*p, subModeCombination (combination++));
            run (*p, rate, block, (int) (rate / 4), describe (rate, block));
        }
    }
}

TEST (EngineSweep, BlocksLongerThanAnnouncedAndEmptyBlocksBetweenFullOnes)
{
    auto p = makeProcessor (Set::stereo(), Set::stereo());
    p->prepareToPlay (48000.0, 64);
    applySettings (*p, everyModeAtMaximum (2, 1, 1));

    for (int block : { 0, 65536, 0, 7, 44101, 0, 1 })
        run (*p, 48000.0, block, 0, "announced 64, given " + std::to_string (block));
}

TEST (EngineSweep, EveryModeAtItsExtremeSettings)
{
    using namespace paramIds;

    const auto [wow, mod, delay, reverb] = ModesOn();

    const std::vector<Extreme> extremes {
        { "wow/flutter fastest, all wow, full stereo",
          combined (wow, { { paramWowFlutterWowRate, 5 }, { paramWowFlutterFlutterRate, 12 }, { paramWowFlutterModStereo, 100 }, { paramWowFlutterBlend, 0 } }) },
        { "wow/flutter slowest, all flutter",
          combined (wow, { { paramWowFlutterWowRate, 0.05f }, { paramWowFlutterFlutterRate, 5 }, { paramWowFlutterModStereo, 0 }, { paramWowFlutterBlend, 100 } }) },
        { "chorus fastest, feedback max",
          combined (mod, { { paramModFXMode, 0 }, { paramModFXChorusFrequency, 5 }, { paramModFXChorusFeedback, 100 }, { paramModFXChorusStereo, 100 } }) },
        { "chorus slowest, feedback min",
          combined (mod, { { paramModFXMode, 0 }, { paramModFXChorusFrequency, 0.05f }, { paramModFXChorusFeedback, 0 }, { paramModFXChorusStereo, 0 } }) },
        { "phaser at -20 Hz",
          combined (mod, { { paramModFXMode, 1 }, { paramModFXPhaserFrequency, -20 }, { paramModFXPhaserStereo, 100 }, { paramModFXPhaserMix, 100 } }) },
        { "phaser at 20 Hz",
          combined (mod, { { paramModFXMode, 1 }, { paramModFXPhaserFrequency, 20 }, { paramModFXPhaserStereo, 0 }, { paramModFXPhaserMix, 0 } }) },
        { "flanger feedback -100",
          combined (mod, { { paramModFXMode, 2 }, { paramModFXFlangerFeedback, -100 }, { paramModFXFlangerFrequency, 5 }, { paramModFXFlangerStereo, 100 } }) },
        { "flanger feedback 100",
          combined (mod, { { paramModFXMode, 2 }, { paramModFXFlangerFeedback, 100 }, { paramModFXFlangerFrequency, 0.05f }, { paramModFXFlangerStereo, 0 } }) },
        { "tape time 0, feedback max, damping -100, widest offset",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelayTime, 0 }, { paramTapeDelayFeedback, 100 }, { paramTapeDelayDamping, -100 }, { paramTapeDelayStereoOffset, 30 } }) },
        { "tape time 2000, feedback max, damping 100",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelayTime, 2000 }, { paramTapeDelayFeedback, 100 }, { paramTapeDelayDamping, 100 }, { paramTapeDelayStereoOffset, 0 } }),
          120.0, 10.0 },
        { "tape time 2000, feedback min",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelayTime, 2000 }, { paramTapeDelayFeedback, 0 } }) },
        { "tape synced to the shortest note at a fast tempo",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelaySync, 1 }, { paramTapeDelayNote, 0 }, { paramTapeDelayFeedback, 100 }, { paramTapeDelayStereoOffset, 30 } }),
          300.0 },
        { "tape synced to the longest note at a slow tempo",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelaySync, 1 }, { paramTapeDelayNote, 18 }, { paramTapeDelayFeedback, 100 } }),
          30.0, 10.0 },
        { "tape synced to the longest note at an absurdly slow tempo",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelaySync, 1 }, { paramTapeDelayNote, 18 }, { paramTapeDelayFeedback, 100 } }),
          1.0e-3 },
        { "tape synced to the shortest note at an absurdly fast tempo",
          combined (delay, { { paramDelayMode, 0 }, { paramTapeDelaySync, 1 }, { paramTapeDelayNote, 0 }, { paramTapeDelayFeedback, 100 } }),
          1.0e6 },
        { "delay filters at their ends",
          combined (delay, { { paramDelayMode, 0 }, { paramDelayHighPassFilterCutoff, 1500 }, { paramDelayLowPassFilterCutoff, 16 }, { paramTapeDelayFeedback, 100 } }) },
        // At full feedback the granular recording keeps every second of input, so
        // its level grows for as long as a steady input lasts; six seconds stay
        // far inside the bound.
        { "granular 64 smallest grains, feedback and detune max, reverse",
          combined (delay, { { paramDelayMode, 1 }, { paramGranularDelayGrainCount, 64 }, { paramGranularDelayGrainSize, 50 }, { paramGranularDelayFeedback, 100 }, { paramGranularDelayDetune, 100 }, { paramGranularDelayReverse, 1 } }),
          120.0, 6.0 },
        { "granular 64 largest grains, feedback max",
          combined (delay, { { paramDelayMode, 1 }, { paramGranularDelayGrainCount, 64 }, { paramGranularDelayGrainSize, 250 }, { paramGranularDelayFeedback, 100 } }) },
        { "granular 1 grain, feedback min",
          combined (delay, { { paramDelayMode, 1 }, { paramGranularDelayGrainCount, 1 }, { paramGranularDelayGrainSize, 250 }, { paramGranularDelayFeedback, 0 }, { paramGranularDelayDetune, 0 } }) },
        { "matrix reverb longest and largest, damping -100",
          combined (reverb, { { paramReverbMode, 0 }, { paramHallReverbDecay, 5000 }, { paramHallReverbSize, 100 }, { paramHallReverbDamping, -100 }, { paramHallReverbModDepth, 100 } }),
          120.0, 6.0 },
        { "matrix reverb shortest and smallest, damping 100",
          combined (reverb, { { paramReverbMode, 0 }, { paramHallReverbDecay, 0 }, { paramHallReverbSize, 0 }, { paramHallReverbDamping, 100 }, { paramHallReverbModDepth, 0 } }) },
        { "reverb filters at their ends",
          combined (reverb, { { paramReverbMode, 0 }, { paramReverbHighPassFilterCutoff, 1500 }, { paramReverbLowPassFilterCutoff, 16 }, { paramHallReverbDecay, 5000 } }) },
        { "shimmer up an octave, longest, largest, brightest",
          combined (reverb, { { paramReverbMode, 1 }, { paramShimmerPitch, 12 }, { paramShimmerDecay, 5000 }, { paramShimmerSize, 100 }, { paramShimmerBrightness, 100 } }),
          120.0, 6.0 },
        { "shimmer down an octave, longest, darkest",
          combined (reverb, { { paramReverbMode, 1 }, { paramShimmerPitch, -12 }, { paramShimmerDecay, 5000 }, { paramShimmerSize, 100 }, { paramShimmerBrightness, 0 } }) },
        { "shimmer shortest and smallest",
          combined (reverb, { { paramReverbMode, 1 }, { paramShimmerDecay, 0 }, { paramShimmerSize, 0 } }) },
        { "main filters crossed, before the modes",
          { { paramFilterMode, 0 }, { paramHighPassFilterCutoff, 20000 }, { paramLowPassFilterCutoff, 16 } } },
        { "main filters at their other ends, after the modes",
          { { paramFilterMode, 1 }, { paramHighPassFilterCutoff, 16 }, { paramLowPassFilterCutoff, 20000 } } },
        { "input and output -20 dB", { { paramInput, -20 }, { paramOutput, -20 } } },
        { "input and output +20 dB", { { paramInput, 20 }, { paramOutput, 20 } } },
        { "everything at its maximum, +20 dB in and out",
          combined (everyModeAtMaximum (2, 0, 1), { { paramInput, 20 }, { paramOutput, 20 }, { paramTapeDelayTime, 0 }, { paramTapeDelayDamping, -100 } }),
          120.0, 6.0 },
        { "everything at its maximum with granular and matrix reverb, +20 dB in and out",
          combined (everyModeAtMaximum (0, 1, 0), { { paramInput, 20 }, { paramOutput, 20 }, { paramHallReverbDamping, -100 } }),
          120.0, 6.0 },
    };

    // Stereo runs every case at a middle rate for its full time, and for a
    // second at 22,050 Hz, at the lowest rate hosts use and at the highest (where
    // lengths and coefficients change); the mono layouts run only the busiest
    // cases at the middle rate.
    const struct { Set in, out; double rate; double maxSeconds; } runs[] = {
        { Set::stereo(), Set::stereo(), 48000.0, 10.0 }, { Set::stereo(), Set::stereo(), 22050.0, 1.0 },
        { Set::stereo(), Set::stereo(), 8000.0, 1.0 },
        { Set::stereo(), Set::stereo(), 192000.0, 1.0 }, { Set::mono(), Set::mono(), 48000.0, 10.0 },
        { Set::mono(), Set::stereo(), 48000.0, 10.0 },
    };
    constexpr int block = 512;

    for (const auto& r : runs)
    {
        for (const auto& extreme : extremes)
        {
            if (r.in != Set::stereo() && ! juce::String (extreme.name).startsWith ("everything"))
                continue;

            auto p = makeProcessor (r.in, r.out);
            TempoPlayHead head;
            head.bpm = extreme.bpm;
            p->setPlayHead (&head);
            p->prepareToPlay (r.rate, block);
            applySettings (*p, extreme.settings);

            const auto what = std::string (extreme.name) + " (" + r.in.getDescription().toStdString() + " to "
                              + r.out.getDescription().toStdString() + ", " + describe (r.rate, block) + ")";
            run (*p, r.rate, block, (int) (r.rate * juce::jmin (extreme.seconds, r.maxSeconds)), what);
            p->setPlayHead (nullptr);
        }
    }
}

TEST (EngineSweep, EverySubModeAtLowRatesStaysBoundedAndRecovers)
{
    // Hosts run at 8, 11.025 and 16 kHz too, where fixed frequencies of 15 and 20 kHz lie
    // above the Nyquist frequency: each sub-mode alone takes noise and then a full-scale
    // square without blowing up, and still plays a clean sine afterwards.
    using namespace paramIds;
    const auto [wow, mod, delay, reverb] = ModesOn();

    const struct { const char* name; Settings settings; } subModes[] = {
        { "wow/flutter", wow },
        { "chorus", combined (mod, { { paramModFXMode, 0 } }) },
        { "phaser", combined (mod, { { paramModFXMode, 1 } }) },
        { "flanger", combined (mod, { { paramModFXMode, 2 } }) },
        { "tape delay", combined (delay, { { paramDelayMode, 0 } }) },
        { "granular delay", combined (delay, { { paramDelayMode, 1 } }) },
        { "matrix reverb", combined (reverb, { { paramReverbMode, 0 } }) },
        { "shimmer", combined (reverb, { { paramReverbMode, 1 } }) },
    };

    const float plus24dB = juce::Decibels::decibelsToGain (24.0f);
    constexpr int block = 480;

    for (double rate : { 8000.0, 11025.0, 16000.0 })
    {
        const int half = (int) rate / 2;
        const int squareHalfPeriod = (int) rate / 220; // 110 Hz

        for (const auto& m : subModes)
        {
            auto p = makeProcessor (Set::stereo(), Set::stereo());
            p->prepareToPlay (rate, block);
            applySettings (*p, m.settings);
            const auto what = std::string (m.name) + " at " + juce::String (rate, 0).toStdString() + " Hz";

            juce::Random random (7);
            const auto loud = peakOf (*p, 2 * half, block, [&] (int i)
            {
                if (i < half)
                    return random.nextFloat() * 2.0f - 1.0f;

                return (i / squareHalfPeriod) % 2 == 0 ? 1.0f : -1.0f;
            });
            EXPECT_LT (loud, plus24dB) << what << ": noise and square";

            const auto sine = peakOf (*p, half, block, [&] (int i)
            {
                return 0.5f * std::sin ((float) (juce::MathConstants<double>::twoPi * 440.0 * i / rate));
            });
            EXPECT_TRUE (std::isfinite (sine)) << what << ": sine";
            EXPECT_GT (sine, 0.01f) << what << ": sine";
        }
    }
}

TEST (EngineSweep, PreparingAgainFromAHighRateToALowOne)
{
    auto p = makeProcessor (Set::stereo(), Set::stereo());
    applySettings (*p, everyModeAtMaximum (2, 0, 0));

    const struct { double rate; int block; } steps[] = {
        { 192000.0, 65536 }, { 22050.0, 64 }, { 176400.0, 4096 }, { 44100.0, 7 }, { 96000.0, 511 }, { 22050.0, 16385 },
    };

    for (const auto& step : steps)
    {
        p->prepareToPlay (step.rate, step.block);
        run (*p, step.rate, step.block, (int) (step.rate / 4), "after preparing for " + describe (step.rate, step.block));
    }

    // Again with the other sub-modes, switched while running at the high rate.
    p->prepareToPlay (192000.0, 4096);
    run (*p, 192000.0, 4096, 48000, "before switching sub-modes");
    applySettings (*p, everyModeAtMaximum (1, 1, 1));
    run (*p, 192000.0, 4096, 48000, "after switching sub-modes");
    p->prepareToPlay (22050.0, 1);
    run (*p, 22050.0, 1, 5000, "granular and shimmer after preparing for 22050 Hz");
}

TEST (EngineSoak, TenMinutesOfRandomAutomationSoak)
{
    // The factory presets, installed where the preset model looks for them.
    const auto presetsFolder = juce::File (juce::String (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Vantrel/Vantrel Zirna/Presets");
    const auto factoryFolder = presetsFolder.getChildFile ("Factory");
    ASSERT_TRUE (juce::File (ZIRNA_PRESETS_SOURCE_DIR).getChildFile ("Factory").copyDirectoryTo (factoryFolder));
    auto presets = factoryFolder.findChildFiles (juce::File::findFiles, true, "*.vantrel");
    presets.sort();
    ASSERT_GE (presets.size(), 8);

    auto p = makeProcessor (Set::stereo(), Set::stereo());
    constexpr double rate = 48000.0;
    constexpr int block = 64;
    p->prepareToPlay (rate, block);

    juce::Random random (20261214);
    TestSignal signal;
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const auto& parameters = p->getParameters();
    ASSERT_EQ (parameters.size(), paramIds::numParameters);

    constexpr int numBlocks = (int) (10 * 60 * rate) / block;
    std::size_t allocations = 0;
    int presetLoads = 0;

    for (int b = 0; b < numBlocks; ++b)
    {
        // The host's thread between two blocks: every parameter moves, now and
        // then a preset is loaded.
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (random.nextFloat());

        if (random.nextInt (1000) == 0)
        {
            ASSERT_TRUE (p->presetManager->loadPreset (presets[random.nextInt (presets.size())], true));
            ++presetLoads;
        }

        // Noise with a tone and plain silence, switching every few seconds.
        if ((b / 2048) % 4 == 3)
            buffer.clear();
        else
            signal.fill (buffer, rate);

        {
            AllocationCounter::Scope scope;
            p->processBlock (buffer, midi);
            allocations += scope.count();
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const auto x = buffer.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (x) && std::abs (x) < outputBound) << "block " << b << " channel " << ch << " sample " << i << " is " << x;
            }
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (presetLoads, 100);
    presetsFolder.deleteRecursively();
}
