// zirna_benchmark: what the engine costs.
//
// Measures, for 44.1, 48, 96 and 192 kHz stereo with blocks of 64, 512 and
// 4096 samples, the CPU time per second of audio and the real-time factor of
// every effect alone and of the whole chain at its most expensive; the worst
// and 99.9th-percentile block time in scenarios with mode switches, fade-outs,
// preset loads and automation; the block time of the delay and reverb modes'
// engine switches on their own; heap allocations inside processBlock; memory
// held by one prepared instance; and the time to construct and prepare one.
//
// Usage: zirna_benchmark [--results FILE] [--quick] [Google Benchmark flags]
// The figures are written to FILE (default: tools/benchmark-results.md).
#include "engine/modes/MoonModeProcessor.h"
#include "engine/processor/ParamIds.h"
#include "engine/modes/StarsModeProcessor.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "engine/blocks/ZeroedSamples.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <malloc.h>
#include <sstream>
#include <time.h>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<juce::String, float>>;

struct Scenario
{
    std::string name;
    Settings settings;
};

const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
const int blocks[] = { 64, 512, 4096 };

void setParameter (VantrelZirnaAudioProcessor& p, const juce::String& id, float value)
{
    if (auto* param = p.parameters.getParameter (id))
        param->setValueNotifyingHost (p.parameters.getParameterRange (id).convertTo0to1 (value));
}

/** Every effect off, the rest at its defaults. */
Settings allOff()
{
    return { { paramIds::paramWowFlutterModulationDepth, 0.0f }, { paramIds::paramModFXModulationAmount, 0.0f },
             { paramIds::paramDelayMix, 0.0f }, { paramIds::paramReverbMix, 0.0f }, { paramIds::paramMagnitude, 100.0f } };
}

Settings with (Settings base, const Settings& more)
{
    base.insert (base.end(), more.begin(), more.end());
    return base;
}

const Settings wowFlutterMax { { paramIds::paramWowFlutterModulationDepth, 100.0f }, { paramIds::paramWowFlutterModStereo, 100.0f },
                               { paramIds::paramWowFlutterBlend, 50.0f } };
Settings modulation (float mode) { return { { paramIds::paramModFXModulationAmount, 100.0f }, { paramIds::paramModFXMode, mode },
                                            { paramIds::paramModFXChorusFeedback, 100.0f }, { paramIds::paramModFXFlangerFeedback, 100.0f },
                                            { paramIds::paramModFXChorusStereo, 100.0f }, { paramIds::paramModFXPhaserStereo, 100.0f },
                                            { paramIds::paramModFXFlangerStereo, 100.0f } }; }
const Settings tapeMax { { paramIds::paramDelayMix, 100.0f }, { paramIds::paramDelayMode, 0.0f }, { paramIds::paramTapeDelayFeedback, 100.0f },
                         { paramIds::paramTapeDelayDamping, 50.0f }, { paramIds::paramTapeDelayStereoOffset, 30.0f } };
Settings granular (float grains) { return { { paramIds::paramDelayMix, 100.0f }, { paramIds::paramDelayMode, 1.0f },
                                            { paramIds::paramGranularDelayGrainCount, grains }, { paramIds::paramGranularDelayDetune, 100.0f },
                                            { paramIds::paramGranularDelayFeedback, 100.0f } }; }
const Settings matrixMax { { paramIds::paramReverbMix, 100.0f }, { paramIds::paramReverbMode, 0.0f }, { paramIds::paramHallReverbDecay, 5000.0f },
                           { paramIds::paramHallReverbSize, 100.0f }, { paramIds::paramHallReverbModDepth, 100.0f } };
const Settings shimmerMax { { paramIds::paramReverbMix, 100.0f }, { paramIds::paramReverbMode, 1.0f }, { paramIds::paramShimmerDecay, 5000.0f },
                            { paramIds::paramShimmerSize, 100.0f }, { paramIds::paramShimmerPitch, 12.0f } };

std::vector<Scenario> singleModes()
{
    return {
        { "bypass (all effects off)", allOff() },
        { "wow/flutter", with (allOff(), wowFlutterMax) },
        { "chorus", with (allOff(), modulation (0.0f)) },
        { "phaser", with (allOff(), modulation (1.0f)) },
        { "flanger", with (allOff(), modulation (2.0f)) },
        { "tape delay", with (allOff(), tapeMax) },
        { "granular delay, 30 grains", with (allOff(), granular (30.0f)) },
        { "granular delay, 64 grains", with (allOff(), granular (64.0f)) },
        { "matrix reverb", with (allOff(), matrixMax) },
        { "shimmer reverb", with (allOff(), shimmerMax) },
    };
}

