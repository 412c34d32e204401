// The MIDI-learn overlay and its per-tick driver, fed by a processor's learn state.
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "framework/ZEKAudioProcessorBase.h"
#include "support/UiTestSupport.h"
#include "ui/panels/MidiLearnDisplay.h"
#include "ui/panels/ZEKMidiLearnComponent.h"

#include <atomic>
#include <thread>

namespace
{
using M = juce::ZEKMidiMapping;
using Display = ZEK::MidiLearnDisplay;

// A processor base that runs MIDI learn and dispatch in its processBlock.
class LearningProcessor : public ZEKAudioProcessorBase
{
public:
    // One float parameter, gain, from 0 to 1 with a default of 0.25, gives the learns a parameter
    // id to target.
    LearningProcessor()
    {
        parameters.createAndAddParameter (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "gain", 1 }, "gain", juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));
        parameters.state = juce::ValueTree ("LearnTest");
    }

    void releaseResources() override {}
    // Only mapping handling runs here, so feeding an event is what completes an armed learn. The
    // using line keeps the base class's other processBlock overloads visible.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override { handleMidiMappings (midi); }
    using juce::AudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    juce::String getPresetTag() override { return "LearnTest"; }

    // Wraps one message at sample 0 in a 2-channel, 32-sample block and runs it on the calling
    // thread.
    void feed (const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> audio (2, 32);
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        processBlock (audio, midi);
    }
};

// Only the type and data1, the target's id, are filled in. Every other field keeps its default.
M learnTemplate (int type, const juce::String& data1)
{
    M m;
    m.type = type;
    m.data1 = data1;
    return m;
}

// The editor's main container (600 x 864) with the hidden overlay and, added
// after it, another child that the overlay must come in front of.
struct LearnOverlay : ::testing::Test
{
    LearnOverlay()
    {
        container.setSize (600, 864);
        // The overlay is added hidden and before the page, so the page starts in front and the
        // tests can see the overlay being brought forward.
        container.addChildComponent (overlay);
        container.addAndMakeVisible (page);
        Display::attach (processor, overlay);
    }

    // Runs whatever the cancel button or the learns posted, while the processor and the overlay
    // still exist.
    ~LearnOverlay() override { runPostedMessages(); }

    void tick() { Display::tick (processor, overlay, container); }

    LearningProcessor processor;
    juce::Component container, page;
    juce::ZEKMidiLearnComponent overlay;
};
} // namespace

TEST_F (LearnOverlay, ListensThenShowsEachDetectedEventForItsTime)
{
    struct Case
    {
        int type;
        juce::MidiMessage event;
        const char* text;
    };

    // Each text reads type, #number, name text, then "detected". CC and PC have no name, which
    // leaves two spaces; notes add their name in parentheses.
    const Case cases[] = {
        { M::typeParameter, juce::MidiMessage::controllerEvent (1, 7, 100), "CC #7  detected" },
        { M::typeParameter, juce::MidiMessage::noteOn (3, 62, (juce::uint8) 90), "Note #62 (D3) detected" },
        { M::typeLiveAction, juce::MidiMessage::programChange (1, 5), "PC #5  detected" },
        { M::typePreset, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), "Note #60 (C3) detected" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        tick();
        EXPECT_FALSE (overlay.isVisible());   // nothing armed, nothing shown

        processor.startMidiLearn (learnTemplate (c.type, "gain"));
        tick();
        ASSERT_TRUE (overlay.isVisible());
        // The overlay covers the whole container and is moved to the end of its children, which is
        // the front.
        EXPECT_EQ (overlay.getBounds(), container.getLocalBounds());
        EXPECT_EQ (container.getChildren().getLast(), &overlay);
        EXPECT_EQ (overlay.getDisplayText(), "Listening...");

        tick();   // still armed: still listening
        EXPECT_EQ (overlay.getDisplayText(), "Listening...");

        processor.feed (c.event);
        tick();
        EXPECT_EQ (overlay.getDisplayText(), c.text);
        EXPECT_TRUE (overlay.isTimerRunning());
        // The detected text stays for 1500 ms before the timer hides the overlay.
        EXPECT_EQ (overlay.getTimerInterval(), 1500);

        // Within the display time a second event changes nothing, and later
        // ticks leave the text as it is.
        overlay.showDetected ("CC", 9, "");
        EXPECT_EQ (overlay.getDisplayText(), c.text);
        tick();
        EXPECT_EQ (overlay.getDisplayText(), c.text);

        overlay.timerCallback();   // the display time is over
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_FALSE (overlay.isTimerRunning());
        tick();
        EXPECT_FALSE (overlay.isVisible());

        // Puts the page back in front, so the next case checks again that the overlay is raised.
        page.toFront (false);   // the next learn brings the overlay forward again
    }
}

