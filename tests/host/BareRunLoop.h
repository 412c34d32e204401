// The run loop a Linux host hands to a plug-in's editor (through the editor's
// IPlugFrame): the plug-in registers file descriptors to watch and timers, and
// the host serves them on its UI thread. The module's message work then runs on
// whichever thread calls pump(); while that thread does other things (blocks in
// a join, say) none of it runs, as in a real host.
#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <chrono>
#include <vector>

class BareRunLoop : public Steinberg::Linux::IRunLoop
{
public:
    /** Serves the registered descriptors and timers on the calling thread for this long. */
    void pump (std::chrono::milliseconds duration);

    /** How many descriptors and timers are registered now. */
    size_t numRegistrations() const { return handlers.size() + timers.size(); }

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // Held by its owner; the count only satisfies the interface.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

private:
    struct Watch
    {
        Steinberg::Linux::FileDescriptor fd;
        Steinberg::Linux::IEventHandler* handler;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    std::vector<Watch> handlers;
    std::vector<Timer> timers;
    std::atomic<Steinberg::uint32> references { 1 };
};
