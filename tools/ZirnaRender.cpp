// zirna_render: runs the Vantrel Zirna processor over an audio file (or a
// built-in demo signal) and writes the result as a WAV file.
//
//   zirna_render [--input in.wav] --output out.wav [--preset file.vantrel]
//                [--rate Hz] [--block samples] [paramId=value ...]
//
// Errors print one line and exit non-zero; no partial output file is left.
#include "engine/processor/VantrelZirnaAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
// Settings collected by parseArguments. Each file stays an empty juce::File() when its option is
// absent, and main compares against that to choose between an input file and the demo signal, and
// to decide whether to load a preset.
struct Options
{
    juce::File input, output, preset;
    double rate = 48000.0;
    // Only --rate sets this, so main can tell an explicit rate from the 48000 default and reject
    // one that disagrees with the input file's own rate.
    bool rateGiven = false;
    int block = 512;
    // Keeps only the last value given for each ID. overrideOrder records every ID in command-line
    // order, repeats included, so main applies them in that order, each time using the final
    // value.
    juce::StringPairArray overrides;
    juce::StringArray overrideOrder;
};

// Prints one prefixed line to stderr and ends the process with status 1. Callers rely on it never
// returning.
[[noreturn]] void fail (const juce::String& message)
{
    std::cerr << "zirna_render: " << message << std::endl;
    std::exit (1);
}

const char* usage = "usage: zirna_render [--input in.wav] --output out.wav [--preset file.vantrel] "
                    "[--rate Hz] [--block samples] [paramId=value ...]";

// Accepts only text that strtod consumes completely after trimming, and rejects infinities and
// NaN. For example, "48000" passes, but "48k" fails because end stops at 'k'.
bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    value = std::strtod (utf8.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite (value);
}

Options parseArguments (int argc, char** argv)
{
    Options o;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg = juce::String::fromUTF8 (argv[i]);

        // Takes the following argument as this option's value and advances the loop index, so that
        // value is not parsed again as an argument.
        auto next = [&]() -> juce::String
        {
            if (i + 1 >= argc)
                fail ("option " + arg + " needs a value");
            return juce::String::fromUTF8 (argv[++i]);
        };

        auto fileArg = [] (const juce::String& path)
        {
            return juce::File::getCurrentWorkingDirectory().getChildFile (path);
        };

        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage << std::endl;
            std::exit (0);
        }
        else if (arg == "--input")   o.input = fileArg (next());
        else if (arg == "--output")  o.output = fileArg (next());
        else if (arg == "--preset")  o.preset = fileArg (next());
        else if (arg == "--rate")
        {
            double v = 0;
            if (! parseNumber (next(), v) || v < 22050.0 || v > 192000.0)
                fail ("--rate must be a number from 22050 to 192000");
            o.rate = v;
            o.rateGiven = true;
        }
        else if (arg == "--block")
        {
            double v = 0;
            // Must be whole as well as in range: "256.5" fails the floor test even though it lies
            // between 1 and 1048576.
            if (! parseNumber (next(), v) || v < 1.0 || v > 1048576.0 || v != std::floor (v))
                fail ("--block must be a whole number from 1 to 1048576");
            o.block = (int) v;
        }
        else if (arg.startsWith ("-"))
            fail ("unknown option " + arg + " (" + usage + ")");
        else if (arg.containsChar ('='))
        {
            // Splits at the first '=' only, so "gain=a=b" gives ID "gain" and value "a=b". An
            // empty ID or value is kept here and rejected later, when main looks up the parameter
            // or parses the number.
            const auto id = arg.upToFirstOccurrenceOf ("=", false, false);
            o.overrides.set (id, arg.fromFirstOccurrenceOf ("=", false, false));
            o.overrideOrder.add (id);
        }
        else
            fail ("unexpected argument " + arg + " (" + usage + ")");
    }

    // The output path is the only required option.
    if (o.output == juce::File())
        fail ("no --output file given (" + juce::String (usage) + ")");

    return o;
}

