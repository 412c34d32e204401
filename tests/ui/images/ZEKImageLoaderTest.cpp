/*
 * Checks how the shared image loader resolves a name: a registered in-memory image comes first,
 * then a PNG of exactly that name in an absolute folder, and otherwise a null image. ImageFolder
 * writes single-colour 3 x 2 PNGs into a fresh temporary folder and removes it on destruction.
 * colourOf reads the top-left pixel, so each source is told apart by its colour. The loader is one
 * process-wide instance, so every test uses unique names and compares counts with the state it
 * found.
 */
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/images/ZEKImageLoader.h"

namespace
{
// A folder of PNG files, removed at the end of the test.
struct ImageFolder
{
    // The member initialiser has already chosen a name that does not exist yet, so creating it
    // here gives each fixture its own empty folder.
    ImageFolder()
    {
        folder.createDirectory();
    }

    ~ImageFolder() { folder.deleteRecursively(); }

    // The file gets the bare name with no extension, which is the name the loader looks up. An
    // ASSERT failure here only returns from this helper, not from the calling test.
    void write (const juce::String& name, juce::Colour colour)
    {
        juce::FileOutputStream out (folder.getChildFile (name));
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (UiTest::makeImage (3, 2, colour), out));
    }

    juce::String path() const { return folder.getFullPathName(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("zirna-images", "", false);
};

juce::Colour colourOf (const juce::Image& image)
{
    // A null image maps to the default transparent colour, so a missing image fails the colour
    // checks rather than reading a pixel it does not have.
    return image.isNull() ? juce::Colour() : image.getPixelAt (0, 0);
}
} // namespace

TEST (ZEKImageLoader, LooksUpRegisteredImagesThenTheFolderThenNothing)
{
    auto& loader = *juce::ZEKImageLoader::getInstance();
    const auto registered = UiTest::uniqueName ("REGISTERED");
    const auto onDisk = UiTest::uniqueName ("ON_DISK");
    // On disk the same name is blue, so a red result shows the registered image is tried before
    // the folder.
    UiTest::registerPng (registered, UiTest::makeImage (3, 2, juce::Colours::red));

    ImageFolder folder;
    folder.write (registered, juce::Colours::blue);
    folder.write (onDisk, juce::Colours::green);

    EXPECT_EQ (colourOf (loader.getImage (registered, folder.path())), juce::Colours::red);
    EXPECT_EQ (colourOf (loader.getImage (registered, {})), juce::Colours::red);
    EXPECT_EQ (colourOf (loader.getImage (onDisk, folder.path())), juce::Colours::green);
    EXPECT_TRUE (loader.getImage (registered.toLowerCase(), {}).isNull());   // names are case-sensitive

    // Nothing found: an unknown name, no folder, a missing folder, a relative path.
    EXPECT_TRUE (loader.getImage ("NOT_THERE_RES", folder.path()).isNull());
    EXPECT_TRUE (loader.getImage (onDisk, {}).isNull());
    EXPECT_TRUE (loader.getImage (onDisk, folder.folder.getChildFile ("missing").getFullPathName()).isNull());
    EXPECT_TRUE (loader.getImage (onDisk, "relative/folder").isNull());
}

TEST (ZEKImageLoader, ARepeatedNameKeepsOneEntryAndTheFirstImage)
{
    auto& loader = *juce::ZEKImageLoader::getInstance();
    const auto name = UiTest::uniqueName ("TWICE");
    // The singleton already holds other tests' images, so the count is checked against its value
    // before registering.
    const auto entriesBefore = loader.getNumImages();

    UiTest::registerPng (name, UiTest::makeImage (3, 2, juce::Colours::red));
    UiTest::registerPng (name, UiTest::makeImage (3, 2, juce::Colours::blue));

    EXPECT_EQ (loader.getNumImages(), entriesBefore + 1);
    EXPECT_EQ (colourOf (loader.getImage (name, {})), juce::Colours::red);
}

TEST (ZEKImageLoader, EachRegisteredImageIsDecodedOnceAndShared)
{
    auto& loader = *juce::ZEKImageLoader::getInstance();
    const auto name = UiTest::uniqueName ("SHARED");
    UiTest::registerPng (name, UiTest::makeImage (3, 2, juce::Colours::red));

    const auto first = loader.getImage (name, {});
    const auto second = loader.getImage (name, {});
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first, second);   // the same pixel data, not a second decoding
}

TEST (ZEKImageLoader, ARegisteredImageThatDoesNotDecodeIsNullAndTheFolderIsNotTried)
{
    auto& loader = *juce::ZEKImageLoader::getInstance();
    const auto name = UiTest::uniqueName ("BROKEN");
    // The sixteen bytes of this text are registered, but they are not a picture.
    UiTest::registerBytes (name, juce::MemoryBlock ("not a png at all", 16));

    ImageFolder folder;
    folder.write (name, juce::Colours::green);

    EXPECT_TRUE (loader.getImage (name, folder.path()).isNull());
    EXPECT_TRUE (loader.getImage (name, folder.path()).isNull());   // not cached as something else

    const auto empty = UiTest::uniqueName ("EMPTY");
    // A null pointer with a size of zero registers an empty entry, which also looks up as a null
    // image.
    loader.addImage (empty, nullptr, 0);
    EXPECT_TRUE (loader.getImage (empty, {}).isNull());
}

TEST (ZEKImageLoader, AStripInRunsIsOneSharedStripAndStacksAsOneImage)
{
    auto& loader = *juce::ZEKImageLoader::getInstance();
    const auto name = UiTest::uniqueName ("RUNS");
    // Five 3 x 2 frames written in runs of two give runs of 2, 2 and 1 frames, hence the three
    // runs checked below.
    UiTest::registerBytes (name, UiTest::makeStripRuns (3, 2, 5, 2));

    const auto strip = loader.getStrip (name, {});
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->getNumRuns(), 3);
    // A second lookup returns the same strip object, not a new one.
    EXPECT_EQ (loader.getStrip (name, {}), strip);
    EXPECT_TRUE (UiTest::sameImage (loader.getImage (name, {}), UiTest::makeStrip (3, 2, 5)));

    EXPECT_EQ (loader.getStrip ("NOT_THERE_RES", {}), nullptr);
}
