// The pictures and the font built into the product: every one present, decodable
// and of the designed size, the strips with the designed frames, stored in runs
// of frames that decode on their own.
#include "resources/ArtworkCatalogue.h"
#include "resources/artwork/ArtworkGeometry.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{
struct ExpectedPicture
{
    const char* resource;
    int frames;
    int frameWidth;
    int frameHeight;
    // Strips whose picture grows with the value: frame 0 shows (almost) nothing lit,
    // the last frame the most.
    bool grows = false;
};

// Names the case in test output and in ctest's list.
void PrintTo (const ExpectedPicture& picture, std::ostream* out)
{
    *out << picture.resource;
}

const ExpectedPicture strips[] = {
    { "big_knob_glow_strip_png", 101, 350, 350, true },
    { "big_knob_base_strip_png", 101, 350, 350 },
    { "medium_knob_strip_png", 101, 75, 75 },
    { "small_knob_strip_png", 101, 35, 35 },
    { "big_knob_ring_strip_png", 120, 500, 500, true },
    { "big_knob_bg_hard_png", 120, 440, 440, true },
    { "meter_strip_png", 101, 200, 400, true },
    { "animation_strip_png", 84, 500, 500 },
};

const ExpectedPicture images[] = {
    { "background_png", 1, 600, 864 },
    { "bottom_background_png", 1, 600, 116 },
    { "zirna_button_off_png", 1, 78, 78 },
    { "zirna_button_on_png", 1, 78, 78 },
    { "zirna_button_power_off_png", 1, 78, 78 },
    { "alien_button_off_png", 1, 78, 78 },
    { "alien_button_on_png", 1, 78, 78 },
    { "alien_button_power_off_png", 1, 78, 78 },
    { "stars_button_off_png", 1, 78, 78 },
    { "stars_button_on_png", 1, 78, 78 },
    { "stars_button_power_off_png", 1, 78, 78 },
    { "moon_button_off_png", 1, 78, 78 },
    { "moon_button_on_png", 1, 78, 78 },
    { "moon_button_power_off_png", 1, 78, 78 },
    { "mode_button_off_png", 1, 28, 29 },
    { "mode_button_on_png", 1, 28, 29 },
    { "small_switch_off_png", 1, 28, 29 },
    { "small_switch_on_png", 1, 28, 29 },
    { "type_switch_off_png", 1, 39, 17 },
    { "type_switch_on_png", 1, 39, 17 },
    { "expand_off_png", 1, 15, 15 },
    { "expand_on_png", 1, 15, 15 },
    { "power_off_png", 1, 20, 22 },
    { "power_on_png", 1, 20, 21 },
    { "web_normal_png", 1, 37, 20 },
    { "web_over_png", 1, 37, 20 },
    { "web_down_png", 1, 37, 20 },
    { "size_normal_png", 1, 19, 20 },
    { "size_over_png", 1, 19, 20 },
    { "size_down_png", 1, 19, 20 },
    { "settings_normal_png", 1, 20, 20 },
    { "settings_over_png", 1, 20, 20 },
    { "settings_down_png", 1, 20, 20 },
    { "preset_load_normal_png", 1, 24, 18 },
    { "preset_load_over_png", 1, 24, 18 },
    { "preset_load_down_png", 1, 24, 18 },
    { "preset_save_normal_png", 1, 18, 18 },
    { "preset_save_over_png", 1, 18, 18 },
    { "preset_save_down_png", 1, 18, 18 },
    { "preset_previous_normal_png", 1, 20, 13 },
    { "preset_previous_over_png", 1, 20, 13 },
    { "preset_next_normal_png", 1, 20, 13 },
    { "preset_next_over_png", 1, 20, 13 },
};

const char* const fontResource = "InterMedium_otf";
const char* const italicFontResource = "InterMediumItalic_otf";

