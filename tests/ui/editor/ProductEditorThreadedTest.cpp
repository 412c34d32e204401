// Host automation reaching the product editor from another thread: while the
// editor ticks, and after it has closed. Runs under the thread sanitizer too.
#include "tests/ui/editor/ProductEditorTestSupport.h"

#include <atomic>
#include <thread>

namespace
{
using ProductEditorThreaded = ProductEditorFixture;

/** Automates the listened parameters and a few others from its own thread,
    as a host's audio thread does, until stopped. */
class HostAutomation
{
public:
    explicit HostAutomation (VantrelZirnaAudioProcessor& p) : processor (p) {}
    ~HostAutomation() { stop(); }

    void start()
    {
        running = true;
        thread = std::thread ([this]
        {
            juce::Random random (7);
            using namespace paramIds;
            const juce::String* ids[] = { &paramModFXMode, &paramDelayMode, &paramReverbMode, &paramTapeDelaySync,
                                          &paramFilterMode, &paramPower, &paramDelayMix, &paramMagnitude,
                                          &paramTapeDelayTime, &paramMix };

            while (running)
            {
                for (const auto* id : ids)
                    processor.parameters.getParameter (*id)->setValueNotifyingHost (random.nextFloat());

                processor.inputLevel = random.nextFloat();
                processor.outputLevel = random.nextFloat();
                ++rounds;
            }
        });
    }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    /** Sets parameters (normalised values) on a thread of its own and waits for it. */
    void setFromAnotherThread (std::vector<std::pair<const juce::String*, float>> values)
    {
        std::thread ([&] {
            for (const auto& [id, value] : values)
                processor.parameters.getParameter (*id)->setValueNotifyingHost (value);
        }).join();
    }

    std::atomic<int> rounds { 0 };

private:
    VantrelZirnaAudioProcessor& processor;
    std::atomic<bool> running { false };
    std::thread thread;
};

struct Look
{
    std::set<juce::String> shown;
    juce::StringArray captions;
    bool pre, post, glow, ring, meters;

    explicit Look (VantrelZirnaAudioProcessorEditor& e)
        : shown (ProductEditorFixture::shownSectionControls (e)),
          captions (e.captionA.getText(), e.captionB.getText(), e.captionC.getText(), e.captionD.getText()),
          pre (e.preButton.getToggleState()), post (e.postButton.getToggleState()),
          glow (e.glowStrip->isVisible()), ring (e.ringStrip->isVisible()), meters (e.inputMeter.isVisible())
    {
    }

    bool operator== (const Look& o) const
    {
        return shown == o.shown && captions == o.captions && pre == o.pre && post == o.post
               && glow == o.glow && ring == o.ring && meters == o.meters;
    }
};
} // namespace

TEST_F (ProductEditorThreaded, HostAutomationWhileTheEditorTicksAndAfterItCloses)
{
    processor->guiLastView = 2;
    auto& e = open();

    HostAutomation host (*processor);
    host.start();

    // The editor ticks (its own timer and direct calls) while the host automates.
    const auto end = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < end || host.rounds < 50)
    {
        runMessageLoopFor (5);
        e.updateEditor();
    }

    host.stop();

    // The last changes, made on another thread, show at the next tick as the
    // same changes made on the message thread do: an editor opened now on the
    // same parameters shows them.
    using namespace paramIds;
    host.setFromAnotherThread ({ { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 1.0f }, { &paramFilterMode, 0.0f },
                                 { &paramPower, 0.0f }, { &paramModFXMode, 1.0f }, { &paramReverbMode, 1.0f } });
    e.updateEditor();

    EXPECT_EQ (e.getCurrentPage(), 2);
    EXPECT_TRUE (shownSectionControls (e).count (paramTapeDelayNote));
    EXPECT_TRUE (e.preButton.getToggleState());
    EXPECT_FALSE (e.glowStrip->isVisible());

    auto reference = std::make_unique<VantrelZirnaAudioProcessorEditor> (*processor, processor->parameters);
    runPostedMessages();
    EXPECT_TRUE (Look (e) == Look (*reference));

    for (int page = 0; page < 4; ++page)
    {
        SCOPED_TRACE (page);
        e.selectPage (page);
        reference->selectPage (page);
        EXPECT_TRUE (Look (e) == Look (*reference));
    }

    reference.reset();

    // Automation goes on while the editor closes and after it has gone.
    host.start();
    runMessageLoopFor (100);
    editor.reset();
    runMessageLoopFor (100);
    const auto roundsAfterClosing = host.rounds.load();
    runMessageLoopFor (100);
    host.stop();
    EXPECT_GT (host.rounds.load(), roundsAfterClosing);
}
