// zirna_editor_benchmark: what the product editor costs.
//
// Opens the editor of a prepared processor in a window, as a host does, and
// measures: the time from construction to the first paint of the window, the
// first time in a process (in fresh processes, several times, for a median)
// and again after closing it; the memory the open editor holds (and what
// stays held after it closes, and what a second instance's editor adds); the
// peak resident memory of a process that only scans the plug-in (bus layouts,
// parameters and the editor made but never shown, as hosts do when they scan
// plug-ins), of a plain audio run and of a process with the editor open; the
// message thread's work per painted frame while the big knob sweeps from 0 to
// 100 % in one second with the animation on and a tone playing; the CPU time
// per second while the open editor idles with its timers running, with silent
// audio and, with a playing signal that moves the meters and the animation;
// and what a large library of user presets adds to opening the editor (the
// first time the presets are read in the process, and again) and to a click
// on the preset name until its menu is on screen. Audio runs on its own thread
// at real-time pace (48 kHz, 512-sample blocks).
//
// Usage: zirna_editor_benchmark [--results FILE] [--seconds N] [--reopen N]
//                               [--user-presets N] [--runs N] [--cpus LIST]
// It needs an X display (run it under xvfb-run -a). The whole benchmark runs on
// the CPUs of --cpus ("0,1" by default: two cores; "all" for every CPU); the
// first openings, scans and plain runs are made in fresh processes of this
// program, --runs times each (5 by default), and their medians reported. The
// figures replace the "## Editor" section of FILE (default:
// tools/benchmark-results.md); the rest of the file stays as it is.
#include "ScratchUserFolders.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "ui/presets/VantrelPresetMenuComponent.h"
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"
#include "tests/support/X11ErrorTrap.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <vector>

namespace juce
{
// JUCE's dispatcher of the next message on the system queue, the one its own
// dispatch loops call (the shared code is built without modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
[[noreturn]] void fail (const juce::String& message)
{
    std::cerr << "zirna_editor_benchmark: " << message << std::endl;
    std::exit (1);
}

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

/** CPU time of the calling thread, in milliseconds. */
double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

/** Heap in use: blocks in the heap arena and blocks the heap maps on their own. */
double heapMiB()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

/** Resident memory of the process. */
double residentMiB()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (status))
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
    return 0.0;
}

/** Peak resident memory of the process so far. */
double peakResidentMiB()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (status))
        if (line.startsWith ("VmHWM:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
    return 0.0;
}

/** CPU time of every thread of the process, in milliseconds. */
double processCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

juce::String loadAverage()
{
    return juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false);
}

juce::String fixed (double value, int decimals)
{
    return juce::String (value, decimals);
}

