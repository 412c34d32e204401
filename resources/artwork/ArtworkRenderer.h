// Renders the pictures of the catalogue and writes them as PNG files.
#pragma once

#include "resources/ArtworkCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

/**
    Turns a catalogue entry into its picture: finds the painter for its name,
    paints the frames one after the other and encodes them stacked top to
    bottom, a PNG per run of frames (ArtworkEntry::framesPerRun), the runs one
    after the other in the file. The two backgrounds are opaque; every other
    picture keeps an alpha channel.
*/
struct ArtworkRenderer
{
    /** Paints frame `frame` of `frames` into (0, 0, frameWidth, frameHeight). */
    using Painter = std::function<void (juce::Graphics&, int frame, int frames)>;

    /** The painter of a resource name; an empty function for an unknown name. */
    static Painter painterFor (const juce::String& resourceName);

    /** Renders an entry frame by frame and writes its PNGs to file; false on any failure. */
    static bool renderToFile (const ArtworkEntry& entry, const juce::File& file, juce::String& error);
};
