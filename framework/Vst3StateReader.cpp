#include "Vst3StateReader.h"

#include "XmlFileReader.h"

#include <cstdint>
#include <cstring>

namespace ZEK
{
namespace
{
using Span = Vst3StateReader::Span;
using Parts = Vst3StateReader::Parts;

constexpr size_t bankRecordBytes = 160;   // the chunk starts here
constexpr size_t bankChunkSizeAt = 156;   // its size, big-endian
constexpr uint32_t xmlBlockMagic = 0x21324356;
constexpr char privateDataTag[] = "JUCEPrivateData";
constexpr size_t privateDataTagBytes = sizeof (privateDataTag) - 1;
constexpr int deepestTree = 32;

uint32_t bigEndian32 (const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*> (p);
    return ((uint32_t) b[0] << 24) | ((uint32_t) b[1] << 16) | ((uint32_t) b[2] << 8) | (uint32_t) b[3];
}

uint32_t littleEndian32 (const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*> (p);
    return (uint32_t) b[0] | ((uint32_t) b[1] << 8) | ((uint32_t) b[2] << 16) | ((uint32_t) b[3] << 24);
}

uint64_t littleEndian64 (const char* p)
{
    return (uint64_t) littleEndian32 (p) | ((uint64_t) littleEndian32 (p + 4) << 32);
}

bool startsWith (Span s, const char (&tag)[5])
{
    return s.size >= 4 && std::memcmp (s.data, tag, 4) == 0;
}

Span tail (Span s, size_t from)
{
    return { s.data + from, s.size - from };
}

// Reads the encodings of JUCE's streams (compressed ints, strings, vars) from a
// span, failing instead of reading past its end.
class Cursor
{
public:
    explicit Cursor (Span s) : span (s) {}

    size_t remaining() const { return span.size - at; }

    bool skip (size_t n)
    {
        if (n > remaining())
            return false;

        at += n;
        return true;
    }

    bool byte (unsigned char& b)
    {
        if (remaining() < 1)
            return false;

        b = (unsigned char) span.data[at++];
        return true;
    }

    // A count or size as OutputStream::writeCompressedInt writes it: a byte giving
    // the sign and the number (0 to 4) of little-endian bytes that follow.
    bool compressedInt (int64_t& value)
    {
        unsigned char head = 0;

        if (! byte (head))
            return false;

        const auto numBytes = (size_t) (head & 0x7f);

        if (numBytes > 4 || numBytes > remaining())
            return false;

        uint32_t magnitude = 0;

        for (size_t k = 0; k < numBytes; ++k)
            magnitude |= (uint32_t) (unsigned char) span.data[at + k] << (8 * k);

        at += numBytes;
        value = (head & 0x80) != 0 ? -(int64_t) magnitude : (int64_t) magnitude;
        return true;
    }

    // A zero-terminated UTF-8 string, not empty when nonEmpty is set.
    bool string (bool nonEmpty)
    {
        const auto* start = span.data + at;
        const auto* end = static_cast<const char*> (std::memchr (start, 0, remaining()));

        if (end == nullptr || (nonEmpty && end == start))
            return false;

        const auto length = (size_t) (end - start);

        if (! XmlFileReader::isValidUtf8 (reinterpret_cast<const juce::uint8*> (start), length))
            return false;

        at += length + 1;
        return true;
    }

    bool count (int64_t& n, size_t smallestItemBytes)
    {
        return compressedInt (n) && n >= 0 && (uint64_t) n <= remaining() / smallestItemBytes;
    }

    // One var as var::writeToStream writes it: its size, then a type byte and the value.
    bool var (int depth)
    {
        int64_t numBytes = 0;

        if (! compressedInt (numBytes))
            return false;

        if (numBytes <= 0)
            return true; // a void value, nothing follows

        if ((uint64_t) numBytes > remaining())
            return false;

        Cursor value ({ span.data + at, (size_t) numBytes });
        at += (size_t) numBytes;

        unsigned char type = 0;
        value.byte (type);

        switch (type)
        {
            case 1:  return numBytes == 5;                          // int
            case 2:                                                 // true
            case 3:  return numBytes == 1;                          // false
            case 4:                                                 // double
            case 6:  return numBytes == 9;                          // int64
            case 5:  return value.string (false) && value.remaining() == 0;
            case 7:                                                 // array
            {
                int64_t items = 0;

                if (depth >= deepestTree || ! value.count (items, 1))
                    return false;

                for (int64_t i = 0; i < items; ++i)
                    if (! value.var (depth + 1))
                        return false;

                return value.remaining() == 0;
            }
            default: return true;                                   // binary, or skipped
        }
    }

