// The host's state block as the VST3 wrapper reads it: every form the wrapper
// writes is split back into the processor's state and the wrapper's private
// data, and a block whose sizes, offsets or counts do not match the bytes there
// (cut short, lengths set to anything, private data that lies) is refused.
#include <gtest/gtest.h>

#include "framework/Vst3StateReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
using Bytes = std::vector<char>;
using ZEK::Vst3StateReader;

void append (Bytes& b, const void* data, size_t size)
{
    b.insert (b.end(), static_cast<const char*> (data), static_cast<const char*> (data) + size);
}

void appendBigEndian32 (Bytes& b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back ((char) (v >> shift));
}

void appendLittleEndian (Bytes& b, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back ((char) (v >> (8 * i)));
}

Bytes xmlBlock()
{
    juce::XmlElement xml ("vantrel_zirna");
    xml.setAttribute ("gain", 0.5);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return Bytes (static_cast<const char*> (block.getData()), static_cast<const char*> (block.getData()) + block.getSize());
}

Bytes privateTree()
{
    juce::MemoryOutputStream out;
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", true, nullptr);
    tree.writeToStream (out);
    return Bytes (static_cast<const char*> (out.getData()), static_cast<const char*> (out.getData()) + out.getDataSize());
}

/** The forms the wrapper writes, built from one state and one private tree, with
    the places of every length field so that a test can set them to anything. */
struct Forms
{
    Bytes state = xmlBlock(), tree = privateTree();
    Bytes withPrivate, bank, vstW, presetFile;

    // Offsets into vstW (and, shifted, into the preset file).
    size_t xmlLengthAt = 0, privateSizeAt = 0, headerSizeAt = 4, byteSizeAt = 20, chunkSizeAt = 16 + 156;
    // Offsets into presetFile.
    size_t listOffsetAt = 40, entryCountAt = 0, compOffsetAt = 0, compSizeAt = 0;

    Forms()
    {
        withPrivate = state;
        appendLittleEndian (withPrivate, 0, 8);
        append (withPrivate, tree.data(), tree.size());
        appendLittleEndian (withPrivate, tree.size(), 8);
        append (withPrivate, "JUCEPrivateData", 15);

        appendBigEndian32 (bank, 0x43636e4b);   // CcnK
        appendBigEndian32 (bank, (uint32_t) (152 + withPrivate.size()));
        appendBigEndian32 (bank, 0x46424368);   // FBCh
        appendBigEndian32 (bank, 2);
        appendBigEndian32 (bank, 0x567a726e);   // the unique ID
        appendBigEndian32 (bank, 0x10004);
        bank.resize (156, 0);
        appendBigEndian32 (bank, (uint32_t) withPrivate.size());
        append (bank, withPrivate.data(), withPrivate.size());

        append (vstW, "VstW", 4);
        appendBigEndian32 (vstW, 8);
        appendBigEndian32 (vstW, 1);
        appendBigEndian32 (vstW, 0);
        append (vstW, bank.data(), bank.size());

        xmlLengthAt = 16 + 160 + 4;
        privateSizeAt = vstW.size() - 15 - 8;

        // A VST3 preset file: header, the component's chunk, then the chunk list.
        append (presetFile, "VST3", 4);
        appendLittleEndian (presetFile, 1, 4);
        presetFile.resize (40, 'A');
        const auto listAt = 48 + vstW.size();
        appendLittleEndian (presetFile, listAt, 8);
        append (presetFile, vstW.data(), vstW.size());
        append (presetFile, "List", 4);
        entryCountAt = presetFile.size();
        appendLittleEndian (presetFile, 1, 4);
        append (presetFile, "Comp", 4);
        compOffsetAt = presetFile.size();
        appendLittleEndian (presetFile, 48, 8);
        compSizeAt = presetFile.size();
        appendLittleEndian (presetFile, vstW.size(), 8);
    }
};

std::optional<Vst3StateReader::Parts> split (const Bytes& b)
{
    return Vst3StateReader::split (b.data(), b.size());
}

