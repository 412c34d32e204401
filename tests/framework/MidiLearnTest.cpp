// MIDI learn, MIDI dispatch and live actions of the processor base.
#include <gtest/gtest.h>

#include "engine/processor/ParamIds.h"
#include "PostedMessages.h"
#include "framework/ZEKAudioProcessorBase.h"
#include "support/AllocationCounter.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
using M = juce::ZEKMidiMapping;

// Records the last value each parameter reported to the host (-1: none).
struct HostRecorder : juce::AudioProcessorListener
{
    // Only indices 0 and 1 (gain and other, in creation order) are recorded; any other index is
    // ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        if (juce::isPositiveAndBelow (index, 2))
            sent[(size_t) index] = newValue;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // -1 marks "no report", which no 0..1 parameter value can equal.
    std::array<float, 2> sent { -1.0f, -1.0f };
};

// A processor base with two parameters, "gain" and "other", 0..1, starting at 0.25.
class MidiTestProcessor : public ZEKAudioProcessorBase
{
public:
    // The parameters are added in this order, so gain is index 0 and other is index 1, which
    // HostRecorder relies on. The state root uses the same identifier getPresetTag returns.
    MidiTestProcessor()
    {
        for (auto* id : { "gain", "other" })
            parameters.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID { id, 1 }, id, juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));

        parameters.state = juce::ValueTree (juce::Identifier (paramIds::vantrel_zirna));
        // Attaching the recorder captures every value the base reports to the host.
        addListener (&host);
    }

    ~MidiTestProcessor() override { removeListener (&host); }

    HostRecorder host;

    void releaseResources() override {}
    // The block does nothing but MIDI mapping dispatch. The using declaration keeps the base's
    // other processBlock overloads visible.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override { handleMidiMappings (midi); }
    using juce::AudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    juce::String getPresetTag() override { return paramIds::vantrel_zirna; }

    float value (const juce::String& id) { return parameters.getParameter (id)->getValue(); }

    // Events get timestamps 0, 1, 2 and so on, so the buffer keeps them in the given order. They
    // are all handled in one call, like one audio block.
    void feed (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer buffer;
        int time = 0;

        for (const auto& m : messages)
            buffer.addEvent (m, time++);

        handleMidiMappings (buffer);
    }
};

// In these tests, type 1 drives a parameter, type 2 a live action and type 3 a preset load. Signal
// 1 matches controllers, 2 program changes and 3 note ons, and number is the controller, note or
// program number.
M makeMapping (int type, int signal, const juce::String& data1, int number, int customValue = -1)
{
    M m;
    m.type = type;
    m.signal = signal;
    m.data1 = data1;
    m.number = number;
    m.custom_value = customValue;
    return m;
}

// Signal 0 and number -1 are left for the learning event to fill in.
M learnTemplate (int type, const juce::String& data1, int customValue = -1)
{
    return makeMapping (type, 0, data1, -1, customValue);
}

juce::MidiMessage cc (int number, int value, int channel = 1) { return juce::MidiMessage::controllerEvent (channel, number, value); }
juce::MidiMessage noteOn (int note, int velocity, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }
juce::MidiMessage program (int number, int channel = 1) { return juce::MidiMessage::programChange (channel, number); }

// A preset file of the test processor in a temporary folder.
struct PresetFolder
{
    PresetFolder()
    {
        folder.createDirectory();
    }

    ~PresetFolder() { folder.deleteRecursively(); }

    // Only gain varies between files; other stays at its starting 0.25, so a load changes nothing
    // else.
    juce::File write (const juce::String& name, float gain)
    {
        auto file = folder.getChildFile (name + ".zekpreset");
        file.replaceWithText ("<vantrel_zirna><PARAM id=\"gain\" value=\"" + juce::String (gain) + "\"/>"
                              "<PARAM id=\"other\" value=\"0.25\"/></vantrel_zirna>");
        return file;
    }

    // A nonexistent child of the temp directory, created by the constructor and removed with
    // everything in it by the destructor.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("mapped-", "", false);
};
} // namespace