/** Runs messages, timers and window events until done() or the time is up. */
template <typename Done>
bool runMessagesUntil (Done done, double timeoutMs)
{
    const auto end = nowMs() + timeoutMs;

    while (! done())
    {
        if (nowMs() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    return true;
}

void runMessagesFor (double ms)
{
    const auto end = nowMs() + ms;
    runMessagesUntil ([end] { return nowMs() >= end; }, ms + 1000.0);
}

/** A processor made as the VST3 wrapper makes it in a host: through the plug-in's
    factory function, which also has the font list read soon after. */
std::unique_ptr<VantrelZirnaAudioProcessor> makeProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    std::unique_ptr<VantrelZirnaAudioProcessor> processor (static_cast<VantrelZirnaAudioProcessor*> (createPluginFilter()));
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

//==============================================================================
/** Calls processBlock at real-time pace, with silence or a 440 Hz tone whose
    level swells and fades (peaks of -6 dB to about -26 dB, a 1.4 s cycle), so that
    the meters keep moving. */
class AudioThread
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    explicit AudioThread (VantrelZirnaAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
        processor.releaseResources();
    }

    std::atomic<bool> playing { false };

    /** CPU time the audio thread has used so far (ms), as of its last block. */
    double getCpuMs() const noexcept { return cpuMs.load(); }

private:
    void run()
    {
        pthread_setname_np (pthread_self(), "Zirna audio");
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double> (blockSize / sampleRate);
        auto next = std::chrono::steady_clock::now();
        double phase = 0.0, swell = 0.0;

        while (! stop)
        {
            const bool tone = playing;
            for (int i = 0; i < blockSize; ++i)
            {
                constexpr auto twoPi = 2.0 * juce::MathConstants<double>::pi;
                const auto level = 0.5 * (0.525 + 0.475 * std::sin (swell));
                const auto sample = tone ? (float) (level * std::sin (phase)) : 0.0f;
                phase = std::fmod (phase + twoPi * 440.0 / sampleRate, twoPi);
                swell = std::fmod (swell + twoPi * 0.7 / sampleRate, twoPi);
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }

            processor.processBlock (buffer, midi);
            cpuMs = threadCpuMs();

            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    }

    VantrelZirnaAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<double> cpuMs { 0.0 };
    std::thread thread;
};

//==============================================================================
/** A host's editor window: holds the editor, follows its size and counts its paint passes. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& e) : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
        setTopLeftPosition (40, 40);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        removeFromDesktop();
        removeChildComponent (&editor);
    }

    void childBoundsChanged (juce::Component* child) override
    {
        setSize (child->getWidth(), child->getHeight());
    }

    void paintOverChildren (juce::Graphics&) override
    {
        if (paints++ == 0)
            firstPaintMs = nowMs();
    }

    int paints = 0;
    double firstPaintMs = 0.0;

private:
    juce::AudioProcessorEditor& editor;
};

/** An editor opened in a host window, and how long that took. */
struct OpenEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    double constructMs = 0.0;    // createEditor
    double firstPaintMs = 0.0;   // from the start of construction to the end of the first paint
    double firstPaintCpuMs = 0.0;// the message thread's CPU time over the same span
};

OpenEditor openEditor (VantrelZirnaAudioProcessor& processor)
{
    OpenEditor open;
    const auto start = nowMs();
    const auto startCpu = threadCpuMs();
    open.editor.reset (processor.createEditorIfNeeded());
    if (open.editor == nullptr)
        fail ("the processor made no editor");
    open.constructMs = nowMs() - start;

    open.window = std::make_unique<HostWindow> (*open.editor);
    if (! runMessagesUntil ([&] { return open.window->paints > 0; }, 10000.0))
        fail ("the editor's window was never painted");
    open.firstPaintMs = open.window->firstPaintMs - start;
    open.firstPaintCpuMs = threadCpuMs() - startCpu;
    return open;
}

void closeEditor (VantrelZirnaAudioProcessor& processor, OpenEditor& open)
{
    open.window.reset();
    processor.editorBeingDeleted (open.editor.get());
    open.editor.reset();
}

struct IdleFigures
{
    double cpuPercent = 0.0;      // message thread CPU time / wall time
    double editorCpuPercent = 0.0;// every thread but the audio thread (message thread, decoding, X) / wall time
    double paintsPerSecond = 0.0; // paint passes of the window
};

/** The message thread's cost, and that of every thread but the audio thread,
    while the open editor idles for the given time. */
IdleFigures measureIdle (HostWindow& window, const AudioThread& audio, double seconds)
{
    const auto paintsBefore = window.paints;
    const auto cpuBefore = threadCpuMs();
    const auto processBefore = processCpuMs() - audio.getCpuMs();
    const auto start = nowMs();
    const auto end = start + seconds * 1000.0;

    // Blocks until the next event: only the work the editor gives the message
    // thread is counted (its timers wake it every 33 ms).
    while (nowMs() < end)
        juce::dispatchNextMessageOnSystemQueue (false);

    const auto wall = nowMs() - start;
    const auto processCpu = processCpuMs() - audio.getCpuMs() - processBefore;
    return { 100.0 * (threadCpuMs() - cpuBefore) / wall, 100.0 * processCpu / wall,
             1000.0 * (window.paints - paintsBefore) / wall };
}

/** The big knob of the Wow/Flutter page swept from 0 to 100 % in one second:
    the message thread's work per painted frame and the gaps between frames. */
struct SweepFigures
{
    int frames = 0;                 // paint passes during the sweep
    double worstFrameWorkMs = 0.0;  // message-thread work between two paints, at most
    double medianFrameWorkMs = 0.0;
    double worstGapMs = 0.0;        // time between two paints, at most
    double worstDispatchMs = 0.0;   // the longest single message
};

/** Sweeps the big knob as a drag does (a new value 60 times a second) while
    the message loop runs, and times every message. */
SweepFigures measureSweep (VantrelZirnaAudioProcessorEditor& editor, HostWindow& window)
{
    editor.selectPage (VantrelZirnaAudioProcessorEditor::wowFlutterPage);
    auto& knob = editor.wowFlutterDepthKnob;
    const auto range = knob.getRange();
    knob.setValue (range.getStart(), juce::sendNotificationSync);
    runMessagesFor (500);

    SweepFigures figures;
    std::vector<double> frameWork;
    double work = 0.0;
    auto paints = window.paints;
    auto lastPaint = nowMs();
    const auto start = nowMs();
    auto nextStep = start;
    const auto end = start + 1000.0;

    const auto timed = [&] (auto&& what)
    {
        const auto before = nowMs();
        const auto handled = what();
        const auto ms = nowMs() - before;
        work += ms;
        figures.worstDispatchMs = juce::jmax (figures.worstDispatchMs, ms);
        return handled;
    };

    while (nowMs() < end + 100.0)
    {
        const auto now = nowMs();
        if (now >= nextStep && now < end + 16.0)
        {
            const auto t = juce::jlimit (0.0, 1.0, (now - start) / 1000.0);
            timed ([&] { knob.setValue (range.getStart() + t * range.getLength(), juce::sendNotificationSync); return true; });
            nextStep += 1000.0 / 60.0;
        }

        if (! timed ([] { return juce::dispatchNextMessageOnSystemQueue (true); }))
            std::this_thread::sleep_for (std::chrono::microseconds (200));

        if (window.paints != paints)
        {
            paints = window.paints;
            frameWork.push_back (work);
            figures.worstGapMs = juce::jmax (figures.worstGapMs, nowMs() - lastPaint);
            lastPaint = nowMs();
            work = 0.0;
        }
    }

    figures.frames = (int) frameWork.size();
    if (! frameWork.empty())
    {
        figures.worstFrameWorkMs = *std::max_element (frameWork.begin(), frameWork.end());
        std::sort (frameWork.begin(), frameWork.end());
        figures.medianFrameWorkMs = frameWork[frameWork.size() / 2];
    }
    return figures;
}

//==============================================================================
/** The product's preset bar inside an editor. */
juce::VantrelPresetMenuComponent* findPresetBar (juce::Component& component)
{
    if (auto* bar = dynamic_cast<juce::VantrelPresetMenuComponent*> (&component))
        return bar;

    for (auto* child : component.getChildren())
        if (auto* bar = findPresetBar (*child))
            return bar;

    return nullptr;
}

/** A right press on the preset name (a left click waits out the double-click
    interval first): the time from the mouse-down until the menu's window is on
    screen and the messages it posted (its paint among them) are handled. */
double clickPresetName (juce::AudioProcessorEditor& editor)
{
    auto* bar = findPresetBar (editor);
    if (bar == nullptr)
        fail ("the editor has no preset bar");

    auto& label = bar->getNameLabel();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (5.0f, 5.0f);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, &label, &label, now, at, now, 1, false);

    auto& modal = *juce::ModalComponentManager::getInstance();
    const auto start = nowMs();
    bar->mouseDown (press);

    const auto menuShown = [&modal]
    {
        auto* window = modal.getNumModalComponents() > 0 ? modal.getModalComponent (0) : nullptr;
        return window != nullptr && window->isShowing();
    };

    if (! runMessagesUntil (menuShown, 10000.0))
        fail ("the preset menu never opened");

    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    const auto ms = nowMs() - start;

    juce::PopupMenu::dismissAllActiveMenus();
    runMessagesUntil ([&modal] { return modal.getNumModalComponents() == 0; }, 10000.0);
    return ms;
}