/** Every combination of sub-modes with every effect on at its maximum. */
std::vector<Scenario> wholeChainCandidates()
{
    std::vector<Scenario> result;
    const char* mods[] = { "chorus", "phaser", "flanger" };

    for (int m = 0; m < 3; ++m)
        for (int d = 0; d < 2; ++d)
            for (int r = 0; r < 2; ++r)
            {
                Settings s = with (allOff(), wowFlutterMax);
                s = with (s, modulation ((float) m));
                s = with (s, d == 0 ? tapeMax : granular (64.0f));
                s = with (s, r == 0 ? matrixMax : shimmerMax);
                result.push_back ({ std::string ("whole chain: ") + mods[m] + (d == 0 ? ", tape" : ", granular 64")
                                        + (r == 0 ? ", matrix" : ", shimmer"), s });
            }

    return result;
}

/** A prepared stereo processor with the scenario's settings applied and settled. */
std::unique_ptr<VantrelZirnaAudioProcessor> makeProcessor (const Settings& settings, double rate, int block)
{
    auto p = std::make_unique<VantrelZirnaAudioProcessor>();
    p->prepareToPlay (rate, block);

    for (const auto& [id, value] : settings)
        setParameter (*p, id, value);

    // Let fades and ramps settle before measuring.
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const int settleBlocks = (int) (rate * 0.1) / block + 2;

    for (int i = 0; i < settleBlocks; ++i)
    {
        buffer.clear();
        p->processBlock (buffer, midi);
    }

    return p;
}

void fillNoise (juce::AudioBuffer<float>& b, juce::Random& random)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
    {
        auto* d = b.getWritePointer (ch);
        for (int i = 0; i < b.getNumSamples(); ++i)
            d[i] = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
    }
}

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + 1.0e-9 * (double) ts.tv_nsec;
}

struct Throughput
{
    double cpuPerAudioSecond = 0;  // seconds of CPU per second of audio
    std::size_t allocations = 0;
};

std::map<std::string, Throughput> throughputResults;

std::string key (const std::string& scenario, double rate, int block)
{
    std::ostringstream s;
    s << scenario << "|" << (int) rate << "|" << block;
    return s.str();
}

