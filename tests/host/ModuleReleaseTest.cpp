// The orders in which a host may let go of an instance. VST3 fixes none: a host
// may release the component before it terminates the controller, or the other
// way round, on its UI thread or on a worker, after the editor was open, while
// another instance's editor is open, and right after a state call. Every order
// must finish promptly; one that hangs ends the test program through the
// watchdog. In the sanitizer build JUCE's leak detector reports, at exit,
// whatever an order left behind.
#include "host/BareEditor.h"
#include "host/BareModule.h"
#include "host/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

using namespace Steinberg;

namespace
{
/** The editors around the release: none, the instance's own opened and closed before
    it, or another instance's open throughout it (JUCE's messages then run through
    the host's run loop on the UI thread, which serves nothing while it waits for a
    worker). Editors are attached to a window of the host's own where there is a
    display, else only made. */
enum class Editors { none, ownOpenedBefore, anotherOpen };

std::string nameOf (Editors editors)
{
    return editors == Editors::none              ? "NoEditor"
           : editors == Editors::ownOpenedBefore ? "ItsEditorOpenedBefore"
                                                 : "AnotherInstancesEditorOpen";
}

/** How gtest (and so ctest) names the case. */
void PrintTo (Editors editors, std::ostream* stream) { *stream << nameOf (editors); }

class ModuleRelease : public ::testing::TestWithParam<Editors>
{
};
} // namespace

TEST_P (ModuleRelease, EveryOrderFinishesPromptlyOnEitherThread)
{
    using Order = BareModule::ReleaseOrder;
    const std::pair<Order, const char*> orders[] = { { Order::controllerFirst, "controller first" },
                                                     { Order::componentFirst, "component first" },
                                                     { Order::terminateBothFirst, "both terminated, then released" } };
    const auto editors = GetParam();
    const bool display = BareEditor::isDisplayAvailable();
    std::unique_ptr<BareModule> other;
    std::unique_ptr<BareEditor> otherEditor;

    if (editors == Editors::anotherOpen)
    {
        other = std::make_unique<BareModule>();
        ASSERT_EQ (other->error(), "");
        otherEditor = std::make_unique<BareEditor> (other->controller(), display);
        ASSERT_EQ (otherEditor->error(), "");
    }

    std::map<std::string, double> slowest;

    for (const auto& [order, orderName] : orders)
        for (const bool onWorker : { false, true })
            for (const bool stateCallFirst : { false, true })
            {
                // Opening an editor is the slow part: with its own editor opened before,
                // each order on each thread once, the state calls made on the worker.
                if (editors == Editors::ownOpenedBefore && stateCallFirst != onWorker)
                    continue;

                const auto what = std::string (orderName) + (onWorker ? ", on a worker the UI thread joins" : ", on the UI thread")
                                  + (stateCallFirst ? ", right after state calls" : "");
                SCOPED_TRACE (what);

                BareModule module;
                ASSERT_EQ (module.error(), "");

                if (editors == Editors::ownOpenedBefore)
                {
                    BareEditor own (module.controller(), display);
                    ASSERT_EQ (own.error(), "");
                    own.pump (std::chrono::milliseconds (50));
                }

                if (otherEditor != nullptr)
                    otherEditor->pump (std::chrono::milliseconds (20));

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

    if (otherEditor != nullptr)
        otherEditor->pump (std::chrono::milliseconds (20));

    std::cout << "[ FIGURES  ] slowest release" << (display ? "" : " (no display: editors only made)") << ":";

    for (const auto& [name, seconds] : slowest)
        std::cout << " " << name << " " << seconds << " s;";

    std::cout << std::endl;
}

INSTANTIATE_TEST_SUITE_P (Editors, ModuleRelease,
                          ::testing::Values (Editors::none, Editors::ownOpenedBefore, Editors::anotherOpen),
                          [] (const ::testing::TestParamInfo<Editors>& info) { return nameOf (info.param); });
