#include <gtest/gtest.h>

#include "engine/VantrelZirnaAudioProcessor.h"

TEST (VantrelZirnaAudioProcessor, Basics)
{
    // The processor holds the whole chain inline: too large for the stack.
    auto p = std::make_unique<VantrelZirnaAudioProcessor>();
    EXPECT_EQ (p->getName(), "Vantrel Zirna");
}
