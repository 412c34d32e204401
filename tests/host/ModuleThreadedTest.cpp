// A host that restores and saves projects on a thread of its own while audio runs
// with automation on another, and the module's own message thread flushes the
// parameter values beside both: the state calls (getState, setState, the
// controller's setComponentState) and the controller's parameter calls come on the
// host thread, process with parameter changes on the audio thread. Under the thread
// sanitizer any unguarded access shows; in every build the output stays finite and
// every state saved along the way restores exactly, and instances the host adds
// meanwhile start with every value in their state. Half of the restores hold values
// the module must correct (out of range, off their steps), which it writes back into
// the parameter tree while the message thread may be reading it. ZIRNA_MODULE_RACE_SECONDS sets
// how long it runs (5 s unless told).
#include "host/BareModule.h"
#include "host/Watchdog.h"
#include "host/ModuleTestSupport.h"
#include "host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

using namespace Steinberg;

namespace
{
double raceSeconds()
{
    const char* text = std::getenv ("ZIRNA_MODULE_RACE_SECONDS");
    const double seconds = text != nullptr ? std::atof (text) : 0.0;
    return seconds > 0.0 ? seconds : 5.0;
}

/** The state with the leading digit of every third stored value made a 9, keeping
    its length: switches and choices out of range, values off their steps. Restoring
    it makes the module correct what it stored, as a damaged project does. */
std::vector<char> withOddValues (std::vector<char> state)
{
    const std::string key = "value=\"";
    int seen = 0;

    for (size_t i = 0; i + key.size() < state.size(); ++i)
        if (std::equal (key.begin(), key.end(), state.begin() + (long) i)
            && ++seen % 3 == 0 && std::isdigit ((unsigned char) state[i + key.size()]))
            state[i + key.size()] = '9';

    return state;
}

/** Whether every parameter in the state holds a value. */
bool holdsEveryValue (const std::vector<char>& state)
{
    const std::string text (state.begin(), state.end());
    const std::string param = "<PARAM id=\"param";
    size_t params = 0;

    for (auto at = text.find (param); at != std::string::npos; at = text.find (param, at + 1))
    {
        const auto end = text.find ('>', at);

        if (end == std::string::npos || text.substr (at, end - at).find (" value=\"") == std::string::npos)
            return false;

        ++params;
    }

    return params >= 55;
}
} // namespace

TEST (ModuleThreaded, StateAndControllerCallsOnAHostThreadWhileAutomatedAudioRuns)
{
    constexpr int32 blockSize = 256;
    // Made first, so that it also watches the instance's release at the end.
    const Watchdog watchdog (raceSeconds() + 60.0, "host-thread calls beside automated audio");
    BareModule module (blockSize);
    ASSERT_EQ (module.error(), "");

    std::vector<Vst::ParamID> ids;

    for (const auto& info : module.parameters())
        if ((info.flags & Vst::ParameterInfo::kIsBypass) == 0)
            ids.push_back (info.id);

    ASSERT_GE (ids.size(), 55u);

    // Automation as a host plays it back: a few lanes (mix, amounts that switch their
    // mode, a mode choice, a filter) moving every block, built before the audio starts.
    std::vector<ParameterChanges> automation (16);
    const char* const lanes[] = { "Mix", "Delay Mix", "Reverb Mix", "Delay Mode", "Mod FX - Modulation Amount", "Output" };

    for (size_t block = 0; block < automation.size(); ++block)
        for (size_t lane = 0; lane < std::size (lanes); ++lane)
            automation[block].add (parameterId (module, lanes[lane]), (int32) (lane * 40),
                                   (double) ((block * 7 + lane * 3) % 16) / 15.0);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<long> blocks { 0 };

    // The audio thread keeps real time, as a host's does: a block every 256 samples at 48 kHz.
    std::thread audio ([&]
    {
        HostBuffers buffers (2, blockSize);
        const auto blockTime = std::chrono::duration<double> (blockSize / 48000.0);
        auto next = std::chrono::steady_clock::now();

        for (size_t n = 0; ! stop.load(); ++n)
        {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
            std::this_thread::sleep_until (next);

            buffers.fillSignal ((long) n * blockSize);

            if (module.process (buffers.data(), buffers.data(), blockSize, &automation[n % automation.size()]) != kResultOk
                || ! buffers.allFinite())
                finite = false;

            ++blocks;
        }
    });

    std::mt19937 random (7);
    std::vector<std::vector<char>> saved;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (raceSeconds());
    long calls = 0;
    int instancesAdded = 0;

    while (std::chrono::steady_clock::now() < end)
    {
        auto state = module.getState();
        ASSERT_FALSE (state.empty());

        if (calls % 25 == 0 && saved.size() < 40)
            saved.push_back (state);

        const auto& earlier = saved[random() % saved.size()];
        module.setState (calls % 2 == 0 ? earlier : withOddValues (earlier));
        module.setComponentState (state);

        // Now and then the host adds another instance and removes it again, as when a
        // track is added while the project plays: the new one starts whole, every
        // value in its state.
        if (calls % 100 == 99)
        {
            BareModule added (blockSize);
            ASSERT_EQ (added.error(), "");
            EXPECT_TRUE (holdsEveryValue (added.getState())) << "an instance made while another played";
            ++instancesAdded;
        }

        // A host does other work between its calls.
        std::this_thread::sleep_for (std::chrono::microseconds (random() % 3000));

        const auto id = ids[random() % ids.size()];
        module.controller().setParamNormalized (id, (double) (random() % 1001) / 1000.0);
        Vst::String128 text {};
        module.controller().getParamStringByValue (id, module.controller().getParamNormalized (id), text);
        Vst::ParamValue value = 0.0;
        module.controller().getParamValueByString (id, text, value);
        ++calls;
    }

    stop = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (calls, 0);
    EXPECT_TRUE (holdsEveryValue (module.getState()));
    std::cout << "[ FIGURES  ] " << calls << " rounds of host calls, " << blocks.load() << " blocks, "
              << instancesAdded << " instances added" << std::endl;

    // With the audio stopped, every state the host saved on the way comes back exactly.
    for (size_t i = 0; i < saved.size(); ++i)
    {
        ASSERT_EQ (module.setState (saved[i]), kResultTrue) << i;
        EXPECT_EQ (module.getState(), saved[i]) << i;
    }
}
