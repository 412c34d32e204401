// A product processor with its editor for the product-editor tests: opening
// runs the clicks the editor posts, parameters are set in their own units as a
// host does, and the settings file starts empty in every test. HostRecorder
// hears what a host would: every parameter value and gesture.
#pragma once

#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "framework/PostedMessages.h"
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

/** What a host hears from the processor: every value and every gesture, in order. */
struct HostRecorder : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.add (idOf (index) + "=" + juce::String (value));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + idOf (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + idOf (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
            return p->paramID;
        return juce::String (index);
    }

    /** The events since the last call. */
    juce::StringArray take()
    {
        auto taken = events;
        events.clear();
        return taken;
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

struct ProductEditorFixture : ::testing::Test
{
    void SetUp() override
    {
        settingsFile().deleteFile();
    }

    void TearDown() override
    {
        editor.reset();
        runPostedMessages();
    }

    static juce::File settingsFile() { return ZEKPluginSettings::getDefaultFile(); }

    /** Opens the editor and runs what it posted (the tab and filter clicks). */
    VantrelZirnaAudioProcessorEditor& open()
    {
        editor = std::make_unique<VantrelZirnaAudioProcessorEditor> (*processor, processor->parameters);
        runPostedMessages();
        return *editor;
    }

    /** Sets a parameter to a value in its own units, as host automation does. */
    void set (const juce::String& id, float plain)
    {
        auto* parameter = processor->parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    float get (const juce::String& id) const
    {
        return processor->parameters.getRawParameterValue (id)->load();
    }

    /** Writes a settings file as an earlier editor would have left it. */
    static void storeSettings (int sizeId, bool animation)
    {
        ZEKPluginSettings stored { settingsFile() };
        stored.setGuiSize (sizeId);
        stored.tree.getOrCreateChildWithName ("gui", nullptr).setProperty ("enable_animation", animation, nullptr);
        ASSERT_TRUE (stored.save());
    }

    /** The parameter IDs of the visible knobs among the big and section knobs,
        and the names of the visible page switches. */
    static std::set<juce::String> shownSectionControls (VantrelZirnaAudioProcessorEditor& e)
    {
        std::set<juce::String> shown;

        for (const auto* id : paramIds::allParameters)
            if (auto* knob = e.getKnob (*id); knob != nullptr && knob->isVisible() && ! isStripKnob (*id))
                shown.insert (*id);

        const std::pair<juce::Component*, const char*> switches[] = {
            { &e.syncButton, "sync" }, { &e.reverseButton, "reverse" },
            { &e.delayModeSwitch, "delayModeSwitch" }, { &e.reverbModeSwitch, "reverbModeSwitch" } };

        for (const auto& [component, name] : switches)
            if (component->isVisible())
                shown.insert (name);

        return shown;
    }

    /** Input, Output and the eight knobs of the bottom strip: on every page. */
    static bool isStripKnob (const juce::String& id)
    {
        using namespace paramIds;
        for (const auto* stripId : { &paramInput, &paramOutput, &paramHighPassFilterCutoff, &paramLowPassFilterCutoff,
                                     &paramDelayHighPassFilterCutoff, &paramDelayLowPassFilterCutoff,
                                     &paramReverbHighPassFilterCutoff, &paramReverbLowPassFilterCutoff,
                                     &paramMagnitude, &paramMix })
            if (*stripId == id)
                return true;
        return false;
    }

    std::unique_ptr<VantrelZirnaAudioProcessor> processor = std::make_unique<VantrelZirnaAudioProcessor>();
    std::unique_ptr<VantrelZirnaAudioProcessorEditor> editor;
};
