#include "engine/blocks/ZeroedSamples.h"

#include <atomic>
#include <cstdlib>

#if defined (__unix__) || defined (__APPLE__)
 #include <sys/mman.h>
 #define ZIRNA_ZEROED_SAMPLES_MMAP 1
#else
 #define ZIRNA_ZEROED_SAMPLES_MMAP 0
#endif

namespace
{
// Each block starts with a header that records how it was obtained and its mapped size;
// the samples follow it, 64-byte aligned.
struct Header
{
    std::size_t mappedBytes; // 0 for a heap block
};

constexpr std::size_t headerBytes = 64;

#if defined (MAP_POPULATE)
constexpr int populateFlag = MAP_POPULATE;
#elif ZIRNA_ZEROED_SAMPLES_MMAP
constexpr int populateFlag = 0;
#endif
static_assert (sizeof (Header) <= headerBytes, "the header fits before the samples");

// Below this many bytes the heap is cheaper than a mapping of its own.
constexpr std::size_t smallestMapping = 64 * 1024;

std::atomic<std::size_t> mappedTotal { 0 };

Header* headerOf (float* samples) noexcept
{
    return reinterpret_cast<Header*> (reinterpret_cast<char*> (samples) - headerBytes);
}
} // namespace

ZeroedSamples::Pointer ZeroedSamples::allocate (std::size_t numSamples) noexcept
{
    const auto bytes = headerBytes + (numSamples > 0 ? numSamples : 1) * sizeof (float);
    char* block = nullptr;
    std::size_t mappedBytes = 0;

   #if ZIRNA_ZEROED_SAMPLES_MMAP
    if (bytes >= smallestMapping)
    {
        // The pages are populated at once, in one call, so the audio thread never waits for
        // the system to supply a page the first time a delay line reaches it.
        void* mapped = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populateFlag, -1, 0);

        if (mapped != MAP_FAILED)
        {
            block = static_cast<char*> (mapped);
            mappedBytes = bytes;
            mappedTotal += bytes;
        }
    }
   #endif

    if (block == nullptr)
        block = static_cast<char*> (std::calloc (1, bytes));

    if (block == nullptr)
        return {};

    reinterpret_cast<Header*> (block)->mappedBytes = mappedBytes;
    return Pointer (reinterpret_cast<float*> (block + headerBytes));
}

void ZeroedSamples::touchPages (float* samples, std::size_t numSamples) noexcept
{
    if (samples == nullptr)
        return;

    constexpr std::size_t samplesPerPage = 4096 / sizeof (float);
    volatile float* const touched = samples;

    for (std::size_t i = 0; i < numSamples; i += samplesPerPage)
        touched[i] = touched[i];

    if (numSamples > 0)
        touched[numSamples - 1] = touched[numSamples - 1];
}

std::size_t ZeroedSamples::getMappedBytes() noexcept
{
    return mappedTotal.load();
}

void ZeroedSamples::Deleter::operator() (float* samples) const noexcept
{
    if (samples == nullptr)
        return;

    auto* header = headerOf (samples);

   #if ZIRNA_ZEROED_SAMPLES_MMAP
    if (header->mappedBytes > 0)
    {
        mappedTotal -= header->mappedBytes;
        munmap (header, header->mappedBytes);
        return;
    }
   #endif

    std::free (header);
}