/** Opening the editor and clicking on the preset name, several times. */
struct PresetLibraryFigures
{
    std::vector<double> openMs, clickMs;
};

PresetLibraryFigures measureOpenAndClick (VantrelZirnaAudioProcessor& processor, int count)
{
    PresetLibraryFigures figures;

    for (int i = 0; i < count; ++i)
    {
        auto open = openEditor (processor);
        figures.openMs.push_back (open.firstPaintMs);
        runMessagesFor (300);
        figures.clickMs.push_back (clickPresetName (*open.editor));
        runMessagesFor (100);
        closeEditor (processor, open);
        runMessagesFor (200);
    }

    return figures;
}

/** Fills the User folder with count presets (banks of 100), each a factory preset's text. */
void writeUserPresets (const juce::File& presetsFolder, int count)
{
    const auto text = presetsFolder.getChildFile ("Factory/FX/Radide.vantrel").loadFileAsString()
                          .replace ("<vantrel_zirna type=\"factory\">", "<vantrel_zirna>");
    if (! text.contains ("<vantrel_zirna>"))
        fail ("the factory preset FX/Radide.vantrel is missing");

    for (int i = 0; i < count; ++i)
    {
        const auto file = presetsFolder.getChildFile ("User")
                              .getChildFile ("Bank " + juce::String (i / 100 + 1))
                              .getChildFile ("Preset " + juce::String (i + 1) + ".vantrel");
        file.getParentDirectory().createDirectory();
        if (! file.replaceWithText (text))
            fail ("cannot write " + file.getFullPathName());
    }
}