Bytes bytesOf (Vst3StateReader::Span s)
{
    return Bytes (s.data, s.data + s.size);
}

void expectParts (const Bytes& block, const Bytes& state, const Bytes& privateData, const char* form)
{
    const auto parts = split (block);
    ASSERT_TRUE (parts.has_value()) << form;
    EXPECT_EQ (bytesOf (parts->state), state) << form;
    EXPECT_EQ (bytesOf (parts->privateData), privateData) << form;
}

void setField (Bytes& b, size_t at, uint64_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (size_t) i] = (char) (value >> (8 * (bigEndian ? bytes - 1 - i : i)));
}
} // namespace

TEST (Vst3StateReader, SplitsEveryFormTheWrapperWrites)
{
    const Forms f;
    expectParts (f.state, f.state, {}, "state alone");
    expectParts (f.withPrivate, f.state, f.tree, "state and private data");
    expectParts (f.bank, f.state, f.tree, "bank");
    expectParts (f.vstW, f.state, f.tree, "VstW");
    expectParts (f.presetFile, f.state, f.tree, "preset file");

    // What follows the bank's chunk is not part of the state.
    auto followed = f.vstW;
    followed.insert (followed.end(), 1000, '\x7f');
    expectParts (followed, f.state, f.tree, "VstW and garbage");

    // An older writer left out the zero after the text.
    auto unterminated = f.state;
    unterminated.pop_back();
    expectParts (unterminated, unterminated, {}, "state without its zero byte");
}

TEST (Vst3StateReader, RefusesEveryBlockCutShort)
{
    const Forms f;

    for (const auto* form : { &f.vstW, &f.bank, &f.presetFile })
        for (size_t size = 0; size < form->size(); ++size)
            EXPECT_FALSE (Vst3StateReader::split (form->data(), size).has_value()) << "cut at " << size << " of " << form->size();
}

TEST (Vst3StateReader, RefusesEveryLengthThatDoesNotMatchTheBytes)
{
    const Forms f;
    struct Field { const char* name; const Bytes* form; size_t at; int bytes; bool bigEndian; };
    const Field fields[] = {
        { "VstW header size",     &f.vstW,       f.headerSizeAt,  4, true },
        { "bank byte size",       &f.vstW,       f.byteSizeAt,    4, true },
        { "bank chunk size",      &f.vstW,       f.chunkSizeAt,   4, true },
        { "XML text length",      &f.vstW,       f.xmlLengthAt,   4, false },
        { "private data size",    &f.vstW,       f.privateSizeAt, 8, false },
        { "chunk list offset",    &f.presetFile, f.listOffsetAt,  4, false },
        { "chunk list entries",   &f.presetFile, f.entryCountAt,  4, false },
        { "component offset",     &f.presetFile, f.compOffsetAt,  8, false },
        { "component size",       &f.presetFile, f.compSizeAt,    8, false },
    };
    const uint64_t values[] = { 0, 1, 3, 7, 0x7fffffff, 0x7fffffffffffffff, 0xffffffffffffffff, 0x80000000, 0xfffffff0 };

    for (const auto& field : fields)
    {
        for (const auto value : values)
        {
            auto block = *field.form;
            const auto original = block;
            setField (block, field.at, value, field.bytes, field.bigEndian);

            if (block == original)
                continue; // the length it holds
            EXPECT_FALSE (split (block).has_value()) << field.name << " = " << value;
        }
    }
}