TEST (MidiDispatch, EventTable)
{
    struct Case
    {
        const char* name;
        std::vector<M> mappings;
        juce::MidiMessage event;
        float gain;    // value "gain" reports to the host, -1 for none
        float other;   // value "other" reports to the host, -1 for none
    };

    // Controller values and velocities are divided by 126 and clamped: 63 gives 0.5, while 127
    // gives about 1.008, clamped to 1. A custom_value of 0 or more replaces the event's value and
    // is clamped too, so 5 gives 1. Channels are ignored, and note offs and velocity-0 note ons do
    // nothing. When two mappings match cc 7, only the last acts, even when it names an unknown
    // parameter.
    const Case cases[] = {
        { "controller value / 126", { makeMapping (1, 1, "gain", 7) }, cc (7, 63), 0.5f, -1.0f },
        { "controller 127 clamps to 1", { makeMapping (1, 1, "gain", 7) }, cc (7, 127), 1.0f, -1.0f },
        { "controller 0", { makeMapping (1, 1, "gain", 7) }, cc (7, 0), 0.0f, -1.0f },
        { "other controller number", { makeMapping (1, 1, "gain", 7) }, cc (8, 63), -1.0f, -1.0f },
        { "channel ignored", { makeMapping (1, 1, "gain", 7) }, cc (7, 63, 16), 0.5f, -1.0f },
        { "note velocity 63 gives 0.5", { makeMapping (1, 3, "gain", 60) }, noteOn (60, 63, 5), 0.5f, -1.0f },
        { "note velocity 127 clamps", { makeMapping (1, 3, "gain", 60) }, noteOn (60, 127), 1.0f, -1.0f },
        { "custom value 1 whatever the velocity", { makeMapping (1, 3, "gain", 60, 1) }, noteOn (60, 10), 1.0f, -1.0f },
        { "custom value 0", { makeMapping (1, 1, "gain", 7, 0) }, cc (7, 100), 0.0f, -1.0f },
        { "custom value above 1 clamps", { makeMapping (1, 1, "gain", 7, 5) }, cc (7, 100), 1.0f, -1.0f },
        { "note off ignored", { makeMapping (1, 3, "gain", 60) }, juce::MidiMessage::noteOff (1, 60, (juce::uint8) 64), -1.0f, -1.0f },
        { "note on velocity 0 ignored", { makeMapping (1, 3, "gain", 60) }, noteOn (60, 0), -1.0f, -1.0f },
        { "signal must match", { makeMapping (1, 3, "gain", 7) }, cc (7, 63), -1.0f, -1.0f },
        { "last matching mapping wins", { makeMapping (1, 1, "gain", 7), makeMapping (1, 1, "other", 7) }, cc (7, 63), -1.0f, 0.5f },
        { "unknown parameter does nothing", { makeMapping (1, 1, "gain", 7), makeMapping (1, 1, "nope", 7) }, cc (7, 63), -1.0f, -1.0f },
        { "program change sets no parameter", { makeMapping (1, 2, "gain", 4) }, program (4), -1.0f, -1.0f },
        { "preset type on a controller does nothing", { makeMapping (3, 1, "gain", 7) }, cc (7, 63), -1.0f, -1.0f },
        { "pitch bend ignored", { makeMapping (1, 1, "gain", 0) }, juce::MidiMessage::pitchWheel (1, 0), -1.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        // A fresh processor per case keeps one case's reports out of the next.
        MidiTestProcessor p;

        for (const auto& m : c.mappings)
            p.midiMappingModel->addMapping (m);

        p.feed ({ c.event });
        EXPECT_EQ (p.host.sent[0], c.gain) << c.name;
        EXPECT_EQ (p.host.sent[1], c.other) << c.name;
    }

    // Drains the messages the cases posted after their processors are gone.
    runPostedMessages();
}

TEST (MidiDispatch, ParameterDispatchDoesNotAllocate)
{
    MidiTestProcessor p;
    p.midiMappingModel->addMapping (makeMapping (1, 1, "gain", 7));
    p.midiMappingModel->addMapping (makeMapping (1, 3, "other", 60));
    // Posted work is drained before counting, so only the dispatch itself is measured.
    runPostedMessages();

    juce::MidiBuffer buffer;
    buffer.addEvent (cc (7, 20), 0);
    buffer.addEvent (noteOn (60, 30), 1);
    // Controller 9 and a note off match no mapping and must also pass without allocating.
    buffer.addEvent (cc (9, 20), 2);
    buffer.addEvent (juce::MidiMessage::noteOff (1, 60), 3);

    // The scope counts heap allocations while it is alive; dispatch on the audio path must make
    // none.
    AllocationCounter::Scope scope;
    p.handleMidiMappings (buffer);
    EXPECT_EQ (scope.count(), 0u);
    // 20 / 126 for the controller and 30 / 126 for the note velocity.
    EXPECT_FLOAT_EQ (p.value ("gain"), 20.0f / 126.0f);
    EXPECT_FLOAT_EQ (p.value ("other"), 30.0f / 126.0f);
}

TEST (MidiLearn, ControllerCompletesAParameterLearn)
{
    MidiTestProcessor p;
    p.startMidiLearn (learnTemplate (1, "gain"));
    EXPECT_TRUE (p.isMidiLearnActive());

    // The learning event completes the learn but is not dispatched as a parameter change.
    p.feed ({ cc (7, 100) });
    EXPECT_FALSE (p.isMidiLearnActive());
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.25f);   // the learning event sets nothing

    // The record reaches the list on the message thread.
    EXPECT_EQ (p.midiMappingModel->getNumMappings(), 0);
    runPostedMessages();

    const auto mappings = p.midiMappingModel->getMappings();
    ASSERT_EQ (mappings.size(), 1);
    EXPECT_EQ (mappings[0].type, 1);
    EXPECT_EQ (mappings[0].signal, 1);
    EXPECT_EQ (mappings[0].number, 7);
    EXPECT_EQ (mappings[0].data1, "gain");
    EXPECT_EQ (mappings[0].custom_value, -1);

    // Once the record is in the list it acts: 63 / 126 gives 0.5.
    p.feed ({ cc (7, 63) });
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.5f);
}

