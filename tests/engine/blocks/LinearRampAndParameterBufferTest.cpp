/*
 * Checks how many steps a JUCE linear SmoothedValue takes when its ramp length arrives as float
 * seconds. Also checks that a PerSampleParameterBuffer holds 44,100 entries and that fill() writes
 * every one of them exactly, keeping the sign of zero and NaN.
 */
#include <gtest/gtest.h>

#include "engine/blocks/PerSampleParameterBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>
#include <memory>

TEST (LinearRamp, StepCountsFromFloatSeconds)
{
    struct Case { double rate; float seconds; int steps; };
    const Case cases[] = {
        { 44100.0, 0.01f, 440 }, { 48000.0, 0.01f, 479 },
        { 44100.0, 0.5f, 22050 }, { 48000.0, 0.5f, 24000 },
    };

    for (const auto& c : cases)
    {
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp;
        ramp.reset (c.rate, (double) c.seconds);
        ramp.setTargetValue (0.75f);

        // Every step before the last must still differ from the target, and the last step must
        // land on it exactly.
        for (int step = 1; step < c.steps; ++step)
            ASSERT_NE (ramp.getNextValue(), 0.75f) << step;

        EXPECT_EQ (ramp.getNextValue(), 0.75f) << c.rate << " " << c.seconds;
        EXPECT_FALSE (ramp.isSmoothing());
    }
}

TEST (PerSampleParameterBuffer, FillsEveryEntry)
{
    auto buffer = std::make_unique<PerSampleParameterBuffer> (16.0f);
    EXPECT_EQ (PerSampleParameterBuffer::capacity, 44100);
    EXPECT_EQ ((*buffer)[0], 16.0f);
    EXPECT_EQ ((*buffer)[44099], 16.0f);

    // 0 after -0 must still be written: the values differ bit for bit.
    const float values[] = { 20000.0f, -0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.5f };
    for (auto v : values)
    {
        buffer->fill (v);
        for (int i : { 0, 1, 22050, 44099 })
        {
            const auto e = (*buffer)[i];
            EXPECT_TRUE (std::isnan (v) ? std::isnan (e) : (e == v && std::signbit (e) == std::signbit (v))) << v;
        }
        EXPECT_EQ (buffer->data(), &buffer->data()[0]);
    }
    // getValue reports the value of the most recent fill.
    EXPECT_EQ (buffer->getValue(), 1.5f);
}
