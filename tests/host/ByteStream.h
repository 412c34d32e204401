// A VST3 stream over bytes in memory, as a host hands a project's state to a
// plug-in: setState reads it, getState writes it. It can also hand its bytes
// over in short reads, as some hosts' streams do. Header-only, so that the VST3
// host test (on JUCE's hosting) and the state fuzzer (on the bare interfaces)
// share it; the interface IDs come from whichever program includes it.
#pragma once

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

class ByteStream : public Steinberg::IBStream
{
public:
    ByteStream() = default;

    /** A stream holding these bytes, handing over at most `largestRead` per read. */
    ByteStream (const void* data, size_t size, Steinberg::int32 largestRead = 0x7fffffff)
        : bytes (static_cast<const char*> (data), static_cast<const char*> (data) + size),
          largest (largestRead)
    {
    }

    const std::vector<char>& data() const { return bytes; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto available = (Steinberg::int64) bytes.size() - position;
        const auto n = (Steinberg::int32) std::max<Steinberg::int64> (0, std::min<Steinberg::int64> ({ (Steinberg::int64) numBytes, available, (Steinberg::int64) largest }));

        if (n > 0)
            std::memcpy (buffer, bytes.data() + position, (size_t) n);

        position += n;

        if (numBytesRead != nullptr)
            *numBytesRead = n;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return Steinberg::kInvalidArgument;

        if ((size_t) position + (size_t) numBytes > bytes.size())
            bytes.resize ((size_t) position + (size_t) numBytes);

        std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
        position += numBytes;

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (Steinberg::int64) bytes.size();
        position = std::max<Steinberg::int64> (0, base + pos);

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;

        return Steinberg::kResultTrue;
    }

    // Held on the stack by its user; the count only satisfies the interface.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::IBStream::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = this;
            return Steinberg::kResultOk;
        }

        *object = nullptr;
        return Steinberg::kNoInterface;
    }

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
    Steinberg::int32 largest = 0x7fffffff;
    std::atomic<Steinberg::uint32> references { 1 };
};
