// zirna_pictures: writes PNG pictures of the product's artwork for people to
// look at.
//
//   zirna_pictures <output folder> [--set NAME]... [--source FOLDER]
//
// Picture sets (all of them when no --set is given):
//   strips    frames 0, 50 and 100 of every filmstrip (the last frame in place
//             of 100 for a shorter strip): big_knob_base_strip_frame_050.png
//   buttons   every button and background image: power_on.png
//   artwork   the artwork laid out as the editor places it, power on and off,
//             at full size and at the smallest scale (0.7): artwork_*.png
//
// The pictures come from the data built into the program; --source reads the
// PNG files of a folder instead (the generator's output), to look at new
// artwork without rebuilding. Errors print one line and exit non-zero.
#include "resources/ArtworkCatalogue.h"

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <map>

namespace
{
[[noreturn]] void fail (const juce::String& message)
{
    std::cerr << "zirna_pictures: " << message << std::endl;
    std::exit (1);
}

// Where the pictures come from: the built-in data, or a folder of PNG files.
class PictureSource
{
public:
    explicit PictureSource (juce::File folderToRead) : folder (std::move (folderToRead)) {}

    /** The decoded picture of a catalogue entry; fails when it is missing or does not decode. */
    juce::Image load (const ArtworkEntry& entry)
    {
        const auto found = pictures.find (entry.resourceName);
        if (found != pictures.end())
            return found->second;

        juce::Image image;
        if (folder == juce::File())
        {
            int size = 0;
            if (const auto* data = BinaryData::getNamedResource (entry.resourceName, size))
                image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        }
        else
        {
            image = juce::ImageFileFormat::loadFrom (folder.getChildFile (entry.fileName()));
        }

        if (! image.isValid())
            fail ("cannot load " + juce::String (entry.resourceName));
        if (image.getWidth() != entry.frameWidth || image.getHeight() != entry.imageHeight())
            fail (juce::String (entry.resourceName) + " is " + juce::String (image.getWidth()) + " x "
                  + juce::String (image.getHeight()) + " pixels");

        pictures[entry.resourceName] = image;
        return image;
    }

    /** One frame of a strip, as its own image (the index is clamped to the strip). */
    juce::Image frame (const ArtworkEntry& entry, int index)
    {
        index = juce::jlimit (0, entry.frames - 1, index);
        const auto key = std::string (entry.resourceName) + "#" + std::to_string (index);
        const auto found = frames.find (key);
        if (found != frames.end())
            return found->second;

        const auto image = load (entry).getClippedImage ({ 0, index * entry.frameHeight, entry.frameWidth, entry.frameHeight })
                               .createCopy();
        frames[key] = image;
        // A large decoded strip (up to 120 MB) is not kept once its frame is cut out.
        if ((size_t) entry.frameWidth * (size_t) entry.imageHeight() > 4'000'000)
            pictures.erase (entry.resourceName);
        return image;
    }

