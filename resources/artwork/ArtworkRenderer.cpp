/*
 * Maps each catalogue resource name to a painter, then renders an entry's frames into PNG data.
 * painterFor tries exact names first, then builds the family tab and icon-button names from their
 * prefixes and suffixes. renderToFile asks it for a painter and paints every frame into one reused
 * image. It feeds the rows to a fresh PngWriter for each run of frames and writes the collected
 * bytes to the file only after every run has encoded. The opacity from isOpaque and the tint from
 * tintOf go to each PngWriter, so the image format and the encoding agree.
 */
#include "ArtworkRenderer.h"
#include "ButtonArtwork.h"
#include "KnobArtwork.h"
#include "MeterArtwork.h"
#include "ArtworkPalette.h"
#include "PanelArtwork.h"
#include "PngWriter.h"
#include "RingArtwork.h"

namespace
{
using Painter = ArtworkRenderer::Painter;

// A painter that draws one fixed picture whatever the frame.
Painter still (std::function<void (juce::Graphics&)> paint)
{
    // The frame index and count are dropped, so every frame of an entry gets the same picture; the
    // returned lambda owns the moved paint function.
    return [paint = std::move (paint)] (juce::Graphics& g, int, int) { paint (g); };
}

bool isOpaque (const juce::String& resourceName)
{
    // Only these two names get an RGB image and an opaque PngWriter; every other name keeps its
    // alpha channel.
    return resourceName == "background_png" || resourceName == "bottom_background_png";
}

// The layers of light around the big knob are one colour each: they are
// written with that colour and their alpha alone (see PngWriter).
juce::Colour tintOf (const juce::String& resourceName)
{
    if (resourceName == "big_knob_glow_strip_png")  return ArtworkPalette::glowTint;
    if (resourceName == "big_knob_ring_strip_png")  return ArtworkPalette::moonlight;
    if (resourceName == "big_knob_bg_hard_png")     return ArtworkPalette::moonlightGlow;
    if (resourceName == "animation_strip_png")      return ArtworkPalette::moonlight;
    // Every other name passes transparentBlack to PngWriter.
    return juce::Colours::transparentBlack;
}
} // namespace

ArtworkRenderer::Painter ArtworkRenderer::painterFor (const juce::String& name)
{
    using Tab = ButtonArtwork::TabState;
    using Icon = ButtonArtwork::IconState;

    // Strips.
    if (name == "big_knob_glow_strip_png") return KnobArtwork::paintBigKnobGlow;
    if (name == "big_knob_base_strip_png") return KnobArtwork::paintBigKnob;
    if (name == "medium_knob_strip_png")   return KnobArtwork::paintMediumKnob;
    if (name == "small_knob_strip_png")    return KnobArtwork::paintSmallKnob;
    if (name == "big_knob_ring_strip_png") return RingArtwork::paintRing;
    if (name == "big_knob_bg_hard_png")    return RingArtwork::paintHalo;
    if (name == "meter_strip_png")         return MeterArtwork::paintMeter;
    if (name == "animation_strip_png")     return RingArtwork::paintAnimation;

    // Backgrounds.
    if (name == "background_png")        return still (PanelArtwork::paintBackground);
    if (name == "bottom_background_png") return still (PanelArtwork::paintBottomBackground);

    // Tabs: <family>_button_off / _on / _power_off.
    const juce::StringArray families { "zirna", "alien", "stars", "moon" };
    for (int family = 0; family < families.size(); ++family)
    {
        const auto prefix = families[family] + "_button_";
        // Families are tried in order 0 to 3, and the index also picks the accent through
        // ArtworkPalette::family. For example, "moon_button_on_png" matches at family 3 with state
        // "on_png", which gives Tab::lit in cold blue.
        if (! name.startsWith (prefix))
            continue;
        const auto state = name.fromFirstOccurrenceOf (prefix, false, false);
        // power_off_png maps to Tab::unlit. The tab is worked out before the suffix is checked,
        // and the check below turns any other suffix into an empty painter rather than an unlit
        // tab.
        const Tab tab = state == "off_png" ? Tab::normal : state == "on_png" ? Tab::lit : Tab::unlit;
        if (state != "off_png" && state != "on_png" && state != "power_off_png")
            return {};
        return still ([family, tab] (juce::Graphics& g) { ButtonArtwork::paintTab (g, family, tab); });
    }

    // Lamps and switches.
    if (name == "mode_button_off_png")  return still ([] (auto& g) { ButtonArtwork::paintModeButton (g, false); });
    if (name == "mode_button_on_png")   return still ([] (auto& g) { ButtonArtwork::paintModeButton (g, true); });
    if (name == "small_switch_off_png") return still ([] (auto& g) { ButtonArtwork::paintSmallSwitch (g, false); });
    if (name == "small_switch_on_png")  return still ([] (auto& g) { ButtonArtwork::paintSmallSwitch (g, true); });
    if (name == "type_switch_off_png")  return still ([] (auto& g) { ButtonArtwork::paintTypeSwitch (g, false); });
    if (name == "type_switch_on_png")   return still ([] (auto& g) { ButtonArtwork::paintTypeSwitch (g, true); });
    if (name == "expand_off_png")       return still ([] (auto& g) { ButtonArtwork::paintExpand (g, false); });
    if (name == "expand_on_png")        return still ([] (auto& g) { ButtonArtwork::paintExpand (g, true); });
    if (name == "power_off_png")        return still ([] (auto& g) { ButtonArtwork::paintPower (g, false, 20, 22); });
    // The extra arguments are the picture's width and height, which paintPower centres the symbol
    // on, so the two states differ only in height.
    if (name == "power_on_png")         return still ([] (auto& g) { ButtonArtwork::paintPower (g, true, 20, 21); });

    // Icon buttons with normal, over and down pictures.
    const std::pair<const char*, void (*) (juce::Graphics&, Icon)> iconButtons[] = {
        { "web_", ButtonArtwork::paintWeb },
        { "size_", ButtonArtwork::paintSize },
        { "settings_", ButtonArtwork::paintSettings },
        { "preset_load_", ButtonArtwork::paintPresetLoad },
        { "preset_save_", ButtonArtwork::paintPresetSave },
    };
    for (const auto& [prefix, paint] : iconButtons)
    {
        for (const auto& [suffix, state] : { std::pair { "normal_png", Icon::normal },
                                             std::pair { "over_png", Icon::over },
                                             std::pair { "down_png", Icon::down } })
        {
            // For example, "settings_over_png" is prefix "settings_" plus "over_png" and paints
            // the gear with Icon::over. The init-captures copy the function pointer and state out
            // of the loop bindings, so the returned lambda keeps its own values after the loop
            // ends.
            if (name == juce::String (prefix) + suffix)
                return still ([paint = paint, state = state] (juce::Graphics& g) { paint (g, state); });
        }
    }

    if (name == "preset_previous_normal_png") return still ([] (auto& g) { ButtonArtwork::paintPresetArrow (g, true, false); });
    if (name == "preset_previous_over_png")   return still ([] (auto& g) { ButtonArtwork::paintPresetArrow (g, true, true); });
    if (name == "preset_next_normal_png")     return still ([] (auto& g) { ButtonArtwork::paintPresetArrow (g, false, false); });
    if (name == "preset_next_over_png")       return still ([] (auto& g) { ButtonArtwork::paintPresetArrow (g, false, true); });

    // Any name left unmatched, including a known prefix with an unknown suffix, yields an empty
    // function, which renderToFile reports as an error.
    return {};
}