TEST (MidiLearn, ProgramChangeCompletesOnlyALiveActionLearn)
{
    MidiTestProcessor p;

    // A preset learn ignores program changes (and note offs) and stays armed.
    p.startMidiLearn (learnTemplate (3, "/presets/A.zekpreset"));
    // A preset learn (type 3) is not completed by a program change, a note off or a note on with
    // velocity 0.
    p.feed ({ program (5), juce::MidiMessage::noteOff (1, 40), noteOn (40, 0) });
    EXPECT_TRUE (p.isMidiLearnActive());

    p.feed ({ noteOn (40, 90) });
    EXPECT_FALSE (p.isMidiLearnActive());
    // getLearnMapping holds the completed record: signal 3 (note), number 40 and the velocity 90
    // as value. The stored list record has value -1, as checked below.
    EXPECT_EQ (p.getLearnMapping().signal, 3);
    EXPECT_EQ (p.getLearnMapping().number, 40);
    EXPECT_EQ (p.getLearnMapping().value, 90);

    // A live-action template with custom value 4 is completed by program change 9.
    p.startMidiLearn (learnTemplate (2, paramIds::liveScene, 4));
    p.feed ({ program (9) });
    EXPECT_FALSE (p.isMidiLearnActive());

    runPostedMessages();
    const auto mappings = p.midiMappingModel->getMappings();
    ASSERT_EQ (mappings.size(), 2);
    // Records are appended in the order the learns completed.
    EXPECT_EQ (mappings[0].type, 3);
    EXPECT_EQ (mappings[0].signal, 3);
    EXPECT_EQ (mappings[0].value, -1);
    EXPECT_EQ (mappings[1].type, 2);
    EXPECT_EQ (mappings[1].signal, 2);
    EXPECT_EQ (mappings[1].number, 9);
    EXPECT_EQ (mappings[1].custom_value, 4);
}

