// A host whose UI thread waits for the state calls it made on a worker (an autosave
// joined when the host quits, say), with the editor open: JUCE's message work then
// runs through the host's run loop on that UI thread, which serves nothing while it
// waits. VST3 asks for these calls on the UI thread, but a plug-in must never hang
// its host nor refuse to save: each call finishes within a few seconds and the
// state round-trips. The same calls with the UI thread serving its run loop meanwhile
// finish too. A call that hangs ends the test program through the watchdog.
#include "host/BareEditor.h"
#include "host/BareModule.h"
#include "host/ModuleTestSupport.h"
#include "host/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <thread>

using namespace Steinberg;

TEST (ModuleUiThread, StateCallsOnAWorkerFinishWhileTheUiThreadWaitsForThem)
{
    if (! BareEditor::isDisplayAvailable())
    {
        const char* required = std::getenv ("ZIRNA_REQUIRE_DISPLAY");

        if (required != nullptr && std::string (required) == "1")
            FAIL() << "This test needs an X display: run it under xvfb-run -a.";

        GTEST_SKIP() << "No X display: run under xvfb-run -a to include this test.";
    }

    BareModule module;
    ASSERT_EQ (module.error(), "");
    auto& controller = module.controller();

    BareEditor editor (controller, true);
    ASSERT_EQ (editor.error(), "");
    editor.pump (std::chrono::milliseconds (100));
    ASSERT_GT (editor.numRunLoopRegistrations(), 0u) << "the module serves its messages through the host's run loop";

    // Two states apart in a few continuous values, made on the UI thread.
    const Vst::ParamID ids[] = { parameterId (module, "Mix"), parameterId (module, "Output"), parameterId (module, "Delay Mix") };
    const auto first = module.getState();
    double secondValues[std::size (ids)] {};

    for (size_t i = 0; i < std::size (ids); ++i)
    {
        controller.setParamNormalized (ids[i], 0.2 + 0.25 * (double) i);
        secondValues[i] = controller.getParamNormalized (ids[i]);
    }

    const auto second = module.getState();
    ASSERT_FALSE (first.empty());
    ASSERT_NE (first, second);

    for (const bool uiThreadServes : { false, true })
    {
        SCOPED_TRACE (uiThreadServes ? "the UI thread serves its run loop" : "the UI thread waits in a join");
        ASSERT_EQ (module.setState (first), kResultTrue);
        module.setComponentState (first);

        std::vector<char> saved;
        tresult restored = kResultFalse;
        double seconds[3] {};
        std::atomic<bool> done { false };

        const auto timed = [] (double& elapsed, auto&& call)
        {
            const auto start = std::chrono::steady_clock::now();
            call();
            elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        };

        {
            const Watchdog watchdog (15.0, std::string ("state calls on a worker while ")
                                               + (uiThreadServes ? "the UI thread serves" : "the UI thread joins it"));
            std::thread worker ([&]
            {
                timed (seconds[0], [&] { saved = module.getState(); });
                timed (seconds[1], [&] { restored = module.setState (second); });
                timed (seconds[2], [&] { module.setComponentState (second); });
                done = true;
            });

            while (uiThreadServes && ! done.load())
                editor.pump (std::chrono::milliseconds (5));

            worker.join();
        }

        std::cout << "[ FIGURES  ] " << (uiThreadServes ? "UI thread serving" : "UI thread joining") << std::fixed
                  << std::setprecision (3) << ": getState " << seconds[0] << " s, setState " << seconds[1]
                  << " s, setComponentState " << seconds[2] << " s" << std::endl;

        // Saved, restored and passed on to the controller, each within a few seconds.
        EXPECT_EQ (saved, first);
        EXPECT_EQ (restored, kResultTrue);

        for (const auto elapsed : seconds)
            EXPECT_LT (elapsed, 5.0);

        // The controller took its values from the restored state.
        for (size_t i = 0; i < std::size (ids); ++i)
            EXPECT_NEAR (controller.getParamNormalized (ids[i]), secondValues[i], 1e-6) << i;

        editor.pump (std::chrono::milliseconds (50));
        EXPECT_EQ (module.getState(), second);
    }

    editor.pump (std::chrono::milliseconds (50));
}