/** A few seconds of plucked chords and noise bursts: something every effect can act on. */
juce::AudioBuffer<float> makeDemoSignal (double rate)
{
    // Six seconds per channel: 288000 frames at 48000 Hz.
    const int length = (int) std::lround (rate * 6.0);
    juce::AudioBuffer<float> demo (2, length);
    demo.clear();

    const float notes[] = { 220.0f, 277.18f, 329.63f, 440.0f, 196.0f, 246.94f, 293.66f, 392.0f };
    // The fixed seed makes the noise bursts identical on every run.
    juce::Random random (2024);

    for (int n = 0; n < 8; ++n)
    {
        // Notes start 0.6 s apart, so the eighth starts at 4.2 s.
        const int start = (int) (rate * 0.6 * n);
        const float pan = (n % 2 == 0) ? 0.3f : 0.7f;

        for (int i = start; i < length; ++i)
        {
            const float t = (float) (i - start) / (float) rate;
            // The loop stops once env falls below 1e-4, about 3.07 s after the note starts. The
            // last note has only 1.8 s left, so the buffer end cuts it first.
            const float env = std::exp (-3.0f * t);
            if (env < 1.0e-4f)
                break;

            const float phase = juce::MathConstants<float>::twoPi * notes[n] * t;
            // Three harmonics give a peak of at most 0.25 * 1.4 = 0.35 before panning. Overlapping
            // notes add on top of each other.
            const float s = 0.25f * env * (std::sin (phase) + 0.3f * std::sin (2.0f * phase) + 0.1f * std::sin (3.0f * phase));
            demo.addSample (0, i, s * (1.0f - pan));
            demo.addSample (1, i, s * pan);
        }
    }

    // Short noise bursts for the delays and reverbs to trail.
    for (int burst = 0; burst < 3; ++burst)
    {
        // Bursts start at 0.3, 2.0 and 3.7 s. Each lasts 30 ms, fades linearly to zero, and uses
        // separate noise per channel.
        const int start = (int) (rate * (0.3 + 1.7 * burst));
        const int len = (int) (rate * 0.03);

        for (int i = 0; i < len && start + i < length; ++i)
        {
            const float env = 1.0f - (float) i / (float) len;
            demo.addSample (0, start + i, 0.2f * env * (random.nextFloat() * 2.0f - 1.0f));
            demo.addSample (1, start + i, 0.2f * env * (random.nextFloat() * 2.0f - 1.0f));
        }
    }

    return demo;
}