TEST (MidiLearn, CancelAndReArm)
{
    MidiTestProcessor p;
    p.startMidiLearn (learnTemplate (1, "gain"));
    p.cancelMidiLearn();
    EXPECT_FALSE (p.isMidiLearnActive());
    // After cancelling, cc 7 finds no mapping and no learn, so nothing is added.
    p.feed ({ cc (7, 1) });

    // Arming twice keeps only the second template.
    p.startMidiLearn (learnTemplate (1, "gain"));
    // The second start replaces the first template; cc 9 then completes it with custom value 1.
    p.startMidiLearn (learnTemplate (1, "other", 1));
    p.feed ({ cc (9, 1) });

    runPostedMessages();
    const auto mappings = p.midiMappingModel->getMappings();
    ASSERT_EQ (mappings.size(), 1);
    EXPECT_EQ (mappings[0].data1, "other");
    EXPECT_EQ (mappings[0].custom_value, 1);
    EXPECT_EQ (mappings[0].number, 9);
}

TEST (MidiLearn, BusyListSkipsDispatchButNotLearnThreaded)
{
    MidiTestProcessor p;
    p.midiMappingModel->addMapping (makeMapping (1, 1, "gain", 7));

    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;

    // Another thread holds the list, as the message thread does while loading a file.
    std::thread holder ([&]
    {
        // The holder takes the mapping list's lock and keeps it until release is set.
        const juce::ScopedLock sl (p.midiMappingModel->getLock());
        std::unique_lock<std::mutex> lock (m);
        held = true;
        cv.notify_all();
        cv.wait (lock, [&] { return release; });
    });

    {
        std::unique_lock<std::mutex> lock (m);
        cv.wait (lock, [&] { return held; });
    }

    // While the lock is busy, dispatch skips the event rather than waiting, so gain stays at 0.25.
    p.feed ({ cc (7, 63) });
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.25f);

    // The learn still completes while the list is held; its record is added to the list later.
    p.startMidiLearn (learnTemplate (1, "other"));
    p.feed ({ cc (8, 63) });
    EXPECT_FALSE (p.isMidiLearnActive());

    {
        const std::lock_guard<std::mutex> lock (m);
        release = true;
    }

    cv.notify_all();
    holder.join();

    // After release the mapping acts again (63 / 126 = 0.5). The count of 2 is the added mapping
    // plus the learnt one.
    p.feed ({ cc (7, 63) });
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.5f);
    runPostedMessages();
    EXPECT_EQ (p.midiMappingModel->getNumMappings(), 2);
}

