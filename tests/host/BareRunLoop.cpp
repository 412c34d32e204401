/*
 * Serves the descriptors and timers the module registers, on whichever thread calls pump(). Each
 * pass polls the watched descriptors until the earliest timer, the end of the pump or 20 ms, calls
 * the handlers whose descriptors are ready, then fires the timers that have come due. Handlers may
 * change the two lists while they run, so the pump checks registration again before each call.
 */
#include "host/BareRunLoop.h"

#include <poll.h>

#include <algorithm>

using namespace Steinberg;

namespace
{
/** Drops every entry of the handler; kResultFalse when it had none. */
template <typename Entries, typename Handler>
tresult dropEntriesOf (Entries& entries, Handler* handler)
{
    // Removes every entry of the handler, including ones it registered more than once.
    const auto before = entries.size();
    entries.erase (std::remove_if (entries.begin(), entries.end(), [handler] (const auto& e) { return e.handler == handler; }),
                   entries.end());
    return entries.size() < before ? kResultTrue : kResultFalse;
}
} // namespace

void BareRunLoop::pump (std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;

    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now())
    {
        auto wakeAt = end;

        for (const auto& timer : timers)
            wakeAt = std::min (wakeAt, timer.due);

        std::vector<pollfd> watched;

        for (const auto& watch : handlers)
            watched.push_back ({ watch.fd, POLLIN, 0 });

        // An overdue timer gives a wait of 0, so poll returns at once; the 20 ms cap makes the
        // loop rebuild its poll set and recheck the end at least that often.
        const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds> (wakeAt - now).count();
        ::poll (watched.data(), (nfds_t) watched.size(), (int) std::clamp<long long> (waitMs, 0, 20));

        // A handler may register or unregister others while it runs: each one is looked
        // up again before it is called.
        for (const auto& entry : watched)
        {
            if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;

            // Looked up by descriptor, so a handler unregistered earlier in this pass is not
            // called; when an fd is registered twice, the first entry is called.
            const auto registered = std::find_if (handlers.begin(), handlers.end(),
                                                  [&entry] (const auto& h) { return h.fd == entry.fd; });

            if (registered != handlers.end())
                registered->handler->onFDIsSet (entry.fd);
        }

        now = std::chrono::steady_clock::now();
        std::vector<Linux::ITimerHandler*> due;

        for (auto& timer : timers)
            if (timer.due <= now)
            {
                due.push_back (timer.handler);
                // Rescheduled from now, so missed ticks are not caught up: a 10 ms timer due at
                // 100 ms and served at 115 ms next comes due at 125 ms.
                timer.due = now + timer.interval;
            }

        // Handlers are collected before any is called, and a handler that an earlier onTimer
        // unregistered in this pass is skipped.
        for (auto* handler : due)
            if (std::any_of (timers.begin(), timers.end(), [handler] (const auto& t) { return t.handler == handler; }))
                handler->onTimer();
    }
}

tresult PLUGIN_API BareRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;

    handlers.push_back ({ fd, handler });
    return kResultTrue;
}

tresult PLUGIN_API BareRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    return dropEntriesOf (handlers, handler);
}

tresult PLUGIN_API BareRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval would leave the timer due on every pass, so it is refused.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const std::chrono::milliseconds interval ((long long) milliseconds);
    timers.push_back ({ handler, interval, std::chrono::steady_clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API BareRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    return dropEntriesOf (timers, handler);
}

tresult PLUGIN_API BareRunLoop::queryInterface (const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
    {
        addRef();
        *object = this;
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}
