// Reads the XML files and state text that come from outside (presets, live
// sets, MIDI mappings, host state) before JUCE's parser sees them: text that is
// not strict UTF-8, larger than any file the plug-in writes, nested deeper than
// any of them, with an '&' that no ';' follows, or with an attribute that reads
// as a number with a ten-digit exponent is refused, and so is anything but a
// regular file (a FIFO would block, a device never end). JUCE's parser reads
// past the end of a truncated UTF-8 sequence, recurses once per nesting level
// and never returns from an unterminated entity. Text is parsed from memory, so
// a document type cannot make the parser read another file; JUCE's number
// parser overflows an int on such exponents.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace ZEK
{
class XmlFileReader
{
public:
    /** Largest file accepted, in bytes. */
    static constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;

    /** Deepest element nesting accepted. */
    static constexpr int maxNestingDepth = 64;

    /** Reads a regular file whole, or returns false: the file is missing, is no
        regular file (a folder, a FIFO, a device; it is opened without blocking and
        checked once open), or holds more than maxBytes (however large it says it
        is, no more than that is ever read). */
    static bool load (const juce::File& file, juce::MemoryBlock& data, juce::int64 maxBytes = maxFileBytes);

    /** Parses the file, or returns nullptr when load() refuses it (missing, no regular
        file, more than maxBytes, which is never above maxFileBytes), or it is not UTF-8,
        nested too deeply, not XML, or holds an attribute that reads as a number with an
        exponent of ten or more significant digits. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file, juce::int64 maxBytes = maxFileBytes);

    /** Parses text of the given length (it may stop earlier at a zero byte), or returns
        nullptr as parse() does. */
    static std::unique_ptr<juce::XmlElement> parseText (const void* text, size_t numBytes);

    /** Strict UTF-8 up to numBytes or a zero byte: no stray continuation bytes,
        truncated sequences, overlong forms, surrogates or code points above U+10FFFF. */
    static bool isValidUtf8 (const juce::uint8* text, size_t numBytes) noexcept;

    /** Deepest element nesting of the XML text (up to numBytes or a zero byte), or
        -1 when its markup is not what the plug-in writes: a comment, tag or declaration
        left unterminated, a '<' that starts no tag or stands inside a tag or
        declaration, a tag or attribute name of anything but ASCII letters, digits, '_',
        ':', '-' and '.' (starting with a letter, '_' or ':'), an attribute without a
        quoted value, a closing tag that does not match the open element, an element
        never closed, a declaration or second element after the root, a document type,
        or nesting deeper than maxNestingDepth. */
    static int nestingDepth (const juce::uint8* text, size_t numBytes) noexcept;

    /** The value tree of a parsed document, as JUCE's ValueTree::fromXml builds it,
        without the text between tags: a value tree has no place for it, and JUCE
        drops it with an assertion. */
    static juce::ValueTree toValueTree (const juce::XmlElement& xml);
};
} // namespace ZEK