TEST (MidiLearn, ArmCancelWhileFeedingThreaded)
{
    MidiTestProcessor p;
    p.midiMappingModel->addMapping (makeMapping (1, 1, "gain", 7));

    // Built up front: the feeding thread stands in for the audio thread.
    juce::MidiBuffer buffer;
    buffer.addEvent (cc (7, 63), 0);
    buffer.addEvent (noteOn (60, 100), 1);
    buffer.addEvent (cc (8, 20), 2);

    std::atomic<bool> stop { false }, started { false };
    // The feeder calls handleMidiMappings in a tight loop until stop is set, racing every arm and
    // cancel below.
    std::thread feeder ([&]
    {
        started = true;

        while (! stop.load())
            p.handleMidiMappings (buffer);
    });

    while (! started.load())
        std::this_thread::yield();

    const auto a = learnTemplate (1, "gain", -1);
    const auto b = learnTemplate (1, "other", 1);
    int waitedOut = 0;

    // Template b is armed on even rounds and a on odd ones. i % 3 chooses whether the round
    // cancels, waits for completion, or leaves the learn armed.
    for (int i = 0; i < 2000; ++i)
    {
        p.startMidiLearn ((i & 1) != 0 ? a : b);

        if ((i % 3) == 0)
        {
            p.cancelMidiLearn();
        }
        else if ((i % 3) == 1)
        {
            // Let the feeding thread complete this one.
            for (int spin = 0; spin < 100000 && p.isMidiLearnActive(); ++spin)
                std::this_thread::yield();

            waitedOut += p.isMidiLearnActive() ? 0 : 1;

            // The snapshot must be one template whole, never a mix of a's and b's fields.
            const auto seen = p.getLearnMapping();
            EXPECT_TRUE ((seen.data1 == "gain" && seen.custom_value == -1)
                         || (seen.data1 == "other" && seen.custom_value == 1));
        }
        else
        {
            // Left armed: the next arm may meet a completion in progress.
            for (int spin = 0; spin < (i % 7) * 20; ++spin)
                std::this_thread::yield();
        }

        // i % 500 == 0 holds at 0, 500, 1000 and 1500, so with the mapping added before the loop
        // that gives 5 plain records.
        if ((i % 500) == 0)
            p.midiMappingModel->addMapping (makeMapping (1, 1, "gain", 7));
    }

    stop = true;
    feeder.join();
    runPostedMessages();

    // Each learn that was waited for added one record.
    EXPECT_GE (p.midiMappingModel->getNumMappings(), 5 + waitedOut);
    EXPECT_GT (waitedOut, 0);
    // Every learnt record is whole: one template with one event's source.
    for (const auto& m : p.midiMappingModel->getMappings())
    {
        EXPECT_TRUE ((m.data1 == "gain" && m.custom_value == -1) || (m.data1 == "other" && m.custom_value == 1));
        // Signal and number must come from one of the buffer's events: cc 7, cc 8 or note 60.
        EXPECT_TRUE ((m.signal == 1 && (m.number == 7 || m.number == 8)) || (m.signal == 3 && m.number == 60));
    }
}

TEST (MidiLearn, ReadingTheMappingNeverDivertsAnEventThreaded)
{
    // The editor reads the learn mapping on every tick; an event that arrives while it
    // reads must still complete the learn and never reach the mapping it matches.
    MidiTestProcessor p;
    p.midiMappingModel->addMapping (makeMapping (1, 1, "gain", 7));

    juce::MidiBuffer buffer;
    buffer.addEvent (cc (7, 63), 0);

    constexpr int rounds = 3000;
    // Handshake between the threads: armedRound tells the audio thread that this round's learn is
    // armed, and fedRound tells the main thread the buffer was handled.
    std::atomic<int> armedRound { -1 }, fedRound { -1 };
    std::thread audio ([&]
    {
        for (int round = 0; round < rounds; ++round)
        {
            while (armedRound.load() != round)
                std::this_thread::yield();

            p.handleMidiMappings (buffer);
            fedRound.store (round);
        }
    });

    int diverted = 0;

    for (int round = 0; round < rounds; ++round)
    {
        p.startMidiLearn (learnTemplate (1, "other"));
        armedRound.store (round);

        // Reads the learn mapping repeatedly for as long as the audio thread may be handling the
        // event.
        while (fedRound.load() != round)
        {
            const auto seen = p.getLearnMapping();
            ASSERT_EQ (seen.data1, "other");
        }

        // A learn still armed after the feed means the event went somewhere else; it is counted as
        // diverted and cleared.
        if (p.isMidiLearnActive())
        {
            ++diverted;
            p.cancelMidiLearn();
        }

        // Number 7 comes from the buffer's cc 7 event.
        EXPECT_EQ (p.getLearnMapping().number, 7);
    }

    audio.join();
    runPostedMessages();

    EXPECT_EQ (diverted, 0);
    // cc 7 is always consumed by the learn and never reaches the gain mapping.
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.25f);
}

