// Posts work to the message thread on behalf of an owner that may be destroyed
// before the work runs. The owner keeps one guard and invalidates it first
// thing in its destructor; work still queued then does nothing.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <mutex>

namespace ZEK
{
class AsyncCallGuard
{
public:
    AsyncCallGuard();
    ~AsyncCallGuard();

    /** Queues fn on the message thread (JUCE's asynchronous call); fn runs only
        if invalidate() has not been called by then. Callable from any thread. */
    void post (std::function<void()> fn);

    /** From now on queued work does nothing. Waits for a body that is running
        on another thread to finish, so the owner can be torn down safely. */
    void invalidate();

private:
    struct State
    {
        std::recursive_mutex mutex;
        bool alive = true;
    };

    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (AsyncCallGuard)
};
} // namespace ZEK
