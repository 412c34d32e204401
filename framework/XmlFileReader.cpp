#include "XmlFileReader.h"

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

    // Index just past the next occurrence of s from `from`, or end + 1 when there is none.
    auto skipPast = [&] (size_t from, const char* s)
    {
        for (size_t at = from; at < end; ++at)
            if (startsWith (at, s))
                return at + std::strlen (s);
        return end + 1;
    };

    int depth = 0, deepest = 0;
    size_t i = 0;

    while (i < end)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        if (startsWith (i, "<!--"))          i = skipPast (i + 4, "-->");
        else if (startsWith (i, "<![CDATA[")) i = skipPast (i + 9, "]]>");
        else if (startsWith (i, "<?"))        i = skipPast (i + 2, "?>");
        else if (startsWith (i, "<!"))        i = skipPast (i + 2, ">");
        else if (startsWith (i, "</"))
        {
            if (--depth < 0)
                return -1;

            i = skipPast (i + 2, ">");
        }
        else
        {
            // An opening tag: a name, then attributes whose quoted values hold no '<'.
            const auto first = i + 1 < end ? text[i + 1] : 0;
            const bool nameStart = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')
                                || first == '_' || first == ':' || first >= 0x80;

            if (! nameStart)
                return -1;

            size_t at = i + 1;
            juce::uint8 quote = 0;

            for (; at < end; ++at)
            {
                const auto c = text[at];

                if (c == '<')        return -1;
                if (quote != 0)      { if (c == quote) quote = 0; }
                else if (c == '"' || c == '\'') quote = c;
                else if (c == '>')   break;
            }

            if (at >= end)
                return -1;

            if (text[at - 1] != '/')
                deepest = juce::jmax (deepest, ++depth);

            i = at + 1;
        }

        if (i > end)
            return -1;
    }

    // Every element that was opened is closed again.
    return depth == 0 ? deepest : -1;
}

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

    return juce::parseXML (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) length));
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parse (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return nullptr;

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return nullptr;

    return parseText (data.getData(), data.getSize());
}
} // namespace ZEK