/** One Google Benchmark run: process one second of noise per iteration. */
void runThroughput (benchmark::State& state, Scenario scenario, double rate, int block)
{
    auto p = makeProcessor (scenario.settings, rate, block);
    juce::AudioBuffer<float> input (2, block), buffer (2, block);
    juce::Random random (7);
    fillNoise (input, random);
    juce::MidiBuffer midi;
    const int blocksPerSecond = (int) std::ceil (rate / block);

    double cpu = 0;
    std::size_t allocations = 0;
    std::int64_t audioSeconds = 0;

    for (auto _ : state)
    {
        const double start = threadCpuSeconds();
        AllocationCounter::Scope scope;

        for (int i = 0; i < blocksPerSecond; ++i)
        {
            buffer.makeCopyOf (input, true);
            p->processBlock (buffer, midi);
        }

        allocations += scope.count();
        cpu += threadCpuSeconds() - start;
        ++audioSeconds;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double audio = (double) (blocksPerSecond * block) / rate * (double) audioSeconds;
    state.counters["cpu_ms_per_audio_s"] = 1000.0 * cpu / audio;
    state.counters["realtime_factor"] = audio / cpu;
    state.counters["allocations"] = (double) allocations;
    throughputResults[key (scenario.name, rate, block)] = { cpu / audio, allocations };
}

//==============================================================================
struct BlockTimes
{
    std::string name;
    double worstMs = 0, p999Ms = 0, budgetMs = 0;
    std::size_t allocations = 0;
    int blocks = 0;
};

/** Runs `seconds` of 64-sample blocks at 48 kHz, calling `event` before each
    block, and reports the block-time distribution of processBlock alone. */
template <typename Event>
BlockTimes timeBlocks (const std::string& name, const Settings& settings, double seconds, Event&& event)
{
    const double rate = 48000.0;
    const int block = 64;
    auto p = makeProcessor (settings, rate, block);
    juce::AudioBuffer<float> input (2, block), buffer (2, block);
    juce::Random random (11);
    fillNoise (input, random);
    juce::MidiBuffer midi;

    const int count = (int) (seconds * rate / block);
    std::vector<double> times;
    times.reserve ((size_t) count);
    std::size_t allocations = 0;

    for (int i = 0; i < count; ++i)
    {
        event (*p, i);
        buffer.makeCopyOf (input, true);

        AllocationCounter::Scope scope;
        const auto start = std::chrono::steady_clock::now();
        p->processBlock (buffer, midi);
        const auto end = std::chrono::steady_clock::now();
        allocations += scope.count();
        times.push_back (std::chrono::duration<double, std::milli> (end - start).count());
    }

    std::sort (times.begin(), times.end());
    BlockTimes r;
    r.name = name;
    r.blocks = count;
    r.worstMs = times.back();
    r.p999Ms = times[(size_t) std::min<double> ((double) times.size() - 1, std::floor (0.999 * (double) times.size()))];
    r.budgetMs = 1000.0 * block / rate;
    r.allocations = allocations;
    return r;
}

std::vector<BlockTimes> blockTimeScenarios (const Settings& heaviest, const juce::File& presetFile, double seconds)
{
    std::vector<BlockTimes> results;
    juce::Random random (99);

    results.push_back (timeBlocks ("steady, whole chain", heaviest, seconds, [] (auto&, int) {}));

    results.push_back (timeBlocks ("mode switches every 50 ms", heaviest, seconds, [] (VantrelZirnaAudioProcessor& p, int i)
    {
        if (i % 37 != 0)
            return;
        const int step = i / 37;
        setParameter (p, paramIds::paramDelayMode, (float) (step % 2));
        setParameter (p, paramIds::paramReverbMode, (float) ((step / 2) % 2));
        setParameter (p, paramIds::paramModFXMode, (float) (step % 3));
    }));

    results.push_back (timeBlocks ("fade-outs and fade-ins every 50 ms", heaviest, seconds, [] (VantrelZirnaAudioProcessor& p, int i)
    {
        if (i % 37 != 0)
            return;
        const float on = (i / 37) % 2 == 0 ? 0.0f : 100.0f;
        setParameter (p, paramIds::paramDelayMix, on);
        setParameter (p, paramIds::paramReverbMix, on);
        setParameter (p, paramIds::paramModFXModulationAmount, on);
        setParameter (p, paramIds::paramWowFlutterModulationDepth, on);
    }));

    results.push_back (timeBlocks ("power off and on every 50 ms", heaviest, seconds, [] (VantrelZirnaAudioProcessor& p, int i)
    {
        if (i % 37 == 0)
            setParameter (p, paramIds::paramPower, (i / 37) % 2 == 0 ? 0.0f : 1.0f);
    }));

    if (presetFile.existsAsFile())
        results.push_back (timeBlocks ("preset load every 100 ms", heaviest, seconds, [presetFile] (VantrelZirnaAudioProcessor& p, int i)
        {
            if (i % 75 == 0)
                p.presetManager->loadPreset (presetFile, true);
        }));

    results.push_back (timeBlocks ("automation of all 55 parameters every block", heaviest, seconds,
                                   [&random] (VantrelZirnaAudioProcessor& p, int)
    {
        for (auto* id : paramIds::allParameters)
            if (auto* param = p.parameters.getParameter (*id))
                param->setValueNotifyingHost (random.nextFloat());
    }));

    return results;
}

/** Block times of one mode alone (64-sample blocks) around switches of its engine. */
struct SwitchTimes
{
    std::string name;
    double rate = 0, budgetUs = 0, worstUs = 0, p90Us = 0, medianUs = 0, switchCallWorstUs = 0, plainMedianUs = 0;
};

double percentileOf (std::vector<double> x, double p)
{
    if (x.empty())
        return 0.0;
    std::sort (x.begin(), x.end());
    return x[std::min (x.size() - 1, (size_t) (p * (double) x.size()))];
}

/** Times 64-sample blocks that start with an engine switch of the delay mode and of the
    reverb mode (the switch call and the block after it), against plain blocks, with the
    lines full of dense material. */
std::vector<SwitchTimes> modeSwitchTimes (bool quick)
{
    using Clock = std::chrono::steady_clock;
    const auto micros = [] (Clock::duration d) { return std::chrono::duration<double, std::micro> (d).count(); };
    constexpr int block = 64;
    std::vector<SwitchTimes> results;

    for (double rate : { 48000.0, 192000.0 })
    {
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) block, 2 };
        juce::AudioBuffer<float> buffer (2, block);
        juce::Random random (11);

        auto measure = [&] (const std::string& name, juce::ZEKProcessorBase& node, int fillBlocks, int rounds,
                            const std::function<void()>& switchEngine)
        {
            auto runBlock = [&]
            {
                fillNoise (buffer, random);
                const auto start = Clock::now();
                node.process (buffer.getArrayOfWritePointers(), buffer.getArrayOfWritePointers(), block, 2, 2);
                return micros (Clock::now() - start);
            };

            for (int i = 0; i < fillBlocks; ++i)
                runBlock();

            std::vector<double> switches, calls, plain;
            for (int round = 0; round < rounds; ++round)
            {
                for (int i = 0; i < 200; ++i)
                    plain.push_back (runBlock());

                const auto start = Clock::now();
                switchEngine();
                const auto call = micros (Clock::now() - start);
                calls.push_back (call);
                switches.push_back (call + runBlock());
            }

            SwitchTimes r;
            r.name = name;
            r.rate = rate;
            r.budgetUs = block / rate * 1.0e6;
            r.worstUs = percentileOf (switches, 1.0);
            r.p90Us = percentileOf (switches, 0.9);
            r.medianUs = percentileOf (switches, 0.5);
            r.switchCallWorstUs = percentileOf (calls, 1.0);
            r.plainMedianUs = percentileOf (plain, 0.5);
            results.push_back (r);
        };

        {
            auto delay = std::make_unique<StarsModeProcessor>();
            delay->prepare (spec);
            delay->mixProcessor.mix.setTargetValue (1.0f);
            delay->setTapeDelayTime (2.0f);
            delay->tapeFeedbackBuffer.fill (0.7f);
            delay->grainFeedbackBuffer.fill (0.7f);
            auto& d = *delay;
            measure ("delay mode: tape / granular switch", d, (int) (rate * 3.0) / block, quick ? 8 : 40,
                     [&d] { d.mode = 1 - d.mode; d.fadeOutFinished(); });
        }

        {
            auto reverb = std::make_unique<MoonModeProcessor>();
            reverb->mixProcessor.mix.setTargetValue (1.0f);
            reverb->prepare (spec);
            reverb->shimmerDecayBuffer.fill (1.0f);
            reverb->hallDecayBuffer.fill (1.0f);
            auto& m = *reverb;
            measure ("reverb mode: matrix / shimmer switch", m, (int) (rate * 1.0) / block, quick ? 10 : 60,
                     [&m] { m.setMode (1 - m.mode); });
        }
    }

    return results;
}

