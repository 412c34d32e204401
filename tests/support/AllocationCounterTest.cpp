#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

// The allocation checks of every other test rely on this counter seeing
// allocations; a counter that silently sees nothing would pass them all.
TEST (AllocationCounter, SeesNewAndJuceBuffers)
{
    if (! AllocationCounter::isCounting())
        GTEST_SKIP() << "this build's runtime owns operator new";

    {
        AllocationCounter::Scope scope;
        auto p = std::make_unique<int> (3);
        EXPECT_GE (scope.count(), 1u);
    }

#if ! (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__))
 #if defined(__has_feature)
  #if ! (__has_feature(address_sanitizer) || __has_feature(thread_sanitizer))
    {
        AllocationCounter::Scope scope;
        juce::AudioBuffer<float> buffer (2, 4096);
        EXPECT_GE (scope.count(), 1u);
    }
  #endif
 #else
    {
        AllocationCounter::Scope scope;
        juce::AudioBuffer<float> buffer (2, 4096);
        EXPECT_GE (scope.count(), 1u);
    }
 #endif
#endif
}
