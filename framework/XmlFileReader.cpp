#include "XmlFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZEK
{
bool XmlFileReader::isValidUtf8 (const juce::uint8* text, size_t numBytes) noexcept
{
    size_t i = 0;

    while (i < numBytes && text[i] != 0)
    {
        const auto lead = text[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 codePoint = 0, smallest = 0;

        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1fu; smallest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0fu; smallest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07u; smallest = 0x10000; }
        else                            return false;

        if (i + extra >= numBytes)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = text[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

int XmlFileReader::nestingDepth (const juce::uint8* text, size_t numBytes) noexcept
{
    size_t end = 0;
    while (end < numBytes && text[end] != 0)
        ++end;

    auto startsWith = [&] (size_t at, const char* s)
    {
        for (size_t k = 0; s[k] != 0; ++k)
            if (at + k >= end || text[at + k] != (juce::uint8) s[k])
                return false;
        return true;
    };

    // Index of the next occurrence of s from `from`, or end when there is none.
    auto find = [&] (size_t from, const char* s)
    {
        for (size_t at = from; at < end; ++at)
            if (startsWith (at, s))
                return at;
        return end;
    };

    auto isSpace = [] (juce::uint8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto isNameStart = [] (juce::uint8 c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    };
    auto isNameBody = [&] (juce::uint8 c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };

    // Length of the name that starts at `at`, or 0 when none does.
    auto nameLength = [&] (size_t at) -> size_t
    {
        if (at >= end || ! isNameStart (text[at]))
            return 0;

        size_t length = 1;
        while (at + length < end && isNameBody (text[at + length]))
            ++length;
        return length;
    };

    auto skipSpaces = [&] (size_t at)
    {
        while (at < end && isSpace (text[at]))
            ++at;
        return at;
    };

    // Names of the open elements, as spans of the text.
    struct Span { size_t start, length; };
    Span open[maxNestingDepth + 1] {};

    int depth = 0, deepest = 0;
    bool rootSeen = false;
    size_t i = 0;

    while (i < end)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (i, "<!--"))
        {
            const auto close = find (i + 4, "-->");
            if (close >= end)
                return -1;
            i = close + 3;
        }
        else if (startsWith (i, "<![CDATA["))
        {
            const auto close = find (i + 9, "]]>");
            if (depth == 0 || close >= end)
                return -1;
            i = close + 3;
        }
        else if (startsWith (i, "<?"))
        {
            // Declarations stand before the root element only, and hold no markup.
            const auto close = find (i + 2, "?>");
            if (rootSeen || close >= end || find (i + 2, "<") < close)
                return -1;
            i = close + 2;
        }
        else if (startsWith (i, "<!"))
        {
            return -1; // document types are never part of the plug-in's files
        }
        else if (startsWith (i, "</"))
        {
            size_t nameEnd = i + 2;
            while (nameEnd < end && text[nameEnd] != '>' && ! isSpace (text[nameEnd]))
                ++nameEnd;

            const auto close = find (nameEnd, ">");
            if (close >= end || depth == 0)
                return -1;

            for (auto k = nameEnd; k < close; ++k)
                if (! isSpace (text[k]))
                    return -1;

            const auto& name = open[depth - 1];
            if (name.length != nameEnd - (i + 2) || std::memcmp (text + name.start, text + i + 2, name.length) != 0)
                return -1;

            --depth;
            i = close + 1;
        }
        else
        {
            // An opening tag: a name, then name="value" pairs whose quoted values hold
            // no '<', then '>' or '/>'. Names are of the ASCII letters, digits and marks
            // the plug-in writes: JUCE's parser takes other names and then asserts.
            if ((rootSeen && depth == 0) || nameLength (i + 1) == 0)
                return -1;

            const size_t nameEnd = i + 1 + nameLength (i + 1);
            size_t at = nameEnd;
            bool selfClosing = false;

            for (;;)
            {
                const auto afterSpace = skipSpaces (at);

                if (afterSpace >= end)
                    return -1;

                if (text[afterSpace] == '>' || startsWith (afterSpace, "/>"))
                {
                    selfClosing = text[afterSpace] == '/';
                    at = afterSpace + (selfClosing ? 1 : 0);
                    break;
                }

                // An attribute must follow white space.
                const auto attributeName = nameLength (afterSpace);

                if (afterSpace == at || attributeName == 0)
                    return -1;

                auto p = skipSpaces (afterSpace + attributeName);

                if (p >= end || text[p] != '=')
                    return -1;

                p = skipSpaces (p + 1);

                if (p >= end || (text[p] != '"' && text[p] != '\''))
                    return -1;

                const auto quote = text[p];
                auto close = p + 1;

                while (close < end && text[close] != quote && text[close] != '<')
                    ++close;

                if (close >= end || text[close] != quote)
                    return -1;

                at = close + 1;
            }

            rootSeen = true;

            if (! selfClosing)
            {
                if (depth >= maxNestingDepth)
                    return -1;

                open[depth] = { i + 1, nameEnd - (i + 1) };
                deepest = juce::jmax (deepest, ++depth);
            }

            i = at + 1;
        }
    }

    // Every element that was opened is closed again.
    return depth == 0 && rootSeen ? deepest : -1;
}

namespace
{
// True when text reads as a number whose exponent has ten or more significant
// digits ("1.5e9988079071"): JUCE's number parser overflows an int on those.
// The plug-in never writes such numbers.
bool hasOverlongExponent (const juce::String& value)
{
    auto p = value.getCharPointer().findEndOfWhitespace();

    if (*p == '+' || *p == '-')
        ++p;

    while (p.isDigit() || *p == '.')
        ++p;

    if (*p != 'e' && *p != 'E')
        return false;

    ++p;

    if (*p == '+' || *p == '-')
        ++p;

    while (*p == '0')
        ++p;

    int digits = 0;

    while (p.isDigit())
    {
        ++p;
        ++digits;
    }

    return digits >= 10;
}

bool anyAttributeHasOverlongExponent (const juce::XmlElement& xml)
{
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (hasOverlongExponent (xml.getAttributeValue (i)))
            return true;

    for (auto* child : xml.getChildIterator())
        if (anyAttributeHasOverlongExponent (*child))
            return true;

    return false;
}

// True when an element names the same attribute twice, which XML forbids. JUCE's
// parser keeps both, and a value tree made from them reads the first and writes
// the last: a state restored from such text would save another value than it
// plays. Names are compared as they reach the value tree.
bool anyElementRepeatsAnAttribute (const juce::XmlElement& xml)
{
    juce::NamedValueSet attributes;
    attributes.setFromXmlAttributes (xml);

    // Identifiers of the same text share their characters.
    std::vector<const void*> names;
    names.reserve ((size_t) attributes.size());

    for (const auto& attribute : attributes)
        names.push_back (attribute.name.getCharPointer().getAddress());

    std::sort (names.begin(), names.end());

    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return true;

    for (auto* child : xml.getChildIterator())
        if (anyElementRepeatsAnAttribute (*child))
            return true;

    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlFileReader::parseText (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) maxFileBytes)
        return nullptr;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (! isValidUtf8 (bytes, numBytes))
        return nullptr;

    const int depth = nestingDepth (bytes, numBytes);

    if (depth < 0 || depth > maxNestingDepth)
        return nullptr;

    size_t length = 0;
    while (length < numBytes && bytes[length] != 0)
        ++length;

    // JUCE's parser loops for ever on an '&' that no ';' follows anywhere.
    size_t lastAmpersand = 0, lastSemicolon = 0;
    bool hasAmpersand = false, hasSemicolon = false;

    for (size_t i = 0; i < length; ++i)
    {
        if (bytes[i] == '&') { lastAmpersand = i; hasAmpersand = true; }
        if (bytes[i] == ';') { lastSemicolon = i; hasSemicolon = true; }
    }

    if (hasAmpersand && (! hasSemicolon || lastSemicolon < lastAmpersand))
        return nullptr;

    auto xml = juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) length));

    if (xml != nullptr && (anyAttributeHasOverlongExponent (*xml) || anyElementRepeatsAnAttribute (*xml)))
        return nullptr;

    return xml;
}

