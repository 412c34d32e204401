// Bank record of the VST2 chunk format, as far as the VST3 wrapper uses it when
// the plug-in keeps VST2-compatible class IDs: a 160-byte big-endian header
// ("CcnK" / "FBCh", version, unique ID, version code) followed by the opaque
// state chunk. Our own declaration; included by JUCE's VST3 wrapper inside its
// Vst2 namespace, so it must not include anything itself.
#pragma once

struct fxBank
{
    int chunkMagic;      // 'CcnK'
    int byteSize;        // size of this bank after byteSize
    int fxMagic;         // 'FBCh' for an opaque chunk
    int version;         // 1 or 2
    int fxID;            // the plug-in's unique ID
    int fxVersion;       // the plug-in's version code
    int numPrograms;     // unused for an opaque chunk
    char future[128];    // reserved, zero

    union
    {
        struct
        {
            int size;        // chunk size in bytes
            char chunk[8];   // the chunk itself starts here (offset 160)
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank record uses 32-bit fields");