double worst (const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element (values.begin(), values.end());
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

/** Replaces the "## Editor" section of the results file (or appends it), keeping the rest. */
void writeSection (const juce::File& file, const juce::String& section)
{
    auto lines = juce::StringArray::fromLines (file.existsAsFile() ? file.loadFileAsString()
                                                                   : juce::String ("# Benchmark results\n"));
    while (! lines.isEmpty() && lines[lines.size() - 1].trim().isEmpty())
        lines.remove (lines.size() - 1);

    int begin = -1, end = lines.size();
    for (int i = 0; i < lines.size(); ++i)
    {
        if (begin < 0 && lines[i].startsWith ("## Editor"))
            begin = i;
        else if (begin >= 0 && lines[i].startsWith ("## "))
        {
            end = i;
            break;
        }
    }

    juce::StringArray result;
    if (begin < 0)
    {
        result = lines;
        result.add ({});
        result.addLines (section.trimEnd());
    }
    else
    {
        for (int i = 0; i < begin; ++i)
            result.add (lines[i]);
        result.addLines (section.trimEnd());
        if (end < lines.size())
            result.add ({});
        for (int i = end; i < lines.size(); ++i)
            result.add (lines[i]);
    }

    file.getParentDirectory().createDirectory();
    if (! file.replaceWithText (result.joinIntoString ("\n") + "\n"))
        fail ("cannot write " + file.getFullPathName());
}
//==============================================================================
// Measurements made in fresh processes of this program (--child MODE). Each
// prints one line "result key=value ..." on stdout.

/** Bus layouts and parameters, as a host's scan asks for them: the layouts it
    might use, the parameters' names, defaults and texts, preparing and a few
    silent blocks, and the editor made and deleted unshown (a VST3 host makes
    the plug-in's view to learn whether it has an editor). */
juce::String childScan()
{
    auto processor = makeProcessor();

    const auto layout = [] (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    int supported = 0;
    for (const auto& l : { layout (stereo, stereo), layout (mono, stereo), layout (mono, mono), layout (stereo, mono) })
        supported += processor->checkBusesLayoutSupported (l) ? 1 : 0;
    processor->setBusesLayout (layout (stereo, stereo));

    juce::StringArray texts;
    for (auto* parameter : processor->getParameters())
        texts.add (parameter->getName (256) + " " + parameter->getText (parameter->getDefaultValue(), 256)
                   + parameter->getLabel());

    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 8; ++i)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
    }

    const bool hasEditor = processor->hasEditor();
    if (hasEditor)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        processor->editorBeingDeleted (editor.get());
    }
    processor->releaseResources();
    processor.reset();

    return "result peak=" + fixed (peakResidentMiB(), 1) + " layouts=" + juce::String (supported)
           + " parameters=" + juce::String (texts.size()) + " editor=" + juce::String ((int) hasEditor);
}

/** A plain audio run: prepared, then two seconds of noise as fast as it goes. */
juce::String childPlain()
{
    auto processor = makeProcessor();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (1);

    for (int block = 0; block < 2 * 48000 / 512; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
        processor->processBlock (buffer, midi);
    }

    processor->releaseResources();
    return "result peak=" + fixed (peakResidentMiB(), 1);
}

/** The first opening of the editor in a process, the heap it then holds, and a
    sweep of the big knob with the animation on and a tone playing; then the
    peak resident memory of the whole run. */
juce::String childFirstOpening()
{
    auto processor = makeProcessor();
    auto audio = std::make_unique<AudioThread> (*processor);
    runMessagesFor (200);

    const auto heapBefore = heapMiB();
    auto open = openEditor (*processor);
    runMessagesFor (1000);
    const auto heapOpen = heapMiB() - heapBefore;

    auto* editor = dynamic_cast<VantrelZirnaAudioProcessorEditor*> (open.editor.get());
    if (editor == nullptr)
        fail ("the processor made no product editor");

    audio->playing = true;
    editor->setAnimationEnabled (true);
    runMessagesFor (500);
    const auto sweep = measureSweep (*editor, *open.window);
    runMessagesFor (500);
    const auto heapAfterSweep = heapMiB() - heapBefore;
    editor->setAnimationEnabled (false);
    audio->playing = false;
    runMessagesFor (100);
    const auto peak = peakResidentMiB();

    closeEditor (*processor, open);
    audio.reset();
    processor.reset();

    return "result first=" + fixed (open.firstPaintMs, 2) + " construct=" + fixed (open.constructMs, 2)
           + " firstcpu=" + fixed (open.firstPaintCpuMs, 2)
           + " heap=" + fixed (heapOpen, 2) + " heapswept=" + fixed (heapAfterSweep, 2) + " peak=" + fixed (peak, 1)
           + " frames=" + juce::String (sweep.frames) + " worstwork=" + fixed (sweep.worstFrameWorkMs, 2)
           + " medianwork=" + fixed (sweep.medianFrameWorkMs, 2) + " worstgap=" + fixed (sweep.worstGapMs, 2)
           + " worstdispatch=" + fixed (sweep.worstDispatchMs, 2);
}

