// What a mode sounds like when it comes back: after its own fade-out, after the
// power switch and after a flood of parameter changes, a mode must start from
// silence (or, where nothing it depends on changed, carry on undisturbed).
#include <gtest/gtest.h>

#include "tests/engine/modes/ModeTestSupport.h"
#include "engine/modes/AlienModeProcessor.h"
#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "engine/modes/ZirnaModeProcessor.h"

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
using namespace paramIds;

constexpr double rate = 44100.0;
constexpr int blockSize = 256;

/** The product processor fed a continuous 0.25 sine (or silence), block by block. */
struct Player
{
    std::unique_ptr<VantrelZirnaAudioProcessor> processor = std::make_unique<VantrelZirnaAudioProcessor>();
    double frequency = 437.0;
    float level = 0.25f;
    long long position = 0;
    std::vector<float> left; // everything put out on channel 0

    Player() { processor->prepareToPlay (rate, blockSize); }

    /** Sets a parameter in its own units, as a host or the editor would. */
    void set (const juce::String& id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    /** Plays the given number of seconds; with silent, the input is silence. */
    void play (double seconds, bool silent = false)
    {
        const auto total = (long long) std::lround (seconds * rate);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (long long done = 0; done < total; done += blockSize)
        {
            const int n = (int) std::min<long long> (blockSize, total - done);
            buffer.setSize (2, n, false, false, true);

            for (int i = 0; i < n; ++i)
            {
                const auto x = silent ? 0.0f
                                      : level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency
                                                                  * (double) (position + i) / rate);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }

            processor->processBlock (buffer, midi);
            position += n;
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        }
    }

    /** Largest second difference |y[n] - 2 y[n-1] + y[n-2]| of the output from `from` on, over `count` samples. */
    double sharpness (size_t from, size_t count) const
    {
        double worst = 0.0;

        for (size_t n = std::max<size_t> (from, 2); n < std::min (from + count, left.size()); ++n)
            worst = std::max (worst, std::abs ((double) left[n] - 2.0 * (double) left[n - 1] + (double) left[n - 2]));

        return worst;
    }

    /** Largest step |y[n] - y[n-1]| of the output from `from` on, over `count` samples. */
    double steepness (size_t from, size_t count) const
    {
        double worst = 0.0;

        for (size_t n = std::max<size_t> (from, 1); n < std::min (from + count, left.size()); ++n)
            worst = std::max (worst, std::abs ((double) left[n] - (double) left[n - 1]));

        return worst;
    }

    double peak (size_t from, size_t count) const
    {
        double worst = 0.0;

        for (size_t n = from; n < std::min (from + count, left.size()); ++n)
            worst = std::max (worst, std::abs ((double) left[n]));

        return worst;
    }
};

size_t samples (double seconds) { return (size_t) std::lround (seconds * rate); }

double decibels (double level) { return 20.0 * std::log10 (std::max (level, 1.0e-30)); }
} // namespace

//==============================================================================
TEST (ModeRestart, ModesAreSilentWhenSwitchedBackOn)
{
    // Each mode ran on noise, was switched off and faded out; switched on again and
    // fed silence it must put out exact silence, as a new instance does.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<juce::ZEKProcessorBase>()> make;
    };

    const Case cases[] = {
        { "wow/flutter", []
          {
              auto m = std::make_unique<ZirnaModeProcessor>();
              m->depth = 1.0f;
              m->updateDepths();
              return std::unique_ptr<juce::ZEKProcessorBase> (std::move (m));
          } },
    };

    auto modulation = [] (int subMode, float feedback)
    {
        auto m = std::make_unique<AlienModeProcessor>();
        m->setMode (subMode);
        m->setModulationAmount (100.0f);
        m->chorusFeedback.fill (feedback);
        m->flangerFeedback.fill (feedback);
        return std::unique_ptr<juce::ZEKProcessorBase> (std::move (m));
    };

    std::vector<Case> all (std::begin (cases), std::end (cases));
    all.push_back ({ "chorus", [&] { return modulation (AlienModeProcessor::chorusMode, 0.85f); } });
    all.push_back ({ "phaser", [&] { return modulation (AlienModeProcessor::phaserMode, 0.0f); } });
    all.push_back ({ "flanger", [&] { return modulation (AlienModeProcessor::flangerMode, 0.9f); } });

    for (const auto& c : all)
    {
        auto mode = c.make();
        mode->prepare (modetest::spec (blockSize));

        auto signal = modetest::noise (samples (0.5), 3);
        modetest::run (*mode, signal, blockSize);

        mode->setEnabled (false);
        auto fadeOut = modetest::noise (samples (0.05), 4);
        modetest::run (*mode, fadeOut, blockSize);
        ASSERT_FALSE (mode->isFading()) << c.name;

        mode->setEnabled (true);
        modetest::Stereo silence (samples (0.1));
        modetest::run (*mode, silence, blockSize);

        double worst = 0.0;
        for (size_t i = 0; i < silence.size(); ++i)
            worst = std::max ({ worst, (double) std::abs (silence.left[i]), (double) std::abs (silence.right[i]) });

        EXPECT_EQ (worst, 0.0) << c.name << ": the re-enabled mode replays what it held";
    }
}