// The PNGs of a resource, one after the other, each decoded by JUCE's reader on
// its own; empty when one of them does not decode.
/** A single picture (not a strip) of the binary data, decoded. */
juce::Image decode (const char* resource)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resource, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

std::vector<juce::Image> decodeRuns (const char* resource)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resource, size);
    if (data == nullptr || size <= 0)
        return {};

    juce::MemoryInputStream in (data, (size_t) size, false);
    juce::PNGImageFormat png;
    std::vector<juce::Image> runs;

    while (! in.isExhausted())
    {
        const auto before = in.getPosition();
        auto run = png.decodeImage (in);
        if (! run.isValid() || in.getPosition() == before)
            return {};
        runs.push_back (run);
    }

    return runs;
}

// Sum of alpha-weighted brightness over one frame: how much light it shows.
double lightIn (const juce::Image& strip, int frame, int frameHeight)
{
    const juce::Image::BitmapData bitmap (strip, 0, frame * frameHeight, strip.getWidth(), frameHeight);
    double light = 0.0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            light += bitmap.getPixelColour (x, y).getPerceivedBrightness() * bitmap.getPixelColour (x, y).getFloatAlpha();
    return light;
}

void checkPicture (const ExpectedPicture& expected)
{
    SCOPED_TRACE (expected.resource);
    const auto* entry = ArtworkCatalogue::find (expected.resource);
    ASSERT_NE (entry, nullptr) << "not in the catalogue";

    // A plain image is one PNG; a strip is a PNG per run of framesPerRun frames,
    // the last run holding what is left.
    const auto runs = decodeRuns (expected.resource);
    ASSERT_FALSE (runs.empty()) << "missing or not a picture";
    const auto perRun = entry->framesPerRun();
    ASSERT_EQ ((int) runs.size(), (expected.frames + perRun - 1) / perRun);

    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE ("run " + std::to_string (i));
        const auto framesInRun = juce::jmin (perRun, expected.frames - (int) i * perRun);
        EXPECT_EQ (runs[i].getWidth(), expected.frameWidth);
        EXPECT_EQ (runs[i].getHeight(), framesInRun * expected.frameHeight);
    }

    if (expected.grows)
    {
        const auto lastInRun = (expected.frames - 1) % perRun;
        const double first = lightIn (runs.front(), 0, expected.frameHeight);
        const double last = lightIn (runs.back(), lastInRun, expected.frameHeight);
        EXPECT_GT (last, 0.0);
        EXPECT_LT (first, last * 0.5) << "frame 0 should be dark or empty, the last frame lit";
    }
}
} // namespace

// One case per strip, so that ctest runs them side by side.
class ArtworkStrip : public ::testing::TestWithParam<ExpectedPicture> {};

TEST_P (ArtworkStrip, DecodesWithItsFramesAndFrameSize)
{
    checkPicture (GetParam());
}

INSTANTIATE_TEST_SUITE_P (Artwork, ArtworkStrip, ::testing::ValuesIn (strips),
                          [] (const ::testing::TestParamInfo<ExpectedPicture>& param)
                          { return std::string (param.param.resource); });

TEST (Artwork, EveryButtonAndBackgroundDecodesAtItsSize)
{
    for (const auto& image : images)
        checkPicture (image);
}

TEST (Artwork, BinaryDataHoldsThePicturesAndTheFontAndNothingElse)
{
    std::set<std::string> expected { fontResource, italicFontResource };
    for (const auto& p : strips)
        expected.insert (p.resource);
    for (const auto& p : images)
        expected.insert (p.resource);

    std::set<std::string> embedded;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        embedded.insert (BinaryData::namedResourceList[i]);

    EXPECT_EQ (embedded, expected);
}