/** Runs this program again with --child mode and returns the key=value pairs of its result line. */
juce::StringPairArray runChild (const juce::String& mode)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { self, "--child", mode }, juce::ChildProcess::wantStdOut))
        fail ("cannot start " + self);

    const auto output = child.readAllProcessOutput();
    if (! child.waitForProcessToFinish (120000) || child.getExitCode() != 0)
        fail ("the " + mode + " run failed: " + output);

    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (! line.startsWith ("result "))
            continue;
        for (const auto& pair : juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("result ", false, false), " ", ""))
            values.set (pair.upToFirstOccurrenceOf ("=", false, false), pair.fromFirstOccurrenceOf ("=", false, false));
    }

    if (values.size() == 0)
        fail ("the " + mode + " run gave no result: " + output);
    return values;
}

/** The values of key over several child runs. */
std::vector<double> valuesOf (const std::vector<juce::StringPairArray>& runs, const char* key)
{
    std::vector<double> values;
    for (const auto& run : runs)
        values.push_back (run[key].getDoubleValue());
    return values;
}

/** Restricts this process (and the processes it starts) to the CPUs of list
    ("0,1", "0-3"); "all" leaves it as it is. Returns the number of CPUs it may use. */
int pinToCpus (const juce::String& list)
{
    if (list == "all")
        return juce::SystemStats::getNumCpus();

    cpu_set_t set;
    CPU_ZERO (&set);
    for (const auto& item : juce::StringArray::fromTokens (list, ",", ""))
    {
        const auto first = (size_t) juce::jmax (0, item.upToFirstOccurrenceOf ("-", false, false).getIntValue());
        const auto last = item.contains ("-") ? (size_t) juce::jmax (0, item.fromFirstOccurrenceOf ("-", false, false).getIntValue())
                                              : first;
        for (auto cpu = first; cpu <= last && cpu < (size_t) CPU_SETSIZE; ++cpu)
            CPU_SET (cpu, &set);
    }

    if (CPU_COUNT (&set) == 0 || sched_setaffinity (0, sizeof (set), &set) != 0)
        fail ("cannot run on the CPUs " + list);
    return CPU_COUNT (&set);
}
} // namespace