std::string fixed (double v, int decimals)
{
    std::ostringstream s;
    s.setf (std::ios::fixed);
    s.precision (decimals);
    s << v;
    return s.str();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;

    juce::File resultsFile = juce::File::getCurrentWorkingDirectory().getChildFile ("tools/benchmark-results.md");
    juce::File presetFile;
    bool quick = false;
    std::vector<char*> args { argv[0] };

    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--results" && i + 1 < argc)      resultsFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (a == "--preset" && i + 1 < argc)  presetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (a == "--quick")                   quick = true;
        else                                       args.push_back (argv[i]);
    }

    // Construction and preparation: time and memory held by one instance.
    double constructMs = 0;
    std::size_t heldBytes = 0;
    {
        // Blocks in the heap arena, large blocks the heap maps on their own and the delay
        // lines' own mappings all count.
        const auto heldNow = [] { const auto info = mallinfo2(); return info.uordblks + info.hblkhd + ZeroedSamples::getMappedBytes(); };
        const auto before = heldNow();
        const auto start = std::chrono::steady_clock::now();
        auto p = std::make_unique<VantrelZirnaAudioProcessor>();
        p->prepareToPlay (48000.0, 512);
        const auto end = std::chrono::steady_clock::now();
        constructMs = std::chrono::duration<double, std::milli> (end - start).count();
        heldBytes = heldNow() - before;
    }

    // Pick the most expensive combination of sub-modes for the whole-chain figures.
    Scenario heaviest;
    double heaviestCpu = -1;
    for (const auto& candidate : wholeChainCandidates())
    {
        auto p = makeProcessor (candidate.settings, 48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::Random random (3);
        juce::MidiBuffer midi;
        const double start = threadCpuSeconds();
        for (int i = 0; i < (quick ? 20 : 94); ++i)
        {
            fillNoise (buffer, random);
            p->processBlock (buffer, midi);
        }
        const double cpu = threadCpuSeconds() - start;
        if (cpu > heaviestCpu)
        {
            heaviestCpu = cpu;
            heaviest = candidate;
        }
    }
    heaviest.name = "whole chain, most expensive (" + heaviest.name.substr (std::string ("whole chain: ").size()) + ")";

    std::vector<Scenario> scenarios = singleModes();
    scenarios.push_back (heaviest);

    for (const auto& scenario : scenarios)
        for (double rate : rates)
            for (int block : blocks)
                benchmark::RegisterBenchmark ((scenario.name + "/" + std::to_string ((int) rate) + "Hz/" + std::to_string (block)).c_str(),
                                              runThroughput, scenario, rate, block)
                    ->Unit (benchmark::kMillisecond)
                    ->MinTime (quick ? 0.02 : 0.2);

    int benchArgc = (int) args.size();
    benchmark::Initialize (&benchArgc, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto blockResults = blockTimeScenarios (heaviest.settings, presetFile, quick ? 0.5 : 5.0);

    // Write the results file.
    std::ostringstream md;
    md << "# Benchmark results\n\n"
       << "Written by `zirna_benchmark` (`./scripts/benchmark.sh`); do not edit by hand.\n\n"
       << "Machine: " << juce::SystemStats::getCpuModel() << ", " << juce::SystemStats::getNumCpus() << " logical CPUs. "
       << (quick ? "Quick run (short measurements).\n\n" : "\n\n");

    md << "## CPU time per second of audio (ms) and real-time factor, stereo\n\n| Scenario |";
    for (double rate : rates)
        for (int block : blocks)
            md << " " << (int) rate / 1000.0 << " kHz / " << block << " |";
    md << "\n|---|";
    for (size_t i = 0; i < std::size (rates) * std::size (blocks); ++i)
        md << "---|";
    md << "\n";

    std::size_t totalAllocations = 0;
    for (const auto& scenario : scenarios)
    {
        md << "| " << scenario.name << " |";
        for (double rate : rates)
            for (int block : blocks)
            {
                const auto& r = throughputResults[key (scenario.name, rate, block)];
                totalAllocations += r.allocations;
                md << " " << fixed (1000.0 * r.cpuPerAudioSecond, 2) << " (x" << fixed (r.cpuPerAudioSecond > 0 ? 1.0 / r.cpuPerAudioSecond : 0.0, 0) << ") |";
            }
        md << "\n";
    }

    const auto& target = throughputResults[key (heaviest.name, 48000.0, 64)];
    md << "\nWhole chain at 48 kHz with 64-sample blocks: " << fixed (100.0 * target.cpuPerAudioSecond, 2)
       << " % of one core (real-time factor " << fixed (target.cpuPerAudioSecond > 0 ? 1.0 / target.cpuPerAudioSecond : 0.0, 1) << "; target: at most 5 %).\n";

    md << "\n## Block times at 48 kHz, 64-sample blocks (budget " << fixed (1000.0 * 64 / 48000.0, 3) << " ms)\n\n"
       << "| Scenario | blocks | worst (ms) | 99.9th percentile (ms) | worst / budget | allocations in processBlock |\n|---|---|---|---|---|---|\n";
    for (const auto& r : blockResults)
    {
        totalAllocations += r.allocations;
        md << "| " << r.name << " | " << r.blocks << " | " << fixed (r.worstMs, 4) << " | " << fixed (r.p999Ms, 4) << " | "
           << fixed (100.0 * r.worstMs / r.budgetMs, 1) << " % | " << r.allocations << " |\n";
    }

    md << "\n## Engine switches of one mode alone, 64-sample blocks (the switch and the block after it)\n\n"
       << "| Mode | rate (kHz) | budget (us) | worst (us) | 90th percentile (us) | median (us) | switch call worst (us) | plain block median (us) |\n"
       << "|---|---|---|---|---|---|---|---|\n";
    for (const auto& r : modeSwitchTimes (quick))
        md << "| " << r.name << " | " << r.rate / 1000.0 << " | " << fixed (r.budgetUs, 1) << " | " << fixed (r.worstUs, 1) << " | "
           << fixed (r.p90Us, 1) << " | " << fixed (r.medianUs, 1) << " | " << fixed (r.switchCallWorstUs, 2) << " | "
           << fixed (r.plainMedianUs, 1) << " |\n";

    md << "\n## Instance\n\n"
       << "- Heap allocations inside processBlock, all scenarios: " << totalAllocations << "\n"
       << "- Memory held by one instance after prepareToPlay (48 kHz, 512): " << fixed ((double) heldBytes / (1024.0 * 1024.0), 1) << " MiB\n"
       << "- Construct and prepare one instance: " << fixed (constructMs, 1) << " ms (target: under 50 ms)\n";

    resultsFile.getParentDirectory().createDirectory();
    if (! resultsFile.replaceWithText (md.str()))
    {
        std::cerr << "zirna_benchmark: cannot write " << resultsFile.getFullPathName() << std::endl;
        return 1;
    }

    std::cout << "\nResults written to " << resultsFile.getFullPathName() << std::endl;
    return totalAllocations == 0 ? 0 : 2;
}