void showProgress (double fraction)
{
    const int width = 40;
    // For a fraction of 0.5 this is 20, so %.*s prints the first 20 '=' characters followed by 20
    // spaces. The leading '\r' redraws the bar in place.
    const int filled = (int) (fraction * width);
    std::fprintf (stderr, "\r[%.*s%*s] %3d%%", filled, "========================================",
                  width - filled, "", (int) (fraction * 100.0));
    std::fflush (stderr);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto options = parseArguments (argc, argv);

    // Read the input (or make the demo signal).
    juce::AudioBuffer<float> audio;
    double rate = options.rate;

    if (options.input != juce::File())
    {
        if (! options.input.existsAsFile())
            fail ("input file not found: " + options.input.getFullPathName());

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));

        if (reader == nullptr)
            fail ("cannot read input file as audio: " + options.input.getFullPathName());

        // The length must fit an int, because the buffer and the read call below count samples as
        // int.
        if (reader->numChannels < 1 || reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max())
            fail ("unsupported input file: " + options.input.getFullPathName());

        // The 0.5 Hz tolerance accepts rates that differ only by rounding.
        if (options.rateGiven && std::abs (reader->sampleRate - options.rate) > 0.5)
            fail ("--rate differs from the input file's rate; resampling is not supported");

        rate = reader->sampleRate;
        if (rate < 22050.0 || rate > 192000.0)
            fail ("input sample rate must be from 22050 to 192000 Hz");

        // At most two channels are read and any extra channels are ignored. A mono file fills only
        // channel 0, because the right-channel flag is false.
        const int channels = (int) juce::jmin (2u, reader->numChannels);
        audio.setSize (channels, (int) reader->lengthInSamples);
        if (! reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, channels > 1))
            fail ("cannot read input file: " + options.input.getFullPathName());
    }
    else
    {
        audio = makeDemoSignal (rate);
    }

    // Set up the processor: mono files run mono in and stereo out.
    // The engine's fixed buffers are large: keep the processor on the heap.
    auto owner = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& processor = *owner;

    if (options.preset != juce::File())
    {
        // The file is checked before loading, so a bad file stops the run before the processor
        // state changes.
        if (! processor.presetManager->isValidPresetFile (options.preset))
            fail ("not a valid preset file: " + options.preset.getFullPathName());

        processor.presetManager->loadPreset (options.preset, true);
    }

    // Overrides are applied after the preset, so they replace the preset's values.
    for (const auto& id : options.overrideOrder)
    {
        auto* param = processor.parameters.getParameter (id);
        if (param == nullptr)
            fail ("unknown parameter ID: " + id);

        double value = 0;
        if (! parseNumber (options.overrides[id], value))
            fail ("value of " + id + " is not a number: " + options.overrides[id]);

        const auto range = processor.parameters.getParameterRange (id);
        // The value is checked in real units, then convertTo0to1 turns it into the normalised
        // value that setValueNotifyingHost expects.
        if (value < range.start || value > range.end)
            fail ("value of " + id + " is outside " + juce::String (range.start) + ".." + juce::String (range.end));

        param->setValueNotifyingHost (range.convertTo0to1 ((float) value));
    }

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (audio.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    // options.block is the largest block ever passed to the processor. The final block may be
    // shorter.
    processor.prepareToPlay (rate, options.block);

    const int length = audio.getNumSamples();
    juce::AudioBuffer<float> result (2, length);
    juce::AudioBuffer<float> block (2, options.block);
    juce::MidiBuffer midi;
    // The progress bar is shown only for audio longer than one second, and only when stderr is a
    // terminal.
    const bool progress = length > rate && isatty (STDERR_FILENO);

    for (int start = 0; start < length; start += options.block)
    {
        const int n = juce::jmin (options.block, length - start);
        // Shrinking for the last block keeps the existing allocation, because avoidReallocating is
        // true.
        block.setSize (2, n, false, false, true);
        block.copyFrom (0, 0, audio, 0, start, n);
        // A mono input is copied into both channels, so the processor always receives two
        // channels.
        block.copyFrom (1, 0, audio, audio.getNumChannels() > 1 ? 1 : 0, start, n);
        // Processing happens in place on block, with an empty MIDI buffer.
        processor.processBlock (block, midi);
        result.copyFrom (0, start, block, 0, 0, n);
        result.copyFrom (1, start, block, 1, 0, n);

        if (progress)
            showProgress ((double) (start + n) / length);
    }

    if (progress)
        std::fprintf (stderr, "\n");

    processor.releaseResources();

    // Write next to the target, then move it into place: never a partial file.
    const auto temp = options.output.getSiblingFile (options.output.getFileName() + ".part");
    {
        // Removes any leftover .part file from an earlier run.
        temp.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (temp.createOutputStream());

        if (stream == nullptr)
            fail ("cannot write output file: " + options.output.getFullPathName());

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));

        if (writer == nullptr)
        {
            temp.deleteFile();
            fail ("cannot write output file: " + options.output.getFullPathName());
        }

        // On success the writer took ownership of the stream, so releasing it here avoids a double
        // delete.
        stream.release(); // the writer owns the stream now

        if (! writer->writeFromAudioSampleBuffer (result, 0, length))
        {
            // Resetting the writer closes the temporary file before it is deleted.
            writer.reset();
            temp.deleteFile();
            fail ("cannot write output file: " + options.output.getFullPathName());
        }
    }

    // The writer was destroyed at the end of the block above, which finishes the WAV file before
    // it replaces the target.
    if (! temp.moveFileTo (options.output))
    {
        temp.deleteFile();
        fail ("cannot write output file: " + options.output.getFullPathName());
    }

    // The full path of the written file is printed on stdout.
    std::cout << options.output.getFullPathName() << std::endl;
    return 0;
}
