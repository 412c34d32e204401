/*
 * Exercises an XML reader that accepts only a narrow form of XML. A table of texts, each marked
 * accepted or refused, covers UTF-8, nesting depth, entities, tag matching, declarations, names,
 * attributes and numbers with long exponents. On disk, parse stops at a zero byte and refuses
 * oversized or non-regular files, and load reads at most a given number of bytes into a block.
 * toValueTree drops the text between elements, which the parsed document keeps.
 */
#include <gtest/gtest.h>

#include "framework/XmlFileReader.h"
#include "support/PresetFolderTraps.h"

#include <string>

namespace
{
// Passes an explicit length, so bytes after an embedded zero still reach the reader.
std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    return ZEK::XmlFileReader::parseText (text.data(), text.size());
}

// Builds depth elements, each inside the last, e.g. nested (2) is "<a><a></a></a>", to probe
// maxNestingDepth on either side.
std::string nested (int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<a>";
    for (int i = 0; i < depth; ++i) s += "</a>";
    return s;
}
} // namespace

TEST (XmlFileReader, AcceptsWhatThePluginWritesAndRefusesTheRest)
{
    struct Case { const char* name; std::string text; bool accepted; };
    // Refusals cover more than broken text: a document type, a second root, names with stray
    // symbols, and exponents of ten digits even after spaces or written as an entity.
    const Case cases[] = {
        { "plain document", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<vantrel_zirna>\r\n  <PARAM id=\"x\" value=\"1\"/>\r\n</vantrel_zirna>\r\n", true },
        { "UTF-8 text", "<a name=\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5\"/>", true },
        { "comment and CDATA with markup inside", "<a><!-- <b><b><b> --><![CDATA[<c><c>]]></a>", true },
        { "quoted > and /> inside attributes", "<a x=\"/>\" y='>'><b/></a>", true },
        { "nesting at the limit", nested (ZEK::XmlFileReader::maxNestingDepth), true },
        { "nesting past the limit", nested (ZEK::XmlFileReader::maxNestingDepth + 1), false },
        { "closing tags hidden in attributes", "<a x=\"</a></a></a>\">" + nested (200) + "</a>", false },
        { "truncated two-byte sequence at the end", "<a>\xc3", false },
        { "truncated four-byte sequence at the end", "<a>\xf0\x9f\x8e", false },
        { "stray continuation byte", "<a>\x80</a>", false },
        { "overlong slash", "<a>\xc0\xaf</a>", false },
        { "surrogate", "<a>\xed\xa0\x80</a>", false },
        { "unterminated tag", "<a x=\"1", false },
        { "entities", "<a x=\"&amp;&lt;\">&gt;&#65;&#x42;</a>", true },
        { "entity never terminated in text", "<a><b>&live product</b></a>", false },
        { "entity never terminated in an attribute", "<a x=\"&amp\"/>", false },
        { "unterminated comment", "<a><!-- never closed", false },
        { "'<' inside an attribute value", "<a x=\"1<b\"/>", false },
        { "'<' that starts no tag", "<a>m< b</a>", false },
        { "element never closed", "<a><b/>", false },
        { "closing tag without its opening", "<a/></b>", false },
        { "closing tag of another name", "<live><grou id=\"0\"></group></live>", false },
        { "closing tag with spaces", "<a><b></b ></a >", true },
        { "declaration holding markup", "<?xml version=\"1.0\" <?xml?><a/>", false },
        { "declaration after the root", "<a/><?xml version=\"1.0\"?>", false },
        { "second root element", "<a/><b/>", false },
        { "document type", "<!DOCTYPE a SYSTEM \"/etc/passwd\"><a>&x;</a>", false },
        { "empty", "", false },
        { "not XML", "just some words", false },
        { "numbers as the plug-in writes them", "<a v=\"-1.5e-38\" w=\"3.4028234663852886e+38\" x=\" 2e0000000001\"/>", true },
        { "exponent of ten digits", "<a><b v=\"1.499E9988079071\"/></a>", false },
        { "exponent of ten digits, negative, after spaces", "<a v=\"  -0.5e-1234567890\"/>", false },
        { "exponent of ten digits as an entity", "<a v=\"1&#101;1234567890\"/>", false },
        { "ten digits in a name that is no number", "<a name=\"Take e1234567890x\"/>", true },
        { "names of letters, digits and marks", "<a:b-c.d e_1=\"1\" f:g.h-i = '2'\r\n  j=\"3\"/>", true },
        { "attribute name with a flipped bit", "<a i$=\"x\"/>", false },
        { "attribute name that starts with a digit", "<a 1d=\"x\"/>", false },
        { "tag name with a flipped bit", "<a><P%RAM id=\"x\"/></a>", false },
        { "non-ASCII tag name", "<caf\xc3\xa9/>", false },
        { "attribute without a value", "<a x/>", false },
        { "attribute value without quotes", "<a x=1/>", false },
        { "attributes without a space between", "<a x=\"1\"y=\"2\"/>", false },
        { "attribute named twice", "<a><PARAM id=\"p\" value=\"1\" value=\"16.0\"/></a>", false },
        { "same name on two elements", "<a x=\"1\"><b x=\"1\"/><b x=\"2\"/></a>", true },
    };

    // Each case is judged only by whether parseText returns an element, not by what the element
    // holds.
    for (const auto& c : cases)
        EXPECT_EQ (parse (c.text) != nullptr, c.accepted) << c.name;
}

