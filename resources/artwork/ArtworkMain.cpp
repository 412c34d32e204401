// zirna_artwork: draws every knob strip, meter, button and background of the
// editor and writes each as a PNG file named after its resource
// ("big_knob_base_strip_png" -> big_knob_base_strip.png). Run by the build.
//
//   zirna_artwork <output folder> <font file> [--threads N]
//
// Prints the time taken and the bytes written; any failure prints one line
// and exits non-zero.
#include "ArtworkDrawing.h"
#include "ArtworkRenderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

int main (int argc, char** argv)
{
    if (argc != 3 && ! (argc == 5 && juce::String (argv[3]) == "--threads"))
    {
        std::cerr << "usage: zirna_artwork <output folder> <font file> [--threads N]" << std::endl;
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    const juce::File font (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2])));

    if (! folder.createDirectory())
    {
        std::cerr << "zirna_artwork: cannot create " << folder.getFullPathName() << std::endl;
        return 1;
    }
    if (! ArtworkDrawing::loadFont (font))
    {
        std::cerr << "zirna_artwork: cannot load the font " << font.getFullPathName() << std::endl;
        return 1;
    }

    // Largest pictures first, so that the threads finish together.
    std::vector<const ArtworkEntry*> jobs;
    for (const auto& e : ArtworkCatalogue::strips)
        jobs.push_back (&e);
    for (const auto& e : ArtworkCatalogue::images)
        jobs.push_back (&e);
    std::stable_sort (jobs.begin(), jobs.end(), [] (const ArtworkEntry* a, const ArtworkEntry* b)
    {
        return (long long) a->frameWidth * a->imageHeight() > (long long) b->frameWidth * b->imageHeight();
    });

    unsigned threads = std::clamp (std::thread::hardware_concurrency(), 1u, 4u);
    if (argc == 5)
        threads = (unsigned) juce::jlimit (1, 16, juce::String (argv[4]).getIntValue());

    std::atomic<size_t> next { 0 };
    std::mutex errorLock;
    juce::StringArray errors;

    auto work = [&]
    {
        for (size_t i = next++; i < jobs.size(); i = next++)
        {
            juce::String error;
            const auto file = folder.getChildFile (jobs[i]->fileName());
            if (! ArtworkRenderer::renderToFile (*jobs[i], file, error))
            {
                const std::lock_guard<std::mutex> lock (errorLock);
                errors.add (error);
            }
        }
    };

    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back (work);
    work();
    for (auto& t : pool)
        t.join();

    ArtworkDrawing::releaseFont();
    juce::DeletedAtShutdown::deleteAll();

    if (! errors.isEmpty())
    {
        std::cerr << "zirna_artwork: " << errors.joinIntoString ("; ") << std::endl;
        return 1;
    }

    juce::int64 bytes = 0;
    for (const auto* e : jobs)
        bytes += folder.getChildFile (e->fileName()).getSize();

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::cout << "zirna_artwork: " << jobs.size() << " pictures, " << bytes << " bytes, "
              << juce::String (seconds, 2) << " s on " << threads << " threads" << std::endl;
    return 0;
}