int main (int argc, char** argv)
{
    const char* usage = "usage: zirna_editor_benchmark [--results FILE] [--seconds N] [--reopen N] [--user-presets N]"
                        " [--runs N] [--cpus LIST]";
    auto resultsFile = juce::File::getCurrentWorkingDirectory().getChildFile ("tools/benchmark-results.md");
    double idleSeconds = 10.0;
    int reopenCount = 5;
    int userPresetCount = 5000;
    int runs = 5;
    juce::String cpus = "0,1";
    juce::String childMode;

    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String::fromUTF8 (argv[i]);
        const juce::StringArray options { "--results", "--seconds", "--reopen", "--user-presets", "--runs", "--cpus", "--child" };
        if (i + 1 >= argc || ! options.contains (arg))
            fail ("unexpected argument " + arg + "; " + usage);

        const auto value = juce::String::fromUTF8 (argv[++i]);
        if (arg == "--results")
            resultsFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--seconds")
            idleSeconds = juce::jlimit (0.5, 600.0, value.getDoubleValue());
        else if (arg == "--user-presets")
            userPresetCount = juce::jlimit (1, 100000, value.getIntValue());
        else if (arg == "--runs")
            runs = juce::jlimit (1, 50, value.getIntValue());
        else if (arg == "--cpus")
            cpus = value;
        else if (arg == "--child")
            childMode = value;
        else
            reopenCount = juce::jlimit (1, 100, value.getIntValue());
    }

    // Xvfb has no window manager: an X error must not end the process.
    X11ErrorTrap::install();
    if (! X11ErrorTrap::isDisplayAvailable())
        fail ("needs an X display: run it under xvfb-run -a");

    // The editor reads and writes its settings and presets in the user's
    // folders: here, in a temporary folder with the factory presets.
    ScratchUserFolders folders (juce::File (ZIRNA_PRESETS_SOURCE_DIR));
    if (! folders.isValid())
        fail ("cannot create a temporary folder");

    if (childMode.isNotEmpty())
    {
        juce::String result;
        {
            const juce::ScopedJuceInitialiser_GUI juce;
            if (childMode == "scan")
                result = childScan();
            else if (childMode == "plain")
                result = childPlain();
            else if (childMode == "first-opening")
                result = childFirstOpening();
            else
                fail ("no such run: " + childMode);
        }
        std::cout << result << std::endl;
        return 0;
    }

    // Children started below inherit the CPUs.
    const auto numCpus = pinToCpus (cpus);
    const auto loadBefore = loadAverage();
    juce::String section;

    // Fresh processes: scans, plain audio runs, first openings.
    std::vector<juce::StringPairArray> scans, plains, firsts;
    for (int i = 0; i < runs; ++i)
    {
        scans.push_back (runChild ("scan"));
        plains.push_back (runChild ("plain"));
        firsts.push_back (runChild ("first-opening"));
        std::cout << "run " << (i + 1) << ": scan peak " << scans.back()["peak"] << " MiB, plain run peak "
                  << plains.back()["peak"] << " MiB; first opening " << firsts.back()["first"] << " ms, heap "
                  << firsts.back()["heap"] << " MiB, peak " << firsts.back()["peak"] << " MiB; sweep: worst frame "
                  << firsts.back()["worstwork"] << " ms of work, worst gap " << firsts.back()["worstgap"] << " ms" << std::endl;
    }
    const auto loadAfterRuns = loadAverage();

    {
        const juce::ScopedJuceInitialiser_GUI juce;

        auto processor = makeProcessor();
        auto audio = std::make_unique<AudioThread> (*processor);
        runMessagesFor (200);

        // First opening in this process, then idle with silence and with a tone.
        const auto heapBefore = heapMiB();
        const auto residentBefore = residentMiB();
        auto first = openEditor (*processor);
        runMessagesFor (1000);
        const auto heapOpen = heapMiB() - heapBefore;
        const auto residentOpen = residentMiB() - residentBefore;
        std::cout << "first opening: " << fixed (first.firstPaintMs, 1) << " ms to the first paint" << std::endl;

        const auto silent = measureIdle (*first.window, *audio, idleSeconds);
        std::cout << "idle, silent: " << fixed (silent.cpuPercent, 2) << " % of one core" << std::endl;
        audio->playing = true;
        runMessagesFor (500);
        const auto playing = measureIdle (*first.window, *audio, idleSeconds);
        std::cout << "idle, playing: " << fixed (playing.cpuPercent, 2) << " % of one core" << std::endl;

        // The settings menu's animation (off unless the user turns it on), with the tone.
        auto* productEditor = dynamic_cast<VantrelZirnaAudioProcessorEditor*> (first.editor.get());
        if (productEditor == nullptr)
            fail ("the processor made no product editor");
        productEditor->setAnimationEnabled (true);
        runMessagesFor (500);
        const auto animated = measureIdle (*first.window, *audio, idleSeconds);
        std::cout << "animation on: " << fixed (animated.cpuPercent, 2) << " % of one core" << std::endl;
        productEditor->setAnimationEnabled (false);
        audio->playing = false;
        runMessagesFor (200);

        closeEditor (*processor, first);
        runMessagesFor (500);
        const auto heapClosed = heapMiB() - heapBefore;

        // Opened again after closing, a few times.
        std::vector<double> reopenMs, reopenConstructMs;
        for (int i = 0; i < reopenCount; ++i)
        {
            auto again = openEditor (*processor);
            reopenMs.push_back (again.firstPaintMs);
            reopenConstructMs.push_back (again.constructMs);
            runMessagesFor (300);
            closeEditor (*processor, again);
            runMessagesFor (200);
        }
        std::cout << "re-opening: " << fixed (median (reopenMs), 1) << " ms to the first paint (median)" << std::endl;

        // Two instances with their editors open at once: what the second adds.
        auto one = openEditor (*processor);
        runMessagesFor (300);
        auto secondProcessor = makeProcessor();
        secondProcessor->prepareToPlay (AudioThread::sampleRate, AudioThread::blockSize);
        runMessagesFor (300);
        const auto heapOneOpen = heapMiB();
        auto two = openEditor (*secondProcessor);
        runMessagesFor (500);
        const auto heapSecond = heapMiB() - heapOneOpen;
        closeEditor (*secondProcessor, two);
        closeEditor (*processor, one);
        secondProcessor.reset();
        runMessagesFor (300);

        // A library of user presets: opening with the factory set alone, then with
        // the user presets (first while none of them was read before in the
        // process, then again), and a click on the preset name each time.
        const auto factoryOnly = measureOpenAndClick (*processor, reopenCount);
        writeUserPresets (processor->presetManager->getPresetsFolder(), userPresetCount);
        auto firstWithLibrary = openEditor (*processor);
        const auto immediateClickMs = clickPresetName (*firstWithLibrary.editor);
        runMessagesFor (300);
        closeEditor (*processor, firstWithLibrary);
        runMessagesFor (300);
        const auto withLibrary = measureOpenAndClick (*processor, reopenCount);

        const auto factoryOpenMs = median (factoryOnly.openMs);
        const auto libraryFirstExtraMs = firstWithLibrary.firstPaintMs - factoryOpenMs;
        const auto libraryAgainExtraMs = median (withLibrary.openMs) - factoryOpenMs;
        const auto libraryClickWorstMs = worst (withLibrary.clickMs);
        std::cout << "opening with " << userPresetCount << " user presets: " << fixed (firstWithLibrary.firstPaintMs, 1)
                  << " ms the first time, " << fixed (median (withLibrary.openMs), 1) << " ms again (factory set alone "
                  << fixed (factoryOpenMs, 1) << " ms); a right press on the name: " << fixed (median (withLibrary.clickMs), 1)
                  << " ms (factory set alone " << fixed (median (factoryOnly.clickMs), 1) << " ms; at once after the first opening "
                  << fixed (immediateClickMs, 1) << " ms)" << std::endl;

        audio.reset();
        processor.reset();
        runMessagesFor (200);

        const auto worstReopen = worst (reopenMs);
        const auto pass = [] (bool ok) { return ok ? "met" : "**missed**"; };

        // Figures of the fresh processes: median, and the spread over the runs.
        const auto spread = [] (const std::vector<double>& values, int decimals)
        {
            const auto [lo, hi] = std::minmax_element (values.begin(), values.end());
            return fixed (median (values), decimals) + " (" + fixed (*lo, decimals) + "-" + fixed (*hi, decimals) + ")";
        };
        const auto firstMs = valuesOf (firsts, "first");
        const auto firstHeap = valuesOf (firsts, "heap");
        const auto openPeak = valuesOf (firsts, "peak");
        const auto scanPeak = valuesOf (scans, "peak");
        const auto plainPeak = valuesOf (plains, "peak");
        const auto sweepWork = valuesOf (firsts, "worstwork");
        const auto sweepGap = valuesOf (firsts, "worstgap");
        const auto cpusText = cpus == "all" ? juce::String ("every CPU") : "CPUs " + cpus;

        section << "## Editor (`zirna_editor_benchmark`, under Xvfb)\n\n"
                << "The editor in a window of its own, as a host opens it, with audio at 48 kHz / 512 running on its own thread; "
                << "the processor is made as the VST3 wrapper makes it, and runs 200 ms before its editor first opens. "
                << "The whole benchmark ran on " << numCpus << " of the machine's " << juce::SystemStats::getNumCpus()
                << " logical CPUs (" << cpusText << "), which other work shared: load average " << loadBefore
                << " before the run, " << loadAfterRuns << " after the fresh processes, " << loadAverage() << " at the end.\n\n"
                << "Fresh processes, " << runs << " of each kind, median (lowest-highest). A first opening opens the editor, "
                << "idles a second, then turns the animation on, plays a swelling tone and sweeps the Wow/Flutter big knob "
                << "from 0 to 100 % in one second (a new value 60 times a second, as a drag gives them); a frame's work is "
                << "the message thread's time between two paints of the window. A scan asks for the bus layouts, the "
                << "parameters' names and texts, prepares, runs a few silent blocks and makes the editor without showing "
                << "it (as a VST3 host does to learn whether there is one); a plain run prepares and processes two seconds "
                << "of noise.\n\n"
                << "| Figure | Value | Target |\n|---|---|---|\n"
                << "| First opening in a process: construction to first paint | " << spread (firstMs, 1)
                << " ms (construction " << fixed (median (valuesOf (firsts, "construct")), 1) << " ms; the message thread's CPU time "
                << fixed (median (valuesOf (firsts, "firstcpu")), 1) << " ms) | at most 150 ms: "
                << pass (median (firstMs) <= 150.0) << " |\n"
                << "| Memory held by the open editor, first instance (heap) | " << spread (firstHeap, 1)
                << " MiB | at most 48 MiB: " << pass (median (firstHeap) <= 48.0) << " |\n"
                << "| The same after the sweep, with the animation and the tone (heap) | "
                << spread (valuesOf (firsts, "heapswept"), 1) << " MiB | |\n"
                << "| Peak resident memory of the process with the editor open (to the end of the sweep) | "
                << spread (openPeak, 1) << " MiB | at most 160 MiB: " << pass (median (openPeak) <= 160.0) << " |\n"
                << "| Peak resident memory of a scan | " << spread (scanPeak, 1) << " MiB | at most 100 MiB: "
                << pass (median (scanPeak) <= 100.0) << " |\n"
                << "| Peak resident memory of a plain audio run | " << spread (plainPeak, 1) << " MiB | |\n"
                << "| Sweep: the longest frame's work, per run | " << spread (sweepWork, 1)
                << " ms (median frame " << fixed (median (valuesOf (firsts, "medianwork")), 1) << " ms; longest single message "
                << fixed (worst (valuesOf (firsts, "worstdispatch")), 1) << " ms) | at most 33 ms: " << pass (worst (sweepWork) <= 33.0) << " |\n"
                << "| Sweep: frames painted in its second; the longest time between two | "
                << fixed (median (valuesOf (firsts, "frames")), 0) << "; " << spread (sweepGap, 1) << " ms | for information |\n"
                << "\nOne process, one editor after another:\n\n"
                << "| Figure | Value | Target |\n|---|---|---|\n"
                << "| First opening in this process: construction to first paint | " << fixed (first.firstPaintMs, 1)
                << " ms (construction " << fixed (first.constructMs, 1) << " ms) | |\n"
                << "| Opened again after closing: construction to first paint, median of " << reopenCount << " (worst) | "
                << fixed (median (reopenMs), 1) << " ms (" << fixed (worstReopen, 1) << " ms; construction "
                << fixed (median (reopenConstructMs), 1) << " ms) | at most 50 ms: " << pass (median (reopenMs) <= 50.0) << " |\n"
                << "| Memory held by the open editor (heap; resident) | " << fixed (heapOpen, 1) << " MiB; "
                << fixed (residentOpen, 1) << " MiB | |\n"
                << "| Still held after it closes (frames cached for re-opening) | " << fixed (heapClosed, 1) << " MiB | |\n"
                << "| A second instance's editor, open beside the first (heap) | " << fixed (heapSecond, 1) << " MiB | |\n"
                << "| Idle open editor, silent audio: message thread CPU; every thread but the audio thread | "
                << fixed (silent.cpuPercent, 2) << " %; " << fixed (silent.editorCpuPercent, 2) << " % of one core ("
                << fixed (silent.paintsPerSecond, 1) << " paints/s) | under 2 %: " << pass (silent.cpuPercent < 2.0) << " |\n"
                << "| Idle open editor, a swelling tone playing (meters, ring and halo moving): message thread; every thread but the audio thread | "
                << fixed (playing.cpuPercent, 2) << " %; " << fixed (playing.editorCpuPercent, 2) << " % of one core ("
                << fixed (playing.paintsPerSecond, 1) << " paints/s) | for information |\n"
                << "| Open editor with the animation turned on and the tone playing: message thread; every thread but the audio thread | "
                << fixed (animated.cpuPercent, 2) << " %; " << fixed (animated.editorCpuPercent, 2) << " % of one core ("
                << fixed (animated.paintsPerSecond, 1) << " paints/s) | for information |\n"
                << "\nA library of " << userPresetCount << " user presets (banks of 100) beside the factory set; "
                << "openings are construction to first paint with the filmstrips already decoded, a click is the mouse-down "
                << "on the preset name until the menu's window is on screen. The preset bar reads the preset files after "
                << "opening, 8 ms at a time with pauses for input and painting, and builds its list of presets when first "
                << "needed.\n\n"
                << "| Figure | Value | Target |\n|---|---|---|\n"
                << "| Opening with the factory set alone, median of " << reopenCount << " (worst) | " << fixed (factoryOpenMs, 1)
                << " ms (" << fixed (worst (factoryOnly.openMs), 1) << " ms) | |\n"
                << "| Opening with the user presets, the first time they are read in the process | "
                << fixed (firstWithLibrary.firstPaintMs, 1) << " ms (" << fixed (libraryFirstExtraMs, 1)
                << " ms more) | at most 250 ms more: " << pass (libraryFirstExtraMs <= 250.0) << " |\n"
                << "| Opening with the user presets again, median of " << reopenCount << " (worst) | "
                << fixed (median (withLibrary.openMs), 1) << " ms (" << fixed (worst (withLibrary.openMs), 1) << " ms; "
                << fixed (libraryAgainExtraMs, 1) << " ms more) | at most 250 ms more: " << pass (libraryAgainExtraMs <= 250.0) << " |\n"
                << "| Right press on the preset name to the menu on screen, factory set alone, median (worst) | "
                << fixed (median (factoryOnly.clickMs), 1) << " ms (" << fixed (worst (factoryOnly.clickMs), 1) << " ms) | |\n"
                << "| Right press on the preset name with the user presets, 300 ms after opening, median of " << reopenCount << " (worst) | "
                << fixed (median (withLibrary.clickMs), 1) << " ms (" << fixed (libraryClickWorstMs, 1)
                << " ms) | under 150 ms: " << pass (libraryClickWorstMs < 150.0) << " |\n"
                << "| Right press on the preset name at once after the first paint of the first opening with the user presets "
                << "(the files not yet read ahead) | " << fixed (immediateClickMs, 1) << " ms | for information |\n";
    }

    writeSection (resultsFile, section);
    std::cout << "Results written to " << resultsFile.getFullPathName() << std::endl;
    return 0;
}
