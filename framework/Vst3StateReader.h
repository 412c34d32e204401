// Reads the state block that a VST3 host hands back to the plug-in (from a
// project, an undo step or a preset file) before anything of it is applied.
// Such a block is outside input: a project may be damaged, cut short or written
// by another program. The plug-in writes, and so accepts, four forms:
//   - the VST2-compatible form: "VstW", a big-endian header size and the header,
//     then a "CcnK" / "FBCh" bank record of 160 bytes whose chunk is the state;
//   - the bank record alone ("CcnK");
//   - a VST3 preset file ("VST3"), whose first "Comp" entry holds the VstW form;
//   - the state alone.
// The state is the processor's XML block (magic, 32-bit length, text), followed
// by the wrapper's private data (the bypass switch as a value tree): eight zero
// bytes, the tree, its 64-bit size and the text "JUCEPrivateData".
// Every size and offset is checked against the bytes that are really there
// before it is used, and so is every count in the private value tree; a block
// that does not hold what its headers claim is refused as a whole, so restoring
// it changes nothing.
#pragma once

#include <cstddef>
#include <optional>

namespace ZEK
{
class Vst3StateReader
{
public:
    /** A stretch of the block handed to split(). */
    struct Span
    {
        const char* data = nullptr;
        size_t size = 0;
    };

    /** What a block holds: the processor's state (its XML block, never empty) and
        the wrapper's private data (empty when the block has none). */
    struct Parts
    {
        Span state;
        Span privateData;
    };

    /** Largest block accepted, in bytes: far beyond any state of this plug-in. */
    static constexpr size_t maxBlockBytes = 64 * 1024 * 1024;

    /** The parts of a block of `size` bytes, or nothing when the block is refused:
        empty or larger than maxBlockBytes, a header or record that does not fit in
        the bytes there, a length, offset or count that points outside them, a bank
        that is not an opaque chunk, a preset file without a "Comp" entry, private
        data that is not a whole value tree or not preceded by its eight zero bytes,
        or a state that is not one XML block filling its stretch. */
    static std::optional<Parts> split (const void* data, size_t size);

    /** True when the bytes hold one whole value tree as JUCE writes it (type,
        properties, children), every count and size within the bytes, strings in
        UTF-8 and nesting no deeper than 32. */
    static bool isWholeValueTree (const void* data, size_t size);
};
} // namespace ZEK
