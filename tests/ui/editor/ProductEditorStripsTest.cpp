// The product editor's filmstrips: nothing is decoded until the editor is
// drawn (a host that only scans the plug-in makes the editor without showing
// it), and drawing it decodes what it shows, within each strip's cache.
#include <gtest/gtest.h>

#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "ui/images/ZEKImageLoader.h"

#include <map>

namespace
{
using ProductEditorStrips = ProductEditorFixture;

// Bytes of decoded frames in the cache of every strip the editor registers
// (0 for a strip not registered yet).
std::map<juce::String, size_t> cachedBytes()
{
    const juce::StringArray names { "BIG_KNOB_GLOW_STRIP_RES", "BIG_KNOB_BASE_STRIP_RES", "MEDIUM_KNOB_STRIP_RES",
                                    "SMALL_KNOB_STRIP_RES", "BIG_KNOB_RING_STRIP_RES", "BIG_KNOB_BG_HARD_RES",
                                    "METER_STRIP_RES", "ANIMATION_STRIP_RES" };
    std::map<juce::String, size_t> bytes;
    for (const auto& name : names)
    {
        const auto strip = juce::ZEKImageLoader::getInstance()->getStrip (name, {});
        bytes[name] = strip != nullptr ? strip->getCachedBytes() : 0;
    }
    return bytes;
}
} // namespace

TEST_F (ProductEditorStrips, MakingTheEditorDecodesNothingAndDrawingItDecodesWhatItShows)
{
    storeSettings (3, true);   // "Large", with the animation
    const auto before = cachedBytes();

    auto& e = open();
    e.updateEditor();
    EXPECT_EQ (cachedBytes(), before);

    e.createComponentSnapshot (e.getLocalBounds());

    for (const auto& [name, bytes] : cachedBytes())
    {
        SCOPED_TRACE (name);
        const auto strip = juce::ZEKImageLoader::getInstance()->getStrip (name, {});
        ASSERT_NE (strip, nullptr);
        EXPECT_GT (bytes, 0u);
        EXPECT_LE (bytes, strip->getCacheLimit());
    }
}