namespace
{
void removeTextElements (juce::XmlElement& xml)
{
    xml.deleteAllTextElements();

    for (auto* child : xml.getChildIterator())
        removeTextElements (*child);
}
} // namespace

juce::ValueTree XmlFileReader::toValueTree (const juce::XmlElement& xml)
{
    if (xml.isTextElement())
        return {};

    juce::XmlElement elements (xml);
    removeTextElements (elements);
    return juce::ValueTree::fromXml (elements);
}

bool XmlFileReader::load (const juce::File& file, juce::MemoryBlock& data, juce::int64 maxBytes)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty() || maxBytes < 0)
        return false;

    // Without blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (fd < 0)
        return false;

    // What was opened is checked, not the path: it may have changed in between.
    struct stat info {};
    auto ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes;

    // Read to the end, but never past maxBytes: the file may grow while it is read.
    size_t capacity = ok ? (size_t) info.st_size + 1 : 0, total = 0;
    data.setSize (capacity);

    while (ok)
    {
        if (total == capacity)
        {
            if (capacity > (size_t) maxBytes)
            {
                ok = false;
                break;
            }

            capacity = (size_t) juce::jmin ((juce::int64) capacity * 2, maxBytes + 1);
            data.setSize (capacity);
        }

        const auto got = ::read (fd, static_cast<char*> (data.getData()) + total, capacity - total);

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            ok = got == 0;
            break;
        }

        total += (size_t) got;
    }

    ::close (fd);
    data.setSize (ok ? total : 0);
    return ok;
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parse (const juce::File& file, juce::int64 maxBytes)
{
    juce::MemoryBlock data;

    if (! load (file, data, juce::jmin (maxBytes, maxFileBytes)))
        return nullptr;

    return parseText (data.getData(), data.getSize());
}
} // namespace ZEK