//==============================================================================
TEST (LiveActions, MappedSceneSelectsInTheBrowsedGroupAndLoadsItsPreset)
{
    PresetFolder presets;
    const auto preset = presets.write ("Scene", 0.75f);

    MidiTestProcessor p;
    p.liveModel->groups[1]->scenes[3]->preset = preset.getFullPathName();
    // Type 2 live scene on program change 5; custom value 3 is the scene index.
    p.midiMappingModel->addMapping (makeMapping (2, 2, paramIds::liveScene, 5, 3));

    p.feed ({ program (5) });
    EXPECT_EQ (p.liveModel->activeScene, -1);   // posted, not run on the calling thread

    // The group is read when the posted call runs.
    p.liveModel->currentGroup = 1;
    runPostedMessages();

    EXPECT_EQ (p.liveModel->activeGroup, 1);
    EXPECT_EQ (p.liveModel->activeScene, 3);
    // Selecting the scene loads its preset, which sets gain to 0.75.
    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), preset);
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.75f);
}

TEST (LiveActions, MappedGroupStepsAndUnknownActions)
{
    MidiTestProcessor p;
    // Next group on cc 20, previous group on note 60, and an action name no handler knows on cc
    // 21.
    p.midiMappingModel->addMapping (makeMapping (2, 1, paramIds::liveNextGroup, 20));
    p.midiMappingModel->addMapping (makeMapping (2, 3, paramIds::livePrevGroup, 60));
    p.midiMappingModel->addMapping (makeMapping (2, 1, "liveJump", 21));

    // Three steps forward and one back take group 0 to 3 and then to 2; liveJump changes nothing.
    p.feed ({ cc (20, 1), cc (20, 1), cc (20, 1), noteOn (60, 1), cc (21, 1) });
    runPostedMessages();
    EXPECT_EQ (p.liveModel->currentGroup, 2);

    // performLiveAction posts a step directly, and twelve steps clamp at group 9.
    for (int i = 0; i < 12; ++i)
        p.performLiveAction (makeMapping (2, 0, paramIds::liveNextGroup, 0));

    runPostedMessages();
    EXPECT_EQ (p.liveModel->currentGroup, 9);
}

TEST (LiveActions, MappedPresetLoadsOnTheMessageThread)
{
    PresetFolder presets;
    const auto preset = presets.write ("Mapped", 0.5f);

    MidiTestProcessor p;
    p.midiMappingModel->addMapping (makeMapping (3, 3, preset.getFullPathName(), 61));
    // A mapping with an empty path on note 62 is fed first; the final checks only show the other
    // preset was loaded.
    p.midiMappingModel->addMapping (makeMapping (3, 3, "", 62));

    p.feed ({ noteOn (62, 100), noteOn (61, 100) });
    // Preset loads are posted, so nothing has changed yet when dispatch returns.
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.25f);

    runPostedMessages();
    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), preset);
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.5f);
}

TEST (LiveActions, SceneSelectedOutsideTheSetDoesNothing)
{
    PresetFolder presets;
    MidiTestProcessor p;
    const auto before = p.presetManager->getCurrentPresetFile();

    for (auto* g : p.liveModel->groups)
        for (auto* s : g->scenes)
            s->preset = presets.write ("Any", 0.5f).getFullPathName();

    // The pairs are (scene, group) as sceneSelected takes them: scenes -1 and 6 and groups -1 and
    // 10 lie outside the set.
    for (const auto& [scene, group] : { std::pair { -1, 0 }, { 6, 0 }, { 0, -1 }, { 0, 10 } })
        p.sceneSelected (scene, group);

    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), before);
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.25f);
}