TEST (Vst3StateReader, RefusesPrivateDataThatIsNotAWholeTree)
{
    const Forms f;
    auto blockWithTree = [&f] (const Bytes& tree)
    {
        auto b = f.state;
        appendLittleEndian (b, 0, 8);
        append (b, tree.data(), tree.size());
        appendLittleEndian (b, tree.size(), 8);
        append (b, "JUCEPrivateData", 15);
        return b;
    };

    auto tree = [] (std::initializer_list<int> bytes)
    {
        Bytes b;
        append (b, "T", 2);   // the type and its zero
        for (auto v : bytes)
            b.push_back ((char) v);
        return b;
    };

    const Bytes refused[] = {
        tree ({ 4, 0xff, 0xff, 0xff, 0x7f, 0 }),                      // 2^31-1 properties
        tree ({ 0x84, 1, 0, 0, 0, 0 }),                               // a negative property count
        tree ({ 0, 4, 0xff, 0xff, 0xff, 0x7f }),                      // 2^31-1 children
        tree ({ 1, 1, 'n', 0, 4, 0xff, 0xff, 0xff, 0x7f, 8, 0 }),     // a binary value of 2 GiB
        tree ({ 1, 1, 'n', 0, 1, 9, 7, 0 }),                          // an array claiming more than is there
        tree ({ 1, 1, 'n', 0, 1, 2, 5, 0x41, 0 }),                    // a string without its zero
        tree ({ 1, 1, 'n', 0, 1, 3, 5, 0xc0, 0, 0 }),                 // a string that is not UTF-8
        tree ({ 5 }),                                                 // a count of five bytes
        tree ({ 0 }),                                                 // children count missing
        Bytes { 0, 0, 0 },                                            // no type
    };

    for (size_t i = 0; i < std::size (refused); ++i)
        EXPECT_FALSE (split (blockWithTree (refused[i])).has_value()) << "tree " << i;

    // A whole chain of children, deeper than any tree the wrapper writes.
    Bytes deep;
    for (int level = 0; level < 40; ++level)
    {
        append (deep, "T", 2);
        deep.push_back (0);
        deep.push_back (1);
        deep.push_back (1);
    }
    append (deep, "T", 2);
    deep.push_back (0);
    deep.push_back (0);
    EXPECT_FALSE (split (blockWithTree (deep)).has_value());

    // The private data must follow its eight zero bytes.
    auto shifted = f.withPrivate;
    shifted[f.state.size()] = 1;
    EXPECT_FALSE (split (shifted).has_value());

    // Private data JUCE itself writes, with every kind of value, is accepted.
    juce::ValueTree rich ("JUCEPrivateData");
    rich.setProperty ("i", 7, nullptr).setProperty ("d", 0.25, nullptr).setProperty ("s", "text", nullptr);
    rich.setProperty ("b", false, nullptr).setProperty ("l", (juce::int64) 1 << 40, nullptr);
    rich.setProperty ("a", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr);
    rich.setProperty ("m", juce::MemoryBlock (100), nullptr);
    rich.appendChild (juce::ValueTree ("child").setProperty ("x", 1, nullptr), nullptr);
    juce::MemoryOutputStream out;
    rich.writeToStream (out);
    EXPECT_TRUE (split (blockWithTree (Bytes (static_cast<const char*> (out.getData()),
                                              static_cast<const char*> (out.getData()) + out.getDataSize()))).has_value());
}

TEST (Vst3StateReader, RefusesBanksAndPresetFilesOfAnotherKind)
{
    const Forms f;

    auto programBank = f.vstW;
    std::memcpy (programBank.data() + 16 + 8, "FxBk", 4);   // a bank of programs, not a chunk
    EXPECT_FALSE (split (programBank).has_value());

    auto noComponent = f.presetFile;
    std::memcpy (noComponent.data() + f.compOffsetAt - 4, "Cont", 4);
    EXPECT_FALSE (split (noComponent).has_value());

    auto notVstW = f.presetFile;
    std::memcpy (notVstW.data() + 48, "XXXX", 4);
    EXPECT_FALSE (split (notVstW).has_value());

    auto notXml = f.state;
    notXml[0] ^= 1;
    EXPECT_FALSE (split (notXml).has_value());

    EXPECT_FALSE (Vst3StateReader::split (nullptr, 10).has_value());
    EXPECT_FALSE (Vst3StateReader::split (f.state.data(), Vst3StateReader::maxBlockBytes + 1).has_value());
}