TEST (XmlFileReader, StopsAtAZeroByteAndRefusesLargeFiles)
{
    // Six bytes: a whole element, a zero, then a lone lead byte that would be refused as truncated
    // UTF-8, so acceptance shows that reading ends at the zero.
    const std::string withZero ("<a/>\0\xc3", 6);
    EXPECT_NE (parse (withZero), nullptr);

    // A fresh folder name under the temp directory, removed at the end.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("xml-reader", "");
    folder.createDirectory();

    const auto small = folder.getChildFile ("small.xml");
    small.replaceWithText ("<a/>");
    EXPECT_NE (ZEK::XmlFileReader::parse (small), nullptr);

    const auto large = folder.getChildFile ("large.xml");
    // A zero-filled block 16 bytes past maxFileBytes, starting with "<a>", written as a real file
    // that parse must refuse.
    juce::MemoryBlock block ((size_t) ZEK::XmlFileReader::maxFileBytes + 16, true);
    std::memcpy (block.getData(), "<a>", 3);
    large.replaceWithData (block.getData(), block.getSize());
    EXPECT_EQ (ZEK::XmlFileReader::parse (large), nullptr);

    // A missing file and a folder both give null rather than an element.
    EXPECT_EQ (ZEK::XmlFileReader::parse (folder.getChildFile ("missing.xml")), nullptr);
    EXPECT_EQ (ZEK::XmlFileReader::parse (folder), nullptr);
    folder.deleteRecursively();
}

// Only regular files are read, and never past the limit: a FIFO would wait for a
// writer, a device never ends, and a file may hold more than its size says.
TEST (XmlFileReader, ReadsRegularFilesOnlyAndNeverPastTheLimit)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("xml-load", "");
    ASSERT_TRUE (folder.createDirectory());
    // The cases below expect this to leave x.xml as a FIFO and zero.xml as a link to /dev/zero
    // inside the folder.
    ASSERT_TRUE (placePresetFolderTraps (folder, "xml"));
    const auto exact = folder.getChildFile ("exact.xml");
    // Exactly 100 bytes, so a limit of 100 loads it and 99 does not: the limit is inclusive.
    ASSERT_TRUE (exact.replaceWithText (juce::String::repeatedString ("x", 100)));

    // /proc files report a size of 0 and hold more.
    const juce::File status ("/proc/self/status");

    // maxBytes is given per case, so one file can be read under two limits.
    struct Case { const char* name; juce::File file; juce::int64 maxBytes; bool loaded; };
    const Case cases[] = {
        { "FIFO", folder.getChildFile ("x.xml"), 1024, false },
        { "link to /dev/zero", folder.getChildFile ("zero.xml"), 1024, false },
        { "folder", folder, 1024, false },
        { "missing", folder.getChildFile ("missing.xml"), 1024, false },
        { "at the limit", exact, 100, true },
        { "one byte past the limit", exact, 99, false },
        { "more than its size says, within the limit", status, 1 << 20, true },
        { "more than its size says, past the limit", status, 16, false },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock data;
        EXPECT_EQ (ZEK::XmlFileReader::load (c.file, data, c.maxBytes), c.loaded) << c.name;
        // Whatever the outcome, load never fills the block past maxBytes, and a refusal leaves it
        // empty.
        EXPECT_LE ((juce::int64) data.getSize(), c.maxBytes) << c.name;
        EXPECT_EQ (data.getSize() > 0, c.loaded) << c.name;
    }

    // parse also returns null for the /dev/zero link.
    EXPECT_EQ (ZEK::XmlFileReader::parse (folder.getChildFile ("zero.xml")), nullptr);
    folder.deleteRecursively();
}

TEST (XmlFileReader, ValueTreeLeavesOutTheTextBetweenTags)
{
    // "stray", "more" and "tail" are text between tags. The document gives a three children, but
    // the tree gives it one, and b keeps only c.
    const auto xml = parse ("<a x=\"1\">stray<b y=\"2\">more<c/></b>tail</a>");
    ASSERT_NE (xml, nullptr);

    // JUCE's own conversion asserts on each text element (a failure in debug test runs).
    const auto tree = ZEK::XmlFileReader::toValueTree (*xml);
    EXPECT_EQ (tree.getType().toString(), "a");
    EXPECT_EQ ((int) tree["x"], 1);
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ ((int) tree.getChild (0)["y"], 2);
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 1);

    EXPECT_EQ (xml->getNumChildElements(), 3);   // the document itself keeps its text
}