    // One value tree as ValueTree::writeToStream writes it.
    bool tree (int depth)
    {
        int64_t properties = 0, children = 0;

        if (depth >= deepestTree || ! string (true) || ! count (properties, 3))
            return false;

        for (int64_t i = 0; i < properties; ++i)
            if (! string (true) || ! var (depth))
                return false;

        if (! count (children, 4))
            return false;

        for (int64_t i = 0; i < children; ++i)
            if (! tree (depth + 1))
                return false;

        return true;
    }

private:
    Span span;
    size_t at = 0;
};

// The processor's XML block, filling the span: magic, the text's length, the
// text and a zero byte (which an older writer may have left out).
bool isWholeXmlBlock (Span s)
{
    if (s.size < 8 || littleEndian32 (s.data) != xmlBlockMagic)
        return false;

    const auto textBytes = (size_t) littleEndian32 (s.data + 4);
    const auto rest = s.size - 8;
    return textBytes > 0 && (textBytes == rest || (textBytes == rest - 1 && s.data[s.size - 1] == 0));
}

bool isAllZero (Span s)
{
    for (size_t i = 0; i < s.size; ++i)
        if (s.data[i] != 0)
            return false;

    return true;
}

// The state, with or without the wrapper's private data at its end.
std::optional<Parts> splitState (Span s)
{
    Parts parts { s, {} };

    if (s.size >= privateDataTagBytes + 8
        && std::memcmp (s.data + s.size - privateDataTagBytes, privateDataTag, privateDataTagBytes) == 0)
    {
        // ... 8 zero bytes, the tree, its size (64-bit), the tag.
        const auto sizeAt = s.size - privateDataTagBytes - 8;
        const auto privateBytes = littleEndian64 (s.data + sizeAt);

        if (sizeAt < 8 || privateBytes > sizeAt - 8)
            return std::nullopt;

        const auto privateAt = sizeAt - (size_t) privateBytes;
        parts.privateData = { s.data + privateAt, (size_t) privateBytes };
        parts.state = { s.data, privateAt - 8 };

        if (! isAllZero ({ s.data + privateAt - 8, 8 })
            || (privateBytes > 0 && ! Vst3StateReader::isWholeValueTree (parts.privateData.data, parts.privateData.size)))
            return std::nullopt;
    }

    if (! isWholeXmlBlock (parts.state))
        return std::nullopt;

    return parts;
}

// A bank record of the VST2 chunk format, its chunk being the state.
std::optional<Parts> splitBank (Span s)
{
    if (s.size < bankRecordBytes || ! startsWith (s, "CcnK") || std::memcmp (s.data + 8, "FBCh", 4) != 0)
        return std::nullopt;

    const auto recordBytes = (size_t) bigEndian32 (s.data + 4);   // after this field
    const auto chunkBytes = (size_t) bigEndian32 (s.data + bankChunkSizeAt);

    if (recordBytes < bankRecordBytes - 8 || recordBytes > s.size - 8 || chunkBytes > s.size - bankRecordBytes)
        return std::nullopt;

    return splitState ({ s.data + bankRecordBytes, chunkBytes });
}

// "VstW", the size of the header that follows (version, bypass), then a bank.
std::optional<Parts> splitVstW (Span s)
{
    if (s.size < 8 || ! startsWith (s, "VstW"))
        return std::nullopt;

    const auto headerBytes = (size_t) bigEndian32 (s.data + 4);

    if (headerBytes < 8 || headerBytes > s.size - 8)
        return std::nullopt;

    return splitBank (tail (s, 8 + headerBytes));
}

// A VST3 preset file: a 48-byte header whose last field is the offset of the
// chunk list ("List", a count, then entries of an ID and 64-bit offset and size).
std::optional<Parts> splitPresetFile (Span s)
{
    constexpr size_t headerBytes = 48, entryBytes = 20;

    if (s.size < headerBytes)
        return std::nullopt;

    const auto listAt = (size_t) littleEndian32 (s.data + 40);

    if (listAt < headerBytes || listAt > s.size - 8 || std::memcmp (s.data + listAt, "List", 4) != 0)
        return std::nullopt;

    const auto entries = (size_t) littleEndian32 (s.data + listAt + 4);

    if (entries > (s.size - listAt - 8) / entryBytes)
        return std::nullopt;

    for (size_t i = 0; i < entries; ++i)
    {
        const auto* entry = s.data + listAt + 8 + i * entryBytes;

        if (std::memcmp (entry, "Comp", 4) != 0)
            continue;

        const auto offset = littleEndian64 (entry + 4);
        const auto bytes = littleEndian64 (entry + 12);

        if (offset > s.size || bytes > s.size - offset)
            return std::nullopt;

        return splitVstW ({ s.data + offset, (size_t) bytes });
    }

    return std::nullopt;
}
} // namespace

std::optional<Vst3StateReader::Parts> Vst3StateReader::split (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > maxBlockBytes)
        return std::nullopt;

    const Span block { static_cast<const char*> (data), size };

    if (startsWith (block, "VstW"))
        return splitVstW (block);

    if (startsWith (block, "CcnK"))
        return splitBank (block);

    if (startsWith (block, "VST3"))
        return splitPresetFile (block);

    return splitState (block);
}

bool Vst3StateReader::isWholeValueTree (const void* data, size_t size)
{
    if (data == nullptr)
        return false;

    Cursor cursor ({ static_cast<const char*> (data), size });
    return cursor.tree (0);
}
} // namespace ZEK