TEST (Artwork, EmbeddedFontFacesTurnIntoTypefacesOfOneFamily)
{
    struct Face { const char* resource; bool italic; };

    for (const auto& face : { Face { fontResource, false }, Face { italicFontResource, true } })
    {
        SCOPED_TRACE (face.resource);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (face.resource, size);
        ASSERT_NE (data, nullptr);
        ASSERT_GT (size, 0);

        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Inter");
        EXPECT_EQ (typeface->getStyle().contains ("Italic"), face.italic) << typeface->getStyle();

        const juce::Font font (typeface);
        EXPECT_GT (font.withHeight (15.0f).getStringWidthFloat ("Vantrel Zirna"), 50.0f);
    }
}

//==============================================================================
// Lamps light only themselves: the picture's outermost rows and columns stay
// clear, and the small lamp's light stays inside its bezel, where the strip's
// titles and the marks beside it cannot be touched.
TEST (Artwork, LampsKeepTheirLightInsideTheirPictures)
{
    for (const auto* resource : { "mode_button_on_png", "mode_button_off_png", "small_switch_on_png", "small_switch_off_png" })
    {
        SCOPED_TRACE (resource);
        const auto image = decode (resource);
        ASSERT_TRUE (image.isValid());
        const int w = image.getWidth(), h = image.getHeight();
        int shownAtTheEdge = 0;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && image.getPixelAt (x, y).getAlpha() > 0)
                    ++shownAtTheEdge;

        EXPECT_EQ (shownAtTheEdge, 0) << "pixels in the outermost rows and columns";
    }

    using Geo = ArtworkGeometry;
    const auto lit = decode ("small_switch_on_png");
    ASSERT_TRUE (lit.isValid());
    int outside = 0;
    for (int y = 0; y < lit.getHeight(); ++y)
        for (int x = 0; x < lit.getWidth(); ++x)
            if (lit.getPixelAt (x, y).getAlpha() > 0
                && Geo::smallLampCentre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f }) > Geo::smallLampBezel + 0.75f)
                ++outside;
    EXPECT_EQ (outside, 0) << "pixels of the lit small lamp outside its bezel";
}

// The PRE and POST marks of the bottom strip: caps of at least 6 pixels at the
// smallest scale (0.7), and clear of their lamps' bezels.
TEST (Artwork, BottomStripMarksReadAtTheSmallestSizeAndKeepClearOfTheLamps)
{
    using Geo = ArtworkGeometry;
    const auto strip = decode ("bottom_background_png");
    ASSERT_TRUE (strip.isValid());

    struct Mark { const char* text; juce::Rectangle<float> area; juce::Point<float> lampOrigin; };
    const Mark marks[] = { { "PRE", Geo::preMarkArea(), Geo::preLampOrigin },
                           { "POST", Geo::postMarkArea(), Geo::postLampOrigin } };

    for (const auto& mark : marks)
    {
        SCOPED_TRACE (mark.text);
        // The text is much lighter than the panel behind it: its ink is what stands out.
        const auto area = mark.area.getSmallestIntegerContainer().getIntersection (strip.getBounds());
        float panel = 1.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                panel = juce::jmin (panel, strip.getPixelAt (x, y).getPerceivedBrightness());

        juce::Rectangle<int> ink;
        float nearestToLamp = 1.0e9f;
        const auto lampCentre = mark.lampOrigin + Geo::smallLampCentre;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (strip.getPixelAt (x, y).getPerceivedBrightness() > panel + 0.12f)
                {
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
                    nearestToLamp = juce::jmin (nearestToLamp, lampCentre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f }));
                }

        ASSERT_FALSE (ink.isEmpty());
        EXPECT_GE ((float) ink.getHeight() * 0.7f, 6.0f) << "cap height at 0.7: " << (float) ink.getHeight() * 0.7f;
        EXPECT_GE (nearestToLamp - Geo::smallLampBezel, 2.0f);
        // The whole mark is in its area: nothing cut off at the area's edges.
        EXPECT_TRUE (area.reduced (1).contains (ink)) << ink.toString() << " in " << area.toString();
    }
}
