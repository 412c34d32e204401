#include <gtest/gtest.h>

#include "engine/VantrelZirnaAudioProcessor.h"

TEST (VantrelZirnaAudioProcessor, Basics)
{
    VantrelZirnaAudioProcessor p;
    EXPECT_EQ (p.getName(), "Vantrel Zirna");
}
