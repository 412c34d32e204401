#include "AsyncCallGuard.h"

namespace ZEK
{
AsyncCallGuard::AsyncCallGuard() : state (std::make_shared<State>())
{
}

AsyncCallGuard::~AsyncCallGuard()
{
    invalidate();
}

void AsyncCallGuard::post (std::function<void()> fn)
{
    juce::MessageManager::callAsync ([s = state, f = std::move (fn)]
    {
        // Held while the body runs, so an owner being destroyed on another
        // thread waits in invalidate() instead of freeing what the body uses.
        const std::lock_guard<std::recursive_mutex> lock (s->mutex);

        if (s->alive)
            f();
    });
}

void AsyncCallGuard::invalidate()
{
    const std::lock_guard<std::recursive_mutex> lock (state->mutex);
    state->alive = false;
}
} // namespace ZEK