    /** The frame of a strip that shows value 0..1, as the editor picks it. */
    juce::Image frameForValue (const ArtworkEntry& entry, float value)
    {
        return frame (entry, (int) ((float) (entry.frames - 1) * juce::jlimit (0.0f, 1.0f, value)));
    }

private:
    juce::File folder;
    std::map<std::string, juce::Image> pictures, frames;
};

const ArtworkEntry& entryOf (const char* resourceName)
{
    const auto* entry = ArtworkCatalogue::find (resourceName);
    if (entry == nullptr)
        fail (juce::String ("no picture named ") + resourceName);
    return *entry;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        fail ("cannot write " + file.getFullPathName());
    std::cout << file.getFullPathName() << std::endl;
}

//==============================================================================
// Picture sets. Each writes its files into the output folder.

void writeStrips (PictureSource& source, const juce::File& out)
{
    for (const auto& entry : ArtworkCatalogue::strips)
    {
        for (int index : { 0, 50, 100 })
        {
            const int shown = juce::jmin (index, entry.frames - 1);
            const auto name = juce::String (entry.fileName()).upToLastOccurrenceOf (".png", false, false)
                              + "_frame_" + juce::String (shown).paddedLeft ('0', 3) + ".png";
            writePng (source.frame (entry, shown), out.getChildFile (name));
        }

    }
}

void writeButtons (PictureSource& source, const juce::File& out)
{
    for (const auto& entry : ArtworkCatalogue::images)
        writePng (source.load (entry), out.getChildFile (entry.fileName()));
}

// The artwork laid out as the editor places it, on the Delay page with its
// tape controls, the bottom strip shown. Captions and the hint line are set in
// the embedded font where the editor's labels put them.
void drawLayout (PictureSource& source, juce::Graphics& g, bool power, const juce::Typeface::Ptr& typeface)
{
    const auto draw = [&] (const juce::Image& image, float x, float y)
    {
        g.drawImageAt (image, juce::roundToInt (x), juce::roundToInt (y));
    };
    const auto image = [&] (const char* name) { return source.load (entryOf (name)); };
    const auto strip = [&] (const char* name, float value) { return source.frameForValue (entryOf (name), value); };
    const auto label = [&] (const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (juce::Font (typeface).withHeight (height));
        g.drawFittedText (text, area.toNearestInt().reduced (5, 1), juce::Justification::centred, 1, 0.7f);
    };

    const float delayAmount = 0.62f, magnitude = 0.8f;
    const juce::Colour captionColour (0xff4e5254);

    draw (image ("background_png"), 0, 0);
    draw (image ("bottom_background_png"), 0, 864);
    draw (image ("web_normal_png"), 90, 9);
    draw (image ("size_over_png"), 39, 9);
    draw (image ("settings_normal_png"), 67, 9);
    draw (image (power ? "power_on_png" : "power_off_png"), 10, 8);

    const char* tabs[] = { "zirna", "alien", "stars", "moon" };
    for (int i = 0; i < 4; ++i)
    {
        const juce::String state = i != 2 ? "_button_off_png" : power ? "_button_on_png" : "_button_power_off_png";
        draw (image ((juce::String (tabs[i]) + state).toRawUTF8()), 81.0f + 120.0f * (float) i, 581);
    }
    draw (image ("type_switch_off_png"), 340, 690);
    draw (image ("small_switch_on_png"), 372, 786);
    draw (image ("expand_on_png"), 575, 835);
    draw (image ("small_switch_on_png"), 100, 881);
    draw (image ("small_switch_off_png"), 150, 881);
    draw (image ("small_switch_on_png"), 236, 881);
    draw (image ("small_switch_off_png"), 337, 881);

    if (power)
        draw (strip ("animation_strip_png", 0.3f), 55, 94);
    draw (strip ("big_knob_bg_hard_png", magnitude * delayAmount), 80, 121);
    if (power)
    {
        draw (strip ("big_knob_ring_strip_png", magnitude * delayAmount), 50, 89);
        draw (strip ("meter_strip_png", 0.55f), -42, 128);
        draw (strip ("meter_strip_png", 0.86f), 442, 128);
    }

    draw (strip ("small_knob_strip_png", 0.5f), 40, 491);
    draw (strip ("small_knob_strip_png", 0.75f), 524, 491);
    const float stripKnobs[][2] = { { 96, 0.1f }, { 145, 0.9f }, { 257, 0.25f }, { 307, 0.7f }, { 417, 0.8f }, { 467, 1.0f } };
    for (const auto& [x, value] : stripKnobs)
        draw (strip ("small_knob_strip_png", value), x, 904);

    draw (strip ("big_knob_base_strip_png", delayAmount), 125, 165);
    const float sectionKnobs[][2] = { { 83, 0.35f }, { 202, 0.0f }, { 323, 0.5f }, { 443, 1.0f } };
    for (const auto& [x, value] : sectionKnobs)
        draw (strip ("medium_knob_strip_png", value), x, 710);
    if (power)
        draw (strip ("big_knob_glow_strip_png", delayAmount), 125, 165);

    draw (image ("preset_load_normal_png"), 384, 11);
    draw (image ("preset_save_normal_png"), 416, 11);
    draw (image ("preset_previous_normal_png"), 573, 7);
    draw (image ("preset_next_over_png"), 573, 20);
    label ("Radide", { 442, 7, 130, 26 }, 18.0f, juce::Colour (0xff747d81));

    const char* modes[] = { "mode_button_on_png", "mode_button_off_png", "mode_button_on_png", "mode_button_on_png" };
    for (int i = 0; i < 4; ++i)
        draw (image (modes[i]), 106.0f + 120.0f * (float) i, 540);

    const char* captions[] = { "FEEDBACK", "DAMPING", "TIME", "OFFSET" };
    const float captionX[] = { 71, 190, 311, 431 };
    for (int i = 0; i < 4; ++i)
        label (captions[i], { captionX[i], 786, 100, 30 }, 15.0f, captionColour);
    label ("Sets the feedback amount of the delayed signal.", { 0, 832, 600, 30 }, 18.0f, captionColour);

    const std::tuple<const char*, float, float, float> stripCaptions[] = {
        { "FILTER", 104, 881, 70 }, { "HPF", 79, 933, 70 }, { "LPF", 128, 933, 70 },
        { "DELAY - REVERB", 250, 881, 100 }, { "HPF", 240, 933, 70 }, { "LPF", 290, 933, 70 },
        { "MIX", 425, 881, 70 }, { "MAG", 400, 933, 70 }, { "MIX", 450, 933, 70 },
    };
    for (const auto& [text, x, y, w] : stripCaptions)
        label (text, { x, y, w, 30 }, 13.0f, captionColour);
}

void writeArtworkLayouts (PictureSource& source, const juce::File& out)
{
    int fontSize = 0;
    const auto* fontData = BinaryData::getNamedResource ("InterMedium_otf", fontSize);
    const auto typeface = fontData != nullptr ? juce::Typeface::createSystemTypefaceFor (fontData, (size_t) fontSize) : nullptr;
    if (typeface == nullptr)
        fail ("the embedded font does not load");

    for (const bool power : { true, false })
    {
        for (const float scale : { 1.0f, 0.7f })
        {
            juce::Image picture (juce::Image::RGB, juce::roundToInt (600.0f * scale), juce::roundToInt (980.0f * scale), true);
            {
                juce::Graphics g (picture);
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.addTransform (juce::AffineTransform::scale (scale));
                drawLayout (source, g, power, typeface);
            }
            const auto name = juce::String ("artwork_power_") + (power ? "on" : "off")
                              + (scale < 1.0f ? "_small" : "") + ".png";
            writePng (picture, out.getChildFile (name));
        }
    }
}

struct PictureSet
{
    const char* name;
    std::function<void (PictureSource&, const juce::File&)> write;
};

const std::vector<PictureSet>& pictureSets()
{
    static const std::vector<PictureSet> sets {
        { "strips", writeStrips },
        { "buttons", writeButtons },
        { "artwork", writeArtworkLayouts },
    };
    return sets;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const char* usage = "usage: zirna_pictures <output folder> [--set strips|buttons|artwork]... [--source FOLDER]";

    juce::File out, sourceFolder;
    juce::StringArray chosen;
    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String::fromUTF8 (argv[i]);
        if (arg == "--set" || arg == "--source")
        {
            if (i + 1 >= argc)
                fail (arg + " needs a value; " + usage);
            const auto value = juce::String::fromUTF8 (argv[++i]);
            if (arg == "--set")
                chosen.add (value);
            else
                sourceFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (arg.startsWith ("-") || out != juce::File())
        {
            fail ("unexpected argument " + arg + "; " + usage);
        }
        else
        {
            out = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        }
    }

    if (out == juce::File())
        fail (usage);
    for (const auto& name : chosen)
        if (std::none_of (pictureSets().begin(), pictureSets().end(), [&] (const PictureSet& s) { return name == s.name; }))
            fail ("no picture set named " + name + "; " + usage);
    if (sourceFolder != juce::File() && ! sourceFolder.isDirectory())
        fail ("no folder " + sourceFolder.getFullPathName());
    if (! out.createDirectory())
        fail ("cannot create " + out.getFullPathName());

    PictureSource source (sourceFolder);
    for (const auto& set : pictureSets())
        if (chosen.isEmpty() || chosen.contains (set.name))
            set.write (source, out);
    return 0;
}
