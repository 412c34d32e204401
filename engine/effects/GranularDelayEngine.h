// One channel of the granular delay: a one-second circular recording that up to
// 64 grains read back at once, each with its own fixed place in the recording,
// length range, triangular envelope and playback rate.
#pragma once

#include "engine/blocks/ZeroedSamples.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/simd/Avx2Lanes.h"

class GranularDelayEngine
{
public:
    /** The most grains that can play at once. */
    static constexpr int maxGrains = 64;

    /** Builds an engine without a buffer; seed picks the sequence its grains are drawn from. */
    explicit GranularDelayEngine (std::int64_t seed = 1);
    ~GranularDelayEngine();

    /** Allocates one second of recording at sampleRate (Hz) unless the buffer already has
        that length, sets the 20 ms seam fade, draws a new set of grains and clears. */
    void prepare (float sampleRate);

    /** Silences the engine: empties the recording, rewinds the write position and the
        grain phases. The drawn grains stay. Real-time safe and constant-time. */
    void clear() noexcept;

    /** One block of one channel. input and output are numSamples long (they may be the
        same array); grainSize (0..1 between each grain's shortest and longest length),
        detune (0..1 rate spread) and feedback (0..1, how much of the recording one second
        ago stays) are per-sample arrays. Writes the whole of output; does nothing at all
        before prepare. */
    void process (const float* input, int grainCount, const float* grainSize, bool reverse,
                  const float* detune, const float* feedback, float* output, int numSamples) noexcept;

    /** Restarts the grain generator; the next prepare draws grains from this seed. */
    void setSeed (std::int64_t seed) noexcept { random.setSeed (seed); }

    /** True once a buffer is held. */
    bool hasBuffer() const noexcept { return buffer != nullptr && length > 0; }

    //==============================================================================
    ZeroedSamples::Pointer buffer;    // the recording, length samples and the guard samples
    int length = 0;                   // samples in one second
    int writeIndex = 0;               // next position written
    alignas (32) float phase[maxGrains] {};       // each grain's position within its own length
    int fadeLength = 0;                           // 20 ms seam fade, in samples
    float fadeScale = 0.0f;                       // 1 / fadeLength
    alignas (32) float minLength[maxGrains] {};   // shortest length of each grain, samples
    alignas (32) float maxLength[maxGrains] {};   // longest length of each grain, samples
    alignas (32) float readOffset[maxGrains] {};  // fixed place of each grain in the recording

private:
    // Samples written since the last clear, up to length: the positions at and beyond
    // it still hold material from before the clear and read as silence. This keeps a
    // clear constant-time on the audio thread.
    int recorded = 0;
    juce::Random random;

   #if ZIRNA_SSE2_LANES
    // The block in batches of samples (eight with AVX2, four otherwise): each sample records
    // and has its grains worked out side by side in vector lanes, then the batch's sums are
    // taken with the samples side by side, each adding its grains one by one in grain order.
    void processBatched (const float* input, int grains, const float* spreadPlace, const float* grainSize,
                         float spreadScale, float dir, const float* detune, const float* feedback,
                         float* output, int numSamples) noexcept;

    static bool sameBits (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return x == y;
    }

    // Each grain's length and phase step for the size, spread, direction and grain count
    // (spreadPlace[0] = -half) they were last worked out for.
    alignas (32) float shapeLength[maxGrains] {};
    alignas (32) float shapeStep[maxGrains] {};
    float shapeSize = 0.0f, shapeSpread = 0.0f, shapeDir = 0.0f, shapePlace = 0.0f;
    bool shapesValid = false;
   #else
    // One sample's grains: advances every grain's phase and returns the sum of their
    // enveloped, faded reads, grain 0 first. spreadPlace holds (k - grains / 2) per grain.
    float sumOfGrains (int grains, const float* spreadPlace, float size, float spread, float dir) noexcept;
   #endif

    // The recording is stored one sample in: a guard sample before position 0 repeats the
    // last position and three after the end repeat the first three, so that the four
    // samples around any read position lie side by side.
    static constexpr int guardSamples = 4;

    float sampleAt (int index) const noexcept { return index < recorded ? buffer[(size_t) index + 1] : 0.0f; }

    void write (int index, float sample) noexcept
    {
        buffer[(size_t) index + 1] = sample;

        if (index == length - 1)
            buffer[0] = sample;

        if (index < 3)
            buffer[(size_t) (length + 1 + index)] = sample;
    }

    JUCE_DECLARE_NON_COPYABLE (GranularDelayEngine)
};