bool ArtworkRenderer::renderToFile (const ArtworkEntry& entry, const juce::File& file, juce::String& error)
{
    const auto painter = painterFor (entry.resourceName);
    if (! painter)
    {
        error = "no painter for " + juce::String (entry.resourceName);
        return false;
    }

    const bool opaque = isOpaque (entry.resourceName);
    // One image the size of a single frame is reused for every frame; the true flag clears it when
    // it is created.
    juce::Image frame (opaque ? juce::Image::RGB : juce::Image::ARGB, entry.frameWidth, entry.frameHeight,
                       true, juce::SoftwareImageType());
    juce::MemoryOutputStream data;

    // Each run of frames is a PNG of its own, written one after the other.
    for (int first = 0; first < entry.frames; first += entry.framesPerRun())
    {
        // The last run may be short: with 128 frames and 50 per run, runs start at 0, 50 and 100
        // and hold 50, 50 and 28 frames.
        const int count = juce::jmin (entry.framesPerRun(), entry.frames - first);
        // Each run gets its own writer, sized to a column of its frames, and each writer appends
        // its output to data in turn.
        PngWriter png (entry.frameWidth, count * entry.frameHeight, opaque, tintOf (entry.resourceName));

        for (int index = first; index < first + count; ++index)
        {
            // Clearing before every frame stops the previous frame's pixels from showing through
            // the transparent areas of the next.
            frame.clear (frame.getBounds());
            {
                // The Graphics lives in its own block, so the drawing context is finished and gone
                // before addRows reads the image.
                juce::Graphics g (frame);
                // The painter gets the frame's index within the whole entry, not within the run,
                // together with the total frame count.
                painter (g, index, entry.frames);
            }
            if (! png.addRows (frame))
            {
                error = "cannot encode " + juce::String (entry.resourceName);
                return false;
            }
        }

        // finish appends this run's encoded PNG to data; a failure here returns before any later
        // run is painted.
        if (! png.finish (data))
        {
            error = "cannot encode " + juce::String (entry.resourceName);
            return false;
        }
    }

    // The file is written only after every run has encoded, so an earlier failure leaves any
    // existing file as it was.
    if (! file.replaceWithData (data.getData(), data.getDataSize()))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}
