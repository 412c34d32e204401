// Runs the message loop from a test. The code under test is built without
// modal loops, as plug-ins are, so JUCE's own runDispatchLoopUntil is not there;
// these helpers dispatch the system queue directly. Call them on the message thread.
#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace juce
{
// JUCE's dispatcher of the next message on the system queue (Linux and Windows),
// the one its own dispatch loops call.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Dispatches messages, timers and window events for about the given time. */
inline void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

/** Runs the message loop until the work queued so far (and the work that work
    queues in turn) has run. */
inline void runPostedMessages()
{
    for (int round = 0; round < 2; ++round)
    {
        auto reached = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([reached] { reached->store (true); });

        for (int i = 0; i < 2000 && ! reached->load(); ++i)
            runMessageLoopFor (1);
    }
}
