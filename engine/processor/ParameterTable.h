// The product's 55 automatable parameters as one table: ID, display name,
// kind, range, default, label, value text and meta flag, in host order.
// The product processor turns every row into a JUCE parameter.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class ParameterTable
{
public:
    /** What kind of JUCE parameter a row becomes. */
    enum class Kind
    {
        floating, // juce::AudioParameterFloat
        boolean,  // juce::AudioParameterBool
        choice    // juce::AudioParameterChoice
    };

    /** Replaces JUCE's value text of a parameter: (value, maximum length) to text. */
    using TextFunction = juce::String (*) (float value, int maximumLength);

    /** One parameter. Ranges are start, end, interval and skew; a choice keeps its
        items separated by '|' and its default as an item index, a switch its
        default as 0 or 1. */
    struct Row
    {
        const juce::String& id;
        const char* name;
        Kind kind;
        float start, end, interval, skew;
        float defaultValue;
        const char* label;
        const char* items;
        TextFunction text;
        bool meta;
    };

    /** Every parameter, in host order (row i is host index i). */
    static const std::array<Row, 55>& rows();

    /** Builds the JUCE parameter of one row, with the version hint 1. */
    static std::unique_ptr<juce::RangedAudioParameter> createParameter (const Row& row);

    /** "Wow/Flutter Amount: 35%" */
    static juce::String wowFlutterAmountText (float value, int maximumLength);
    /** "Modulation Amount: 35%" */
    static juce::String modulationAmountText (float value, int maximumLength);
    /** "Delay Amount: 35%" */
    static juce::String delayAmountText (float value, int maximumLength);
    /** "Reverb Amount: 35%" */
    static juce::String reverbAmountText (float value, int maximumLength);
    /** Shares of the two stages: "90% Wow - 10% Flutter" at 10. */
    static juce::String wowFlutterBlendText (float value, int maximumLength);
};
