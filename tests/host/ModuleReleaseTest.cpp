// The orders in which a host may let go of an instance. VST3 fixes none: a host
// may release the component before it terminates the controller, or the other
// way round, on its UI thread or on a worker, after the editor was open and right
// after a state call. Every order must finish promptly; one that hangs ends the
// test program through the watchdog. In the sanitizer build JUCE's leak detector
// reports, at exit, whatever an order left behind.
#include "host/BareEditor.h"
#include "host/BareModule.h"
#include "host/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <string>
#include <thread>

using namespace Steinberg;

TEST (ModuleRelease, EveryReleaseOrderFinishesPromptlyOnEitherThread)
{
    using Order = BareModule::ReleaseOrder;
    const std::pair<Order, const char*> orders[] = { { Order::controllerFirst, "controller first" },
                                                     { Order::componentFirst, "component first" },
                                                     { Order::terminateBothFirst, "both terminated, then released" } };

    // The editor is attached to a window of the host's own where there is a display,
    // else only made and released.
    const bool display = BareEditor::isDisplayAvailable();
    std::map<std::string, double> slowest;

    for (const auto& [order, orderName] : orders)
        for (const bool onWorker : { false, true })
            for (const bool editorWasOpen : { false, true })
                for (const bool stateCallFirst : { false, true })
                {
                    const auto what = std::string (orderName) + (onWorker ? ", on a worker" : ", on the UI thread")
                                      + (editorWasOpen ? ", after the editor was open" : "")
                                      + (stateCallFirst ? ", right after state calls" : "");
                    SCOPED_TRACE (what);

                    BareModule module;
                    ASSERT_EQ (module.error(), "");

                    if (editorWasOpen)
                    {
                        BareEditor editor (module.controller(), display);
                        ASSERT_EQ (editor.error(), "");
                        editor.pump (std::chrono::milliseconds (50));
                    }

                    const auto release = [&module, order = order, stateCallFirst = stateCallFirst]
                    {
                        if (stateCallFirst)
                        {
                            const auto state = module.getState();
                            module.setState (state);
                            module.setComponentState (state);
                        }

                        module.release (order);
                    };

                    const Watchdog watchdog (10.0, "releasing an instance, " + what);
                    const auto start = std::chrono::steady_clock::now();

                    if (onWorker)
                        std::thread (release).join();
                    else
                        release();

                    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                    slowest[orderName] = std::max (slowest[orderName], seconds);
                }

    std::cout << "[ FIGURES  ] slowest release:";

    for (const auto& [orderName, seconds] : slowest)
        std::cout << " " << orderName << " " << seconds << " s;";

    std::cout << (display ? " editors attached to a window" : " editors made, no display") << std::endl;
}