TEST_F (LearnOverlay, CancelHidesAtOnceAndLaterTicksStayHidden)
{
    processor.startMidiLearn (learnTemplate (M::typeParameter, "gain"));
    tick();
    ASSERT_TRUE (overlay.isVisible());

    overlay.cancelButton.triggerClick();   // delivered through the message loop
    runPostedMessages();
    EXPECT_FALSE (overlay.isVisible());
    // Cancelling also ends the learn on the processor.
    EXPECT_FALSE (processor.isMidiLearnActive());

    processor.feed (juce::MidiMessage::controllerEvent (1, 7, 100));
    for (int i = 0; i < 3; ++i)
        tick();

    EXPECT_FALSE (overlay.isVisible());
    runPostedMessages();
    // The event fed after the cancel added no mapping, even once the posted messages have run.
    EXPECT_EQ (processor.midiMappingModel->getNumMappings(), 0);
}

TEST_F (LearnOverlay, ALearnArmedRightAfterACancelShowsItsOwnEvent)
{
    // Cancelled while the last event was still on screen: its display time
    // must neither hide the next learn early nor swallow its event.
    processor.startMidiLearn (learnTemplate (M::typeParameter, "gain"));
    tick();
    processor.feed (juce::MidiMessage::controllerEvent (1, 7, 100));
    tick();
    ASSERT_TRUE (overlay.isTimerRunning());
    // Cancelling stops the display timer, so it can no longer fire during the next learn.
    overlay.buttonClicked (&overlay.cancelButton);
    EXPECT_FALSE (overlay.isTimerRunning());

    processor.startMidiLearn (learnTemplate (M::typeParameter, "gain"));
    tick();
    EXPECT_EQ (overlay.getDisplayText(), "Listening...");
    processor.feed (juce::MidiMessage::controllerEvent (1, 11, 100));
    tick();
    EXPECT_EQ (overlay.getDisplayText(), "CC #11  detected");
}

TEST (MidiLearnDisplay, TypeTextsAndNoteNames)
{
    EXPECT_EQ (Display::getTypeText (1), "CC");
    EXPECT_EQ (Display::getTypeText (2), "PC");
    EXPECT_EQ (Display::getTypeText (3), "Note");
    EXPECT_EQ (Display::getTypeText (0), "");
    // Only types 1 to 3 have a text.
    EXPECT_EQ (Display::getTypeText (4), "");

    // The octave is number / 12 - 2. For example, 62 is 5 remainder 2, so D3; 0 gives C-2; 127 is
    // 10 remainder 7, so G8. Anything outside 0 to 127 gives an empty name.
    const std::pair<int, const char*> notes[] = {
        { 60, "C3" }, { 62, "D3" }, { 61, "C#3" }, { 70, "A#3" }, { 0, "C-2" }, { 127, "G8" },
        { -1, "" }, { 128, "" }, { 1000, "" },
    };

    for (const auto& [number, name] : notes)
        EXPECT_EQ (Display::getNoteName (number), name) << number;
}

TEST (ZEKMidiLearnComponent, ShowDetectedTextsAndTheNoteNameInParentheses)
{
    juce::ZEKMidiLearnComponent overlay;
    EXPECT_FALSE (overlay.detected);
    EXPECT_EQ (overlay.number, -1);
    EXPECT_EQ (overlay.getDisplayText(), "Listening...");

    // The empty type leaves the leading space, and -1 is printed as it is.
    overlay.showDetected ("", -1, "");   // an unknown event keeps the layout
    EXPECT_EQ (overlay.getDisplayText(), " #-1  detected");
    // Ends the display, since a showDetected within it would be ignored.
    overlay.timerCallback();

    overlay.showDetected ("Note", 62, "D3");
    EXPECT_EQ (overlay.nameText, "(D3)");
    EXPECT_EQ (overlay.getDisplayText(), "Note #62 (D3) detected");

    overlay.showListening();
    EXPECT_EQ (overlay.getDisplayText(), "Listening...");
}