TEST (ModeRestart, ReEnabledModeStartsLikeANewOne)
{
    // Amount 60 -> 0 -> 60, a second apart, on a 0.25 sine at 437 Hz. The first 30 ms
    // after the amount returns must be no sharper than the same moment in an instance
    // whose mode comes on there for the first time.
    const double sineSharpness = 0.25 * std::pow (2.0 * std::sin (juce::MathConstants<double>::pi * 437.0 / rate), 2.0);
    const double sineStep = 0.25 * 2.0 * std::sin (juce::MathConstants<double>::pi * 437.0 / rate);

    for (const auto* amountId : { &paramWowFlutterModulationDepth, &paramModFXModulationAmount })
    {
        Player returning;
        returning.set (*amountId, 60.0f);
        returning.play (1.0);
        returning.set (*amountId, 0.0f);
        returning.play (1.0);
        const auto reEnable = returning.left.size();
        returning.set (*amountId, 60.0f);
        returning.play (0.1);

        Player first;
        first.play (2.0);
        first.set (*amountId, 60.0f);
        first.play (0.1);

        const auto window = samples (0.03);
        const auto again = returning.sharpness (reEnable, window);
        const auto fresh = first.sharpness (reEnable, window);

        std::cout << "[ figures  ] " << *amountId << " re-enable: sharpness " << again << " (" << again / sineSharpness
                  << " x the sine's), a new instance " << fresh << " (" << fresh / sineSharpness << " x); largest step "
                  << returning.steepness (reEnable, window) << " (" << returning.steepness (reEnable, window) / sineStep
                  << " x the sine's), a new instance " << first.steepness (reEnable, window) << std::endl;

        EXPECT_LE (again, fresh * 1.25 + sineSharpness) << *amountId;
    }
}

TEST (ModeRestart, PowerOnStartsFromSilence)
{
    // A ringing reverb, the power switched off for a second, then on again with
    // silence coming in: nothing of the old tail may come back.
    Player player;
    player.set (paramReverbMix, 100.0f);
    player.set (paramDelayMix, 50.0f);
    player.set (paramWowFlutterModulationDepth, 40.0f);
    player.set (paramModFXModulationAmount, 40.0f);
    player.play (1.0);

    player.set (paramPower, 0.0f);
    player.play (1.0, true);

    const auto powerOn = player.left.size();
    player.set (paramPower, 1.0f);
    player.play (1.0, true);

    const auto peak = player.peak (powerOn, samples (1.0));
    std::cout << "[ figures  ] power on from silence: peak " << peak << " (" << decibels (peak) << " dB)" << std::endl;

    EXPECT_EQ (peak, 0.0);
    EXPECT_EQ (player.sharpness (powerOn, samples (0.03)), 0.0);
}

TEST (ModeRestart, FloodedHandOverKeepsTheTails)
{
    // More changes of the output gain than the hand-over holds arrive before one block
    // while a delay and a reverb ring: the block must go on exactly as in an instance
    // that was only told the last value.
    auto makeRinging = []
    {
        auto player = std::make_unique<Player>();
        player->set (paramReverbMix, 100.0f);
        player->set (paramDelayMix, 60.0f);
        player->play (0.5);
        player->play (0.2, true);
        return player;
    };

    auto flooded = makeRinging();
    auto reference = makeRinging();
    const auto start = flooded->left.size();

    const int changes = VantrelZirnaAudioProcessor::changeQueueCapacity + 104;
    for (int n = 0; n < changes; ++n)
        flooded->set (paramOutput, (float) (n % 7) - 3.0f);

    flooded->set (paramOutput, -2.0f);
    reference->set (paramOutput, -2.0f);

    flooded->play (0.1, true);
    reference->play (0.1, true);

    const auto window = samples (0.1);
    const auto blockEnd = start + (size_t) blockSize - 64;
    std::cout << "[ figures  ] end of the block after the flood: tail peak " << decibels (flooded->peak (blockEnd, 64))
              << " dB, without the flood " << decibels (reference->peak (blockEnd, 64)) << " dB" << std::endl;

    ASSERT_GT (reference->peak (start, window), 0.01);

    for (size_t i = start; i < start + window; ++i)
        ASSERT_EQ (flooded->left[i], reference->left[i]) << "sample " << i - start << " after the flood";
}
