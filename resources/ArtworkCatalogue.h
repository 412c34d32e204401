// The list of every embedded picture of the editor: resource name, frames and
// frame size. The artwork generator draws from it and the picture tool reads it.
#pragma once

#include <array>
#include <cstring>
#include <string>

/**
    One embedded picture of the editor. Strips hold their frames stacked from
    top to bottom, so the picture is frameWidth x (frames x frameHeight) pixels;
    a plain image has one frame and is one PNG. A strip is stored in runs of
    framesPerRun() frames (the last run may be shorter), each run a PNG of its
    own, one after the other in the strip's file, so that the editor decodes
    only the frames it draws. registrationName is the name under which the
    editor registers a strip with the image loader (empty for plain images).
*/
struct ArtworkEntry
{
    /** Resource name in the binary data, lower_snake_case ending in "_png". */
    const char* resourceName;
    /** Image-loader name of a strip, UPPER_SNAKE_CASE ending in "_RES"; "" for a plain image. */
    const char* registrationName;
    int frames;
    int frameWidth;
    int frameHeight;

    bool isStrip() const noexcept { return registrationName[0] != '\0'; }
    int imageHeight() const noexcept { return frames * frameHeight; }

    /** Frames per PNG of a strip: as many as make up to 32 KiB of decoded
        pixels, at least one (every frame on its own but for the small knob). */
    int framesPerRun() const noexcept
    {
        const int perRun = (32 * 1024) / (frameWidth * frameHeight * 4);
        return perRun < 1 ? 1 : perRun > frames ? frames : perRun;
    }

    /** File name the generator writes ("big_knob_base_strip.png" for "big_knob_base_strip_png"). */
    std::string fileName() const
    {
        std::string name (resourceName);
        return name.substr (0, name.size() - 4) + ".png";
    }
};

/** The eight filmstrips and the 43 buttons and backgrounds, in the editor's registration order. */
struct ArtworkCatalogue
{
    static constexpr int numStrips = 8;
    static constexpr int numImages = 43;

    static constexpr std::array<ArtworkEntry, numStrips> strips {{
        { "big_knob_glow_strip_png", "BIG_KNOB_GLOW_STRIP_RES", 101, 350, 350 },
        { "big_knob_base_strip_png", "BIG_KNOB_BASE_STRIP_RES", 101, 350, 350 },
        { "medium_knob_strip_png",   "MEDIUM_KNOB_STRIP_RES",   101, 75, 75 },
        { "small_knob_strip_png",    "SMALL_KNOB_STRIP_RES",    101, 35, 35 },
        { "big_knob_ring_strip_png", "BIG_KNOB_RING_STRIP_RES", 120, 500, 500 },
        { "big_knob_bg_hard_png",    "BIG_KNOB_BG_HARD_RES",    120, 440, 440 },
        { "meter_strip_png",         "METER_STRIP_RES",         101, 200, 400 },
        { "animation_strip_png",     "ANIMATION_STRIP_RES",     84, 500, 500 },
    }};

    /** The strips by what they draw: their places in strips. */
    enum StripId
    {
        bigKnobGlowStrip,
        bigKnobBaseStrip,
        mediumKnobStrip,
        smallKnobStrip,
        bigKnobRingStrip,
        bigKnobHaloStrip,
        meterStrip,
        animationStrip
    };
    static_assert (animationStrip + 1 == numStrips, "one StripId per strip");

    /** The entry of a strip. */
    static constexpr const ArtworkEntry& strip (StripId id) noexcept { return strips[(size_t) id]; }

    static constexpr std::array<ArtworkEntry, numImages> images {{
        { "background_png",               "", 1, 600, 864 },
        { "bottom_background_png",        "", 1, 600, 116 },
        // Tabs: normal (not selected), lit (selected, power on), unlit (selected, power off).
        { "zirna_button_off_png",         "", 1, 78, 78 },
        { "zirna_button_on_png",          "", 1, 78, 78 },
        { "zirna_button_power_off_png",   "", 1, 78, 78 },
        { "alien_button_off_png",         "", 1, 78, 78 },
        { "alien_button_on_png",          "", 1, 78, 78 },
        { "alien_button_power_off_png",   "", 1, 78, 78 },
        { "stars_button_off_png",         "", 1, 78, 78 },
        { "stars_button_on_png",          "", 1, 78, 78 },
        { "stars_button_power_off_png",   "", 1, 78, 78 },
        { "moon_button_off_png",          "", 1, 78, 78 },
        { "moon_button_on_png",           "", 1, 78, 78 },
        { "moon_button_power_off_png",    "", 1, 78, 78 },
        // Mode on/off lamps above the tabs.
        { "mode_button_off_png",          "", 1, 28, 29 },
        { "mode_button_on_png",           "", 1, 28, 29 },
        // Sync, Reverse, the filter selectors, Pre and Post.
        { "small_switch_off_png",         "", 1, 28, 29 },
        { "small_switch_on_png",          "", 1, 28, 29 },
        // Delay and reverb type switches (tape / granular, hall / shimmer).
        { "type_switch_off_png",          "", 1, 39, 17 },
        { "type_switch_on_png",           "", 1, 39, 17 },
        { "expand_off_png",               "", 1, 15, 15 },
        { "expand_on_png",                "", 1, 15, 15 },
        { "power_off_png",                "", 1, 20, 22 },
        { "power_on_png",                 "", 1, 20, 21 },
        { "web_normal_png",               "", 1, 37, 20 },
        { "web_over_png",                 "", 1, 37, 20 },
        { "web_down_png",                 "", 1, 37, 20 },
        { "size_normal_png",              "", 1, 19, 20 },
        { "size_over_png",                "", 1, 19, 20 },
        { "size_down_png",                "", 1, 19, 20 },
        { "settings_normal_png",          "", 1, 20, 20 },
        { "settings_over_png",            "", 1, 20, 20 },
        { "settings_down_png",            "", 1, 20, 20 },
        { "preset_load_normal_png",       "", 1, 24, 18 },
        { "preset_load_over_png",         "", 1, 24, 18 },
        { "preset_load_down_png",         "", 1, 24, 18 },
        { "preset_save_normal_png",       "", 1, 18, 18 },
        { "preset_save_over_png",         "", 1, 18, 18 },
        { "preset_save_down_png",         "", 1, 18, 18 },
        // Previous and next: a normal image and one image for over and down.
        { "preset_previous_normal_png",   "", 1, 20, 13 },
        { "preset_previous_over_png",     "", 1, 20, 13 },
        { "preset_next_normal_png",       "", 1, 20, 13 },
        { "preset_next_over_png",         "", 1, 20, 13 },
    }};

    /** The entry of a resource name, or nullptr. */
    static const ArtworkEntry* find (const char* resourceName) noexcept
    {
        for (const auto& e : strips)
            if (std::strcmp (e.resourceName, resourceName) == 0)
                return &e;
        for (const auto& e : images)
            if (std::strcmp (e.resourceName, resourceName) == 0)
                return &e;
        return nullptr;
    }
};
