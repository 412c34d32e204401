// Runs the message loop until the work queued so far (and the work that work
// queues in turn) has run. Call it on the message thread.
#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

inline void runPostedMessages()
{
    for (int round = 0; round < 2; ++round)
    {
        auto reached = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([reached] { reached->store (true); });

        for (int i = 0; i < 2000 && ! reached->load(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}
