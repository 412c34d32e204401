// Helpers for the knob tests: a small processor with a parameter state, a
// parameter listener that logs values and gestures, and mouse events with
// modifier keys for calling a component's mouse handlers directly.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace KnobTest
{
/** A processor whose parameter state holds "paramGain" (-20..20 dB, step 1,
    default 6), "paramAmount" (0..100, continuous, default 50) and
    "paramCutoff" (16..20000 Hz, step 0.1, skewed, default 1000, with a long name). */
class KnobProcessor : public juce::AudioProcessor
{
public:
    KnobProcessor()
        : state (*this, &undo, "knobs", createLayout())
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        using Range = juce::NormalisableRange<float>;
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "paramGain", 1 }, "Gain",
                                                                 Range (-20.0f, 20.0f, 1.0f), 6.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "paramAmount", 1 }, "Amount",
                                                                 Range (0.0f, 100.0f), 50.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "paramCutoff", 1 },
                                                                 "Delay - Low Pass Filter Cutoff",
                                                                 Range (16.0f, 20000.0f, 0.1f, 0.5f), 1000.0f));
        return layout;
    }

    /** The parameter in its own units. */
    float get (const juce::String& id) const { return state.getRawParameterValue (id)->load(); }

    /** Sets a parameter in its own units, as a host does. */
    void set (const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    const juce::String getName() const override { return "Knobs"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

/** Logs "begin", "value" and "end" as a parameter reports them to its host. */
class GestureLog : public juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureLog() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { events.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    /** The events so far, space separated. */
    std::string text() const
    {
        std::string result;
        for (const auto& e : events)
            result += (result.empty() ? "" : " ") + e;
        return result;
    }

    std::vector<std::string> events;

private:
    juce::AudioProcessorParameter& parameter;
};

/**
    Presses, drags and releases the left button over a component by calling
    its mouse handlers, with modifier keys, as JUCE delivers them.
*/
class Mouse
{
public:
    explicit Mouse (juce::Component& c) : component (c) {}

    static juce::ModifierKeys left (juce::ModifierKeys mods = {})
    {
        return mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    }

    static juce::ModifierKeys right (juce::ModifierKeys mods = {})
    {
        return mods.withFlags (juce::ModifierKeys::rightButtonModifier);
    }

    void press (juce::Point<float> position, juce::ModifierKeys mods = left())
    {
        downPosition = position;
        moved = false;
        component.mouseDown (event (position, mods, 1));
    }

    void drag (juce::Point<float> position, juce::ModifierKeys mods = left())
    {
        moved = moved || position.getDistanceFrom (downPosition) >= 4.0f;
        component.mouseDrag (event (position, mods, 1));
    }

    void release (juce::Point<float> position, juce::ModifierKeys mods = left())
    {
        component.mouseUp (event (position, mods, 1));
    }

    void click (juce::Point<float> position, juce::ModifierKeys mods = left())
    {
        press (position, mods);
        release (position, mods);
    }

    void doubleClick (juce::Point<float> position)
    {
        press (position);
        release (position);
        component.mouseDoubleClick (event (position, left(), 2));
    }

    void move (juce::Point<float> position)
    {
        downPosition = position;
        moved = false;
        component.mouseMove (event (position, {}, 1));
    }

    void exit (juce::Point<float> position) { component.mouseExit (event (position, {}, 1)); }

    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys mods, int clicks) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now,
                 clicks, moved };
    }

private:
    juce::Component& component;
    juce::Point<float> downPosition;
    bool moved = false;
};
} // namespace KnobTest