TEST (LiveActions, WorkQueuedForADestroyedProcessorIsHarmless)
{
    {
        MidiTestProcessor p;
        p.midiMappingModel->addMapping (makeMapping (2, 1, paramIds::liveNextGroup, 20));
        p.midiMappingModel->addMapping (makeMapping (3, 1, "/nowhere.zekpreset", 21));
        p.startMidiLearn (learnTemplate (1, "gain"));
        p.feed ({ cc (30, 1), cc (20, 1), noteOn (21, 1) });
        // Leaves queued work behind: a learnt record, a group step, a preset load and a live-scene
        // action.
        p.performLiveAction (makeMapping (2, 0, paramIds::liveScene, 0, 2));
    }

    // A new processor in the same place in memory must not receive the dead one's work.
    alignas (MidiTestProcessor) unsigned char place[sizeof (MidiTestProcessor)];
    {
        auto* first = new (place) MidiTestProcessor();
        first->liveModel->selectScene (0, 0, false);
        first->midiMappingModel->addMapping (makeMapping (2, 1, paramIds::liveNextGroup, 20));
        first->performLiveAction (makeMapping (2, 0, paramIds::liveNextGroup, 0));
        first->feed ({ cc (20, 1) });
        // Destroyed explicitly while its posted group steps are still queued.
        first->~MidiTestProcessor();
    }

    auto* second = new (place) MidiTestProcessor();
    // The second processor's state is taken before draining, so any change caused by the dead
    // processors' work would show.
    const auto group = second->liveModel->currentGroup;
    const auto scene = second->liveModel->activeScene;
    runPostedMessages();

    EXPECT_EQ (second->liveModel->currentGroup, group);
    EXPECT_EQ (second->liveModel->activeScene, scene);
    EXPECT_EQ (second->midiMappingModel->getNumMappings(), 0);
    second->~MidiTestProcessor();
}

//==============================================================================
TEST (LiveState, RestoreLoadsTheNamedFilesAndSelectsTheSceneWithoutLoading)
{
    PresetFolder presets;
    const auto preset = presets.write ("Scene", 0.75f);
    const auto liveFile = presets.folder.getChildFile ("Show.zekliveset");
    const auto midiFile = presets.folder.getChildFile ("Desk.zekmidi");

    juce::MemoryBlock block;
    juce::Array<juce::ZEKMidiMapping> inFile;
    {
        MidiTestProcessor source;
        source.liveModel->groups[2]->scenes[3]->preset = preset.getFullPathName();
        ASSERT_TRUE (source.liveModel->saveToFile (liveFile));
        source.midiMappingModel->addMapping (makeMapping (1, 1, "gain", 7));
        source.midiMappingModel->addMapping (makeMapping (2, 2, paramIds::liveNextGroup, 1));
        ASSERT_TRUE (source.midiMappingModel->saveToFile (midiFile));
        inFile = source.midiMappingModel->getMappings();

        // The saver loads both files and selects scene 2/3 without notifying, so the saved state
        // names the files and the selection.
        MidiTestProcessor saver;
        ASSERT_TRUE (saver.liveModel->loadFromFile (liveFile));
        saver.liveModel->selectScene (2, 3, false);
        ASSERT_TRUE (saver.midiMappingModel->loadFromFile (midiFile));
        saver.getStateInformation (block);
    }

    MidiTestProcessor p;
    const auto presetBefore = p.presetManager->getCurrentPresetFile();
    // A host restores a project's state again and again (undo, reopening, duplicating).
    for (int i = 0; i < 100; ++i)
        p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (p.liveModel->getCurrentFile(), liveFile);
    EXPECT_EQ (p.liveModel->activeGroup, 2);
    EXPECT_EQ (p.liveModel->activeScene, 3);
    // Restoring selects the scene without loading its preset, so neither the preset file nor gain
    // changes.
    EXPECT_EQ (p.presetManager->getCurrentPresetFile(), presetBefore);
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.25f);

    // However often it is restored, the list is exactly the file's, and its mappings act.
    EXPECT_EQ (p.midiMappingModel->getCurrentFile(), midiFile);
    const auto held = p.midiMappingModel->getMappings();
    ASSERT_EQ (held.size(), inFile.size());

    for (int i = 0; i < held.size(); ++i)
        EXPECT_TRUE (held[i].type == inFile[i].type && held[i].signal == inFile[i].signal && held[i].data1 == inFile[i].data1
                     && held[i].number == inFile[i].number && held[i].custom_value == inFile[i].custom_value) << i;

    // cc 7 at 63 gives 0.5, and program 1 steps the restored group 2 to 3.
    p.feed ({ cc (7, 63), program (1) });
    runPostedMessages();
    EXPECT_FLOAT_EQ (p.value ("gain"), 0.5f);
    EXPECT_EQ (p.liveModel->currentGroup, 3);
}