TEST (ZEKMidiLearnComponent, LayoutAndPaint)
{
    juce::ZEKMidiLearnComponent overlay;
    EXPECT_EQ (overlay.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (overlay.cancelButton.findColour (juce::TextButton::buttonColourId), juce::Colours::black);
    EXPECT_EQ (overlay.cancelButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffc0c0c0));
    EXPECT_TRUE (overlay.cancelButton.isVisible());

    // 600 x 864: a 60 x 60 button centred across, its top at (int) (864 x 0.13 x 5.6) = 628.
    overlay.setBounds (0, 0, 600, 864);
    EXPECT_EQ (overlay.cancelButton.getBounds(), juce::Rectangle<int> (270, 628, 60, 60));
    overlay.setSize (420, 604);
    // At 420 x 604 the button shrinks to 42. Across: (420 - 42) / 2 = 189. Top: 604 x 0.13 x 5.6 =
    // 439.7, cut to 439.
    EXPECT_EQ (overlay.cancelButton.getBounds(), juce::Rectangle<int> (189, 439, 42, 42));

    // Darkened everywhere; the white text only in its band (y 60 to 277) above the button.
    const auto image = UiTest::snapshot (overlay);
    const auto corner = image.getPixelAt (2, 2);
    // Alpha 204 with no red: a dark fill laid over the whole overlay.
    EXPECT_EQ (corner.getAlpha(), 204);
    EXPECT_EQ (corner.getRed(), 0);
    EXPECT_TRUE (UiTest::hasWhiteIn (image, { 0, 60, 420, 217 }));
    EXPECT_FALSE (UiTest::hasWhiteIn (image, { 0, 0, 420, 60 }));
    EXPECT_FALSE (UiTest::hasWhiteIn (image, { 0, 277, 420, 162 }));
}

// The audio thread completes learns while the editor thread keeps ticking. Each tick must show
// either the listening text or the right detected one.
TEST (MidiLearnOverlayThreaded, TicksWhileTheAudioThreadCompletesLearns)
{
    LearningProcessor processor;
    juce::Component container;
    juce::ZEKMidiLearnComponent overlay;
    container.setSize (600, 864);
    container.addChildComponent (overlay);
    Display::attach (processor, overlay);

    // Built up front: the audio thread only reads them.
    juce::MidiBuffer events[3];
    events[0].addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    events[1].addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 5);
    events[2].addEvent (juce::MidiMessage::programChange (1, 5), 9);
    const juce::String expected[3] = { "CC #7  detected", "Note #62 (D3) detected", "PC #5  detected" };

    constexpr int rounds = 1000;
    // armedRound lets the audio thread process a round only after it is armed. fedRound tells this
    // thread that the round's block has finished.
    std::atomic<int> armedRound { -1 }, fedRound { -1 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);

        for (int round = 0; round < rounds; ++round)
        {
            while (armedRound.load() != round)
                std::this_thread::yield();

            // Processes this round's events on the audio thread, against the learn armed just
            // before.
            processor.processBlock (buffer, events[round % 3]);
            fedRound.store (round);
        }
    });

    // Counts ticks made while the audio block may still be running. The final check needs at least
    // one, so the race was really exercised.
    int overlapping = 0;

    for (int round = 0; round < rounds; ++round)
    {
        // A live-action learn takes all three kinds of event.
        processor.startMidiLearn (learnTemplate (M::typeLiveAction, "liveScene"));
        Display::tick (processor, overlay, container);
        ASSERT_TRUE (overlay.isVisible());
        armedRound.store (round);

        // The editor keeps ticking while the audio thread completes the learn.
        while (fedRound.load() != round)
        {
            Display::tick (processor, overlay, container);
            const auto text = overlay.getDisplayText();
            ASSERT_TRUE (text == "Listening..." || text == expected[round % 3]) << text;
            ++overlapping;
        }

        // Once fedRound says the block is done, one more tick must show the detected text.
        Display::tick (processor, overlay, container);
        ASSERT_EQ (overlay.getDisplayText(), expected[round % 3]);
        // Ends the display at once, hiding the overlay before the next round arms.
        overlay.timerCallback();
        ASSERT_FALSE (overlay.isVisible());
    }

    audio.join();
    runPostedMessages();
    // One mapping per round: every learn was completed, with none lost or duplicated.
    EXPECT_EQ (processor.midiMappingModel->getNumMappings(), rounds);
    EXPECT_GT (overlapping, 0);
}
