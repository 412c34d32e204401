// One channel of the granular delay: a one-second circular recording that up to
// 64 grains read back at once, each with its own fixed place in the recording,
// length range, triangular envelope and playback rate.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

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
    std::unique_ptr<float[]> buffer;  // the recording, length samples
    int length = 0;                   // samples in one second
    int writeIndex = 0;               // next position written
    float phase[maxGrains] {};        // each grain's position within its own length
    int fadeLength = 0;               // 20 ms seam fade, in samples
    float fadeScale = 0.0f;           // 1 / fadeLength
    float minLength[maxGrains] {};    // shortest length of each grain, samples
    float maxLength[maxGrains] {};    // longest length of each grain, samples
    float readOffset[maxGrains] {};   // fixed place of each grain in the recording

private:
    // Samples written since the last clear, up to length: the positions at and beyond
    // it still hold material from before the clear and read as silence. This keeps a
    // clear constant-time on the audio thread.
    int recorded = 0;
    juce::Random random;

    float sampleAt (int index) const noexcept { return index < recorded ? buffer[(size_t) index] : 0.0f; }

    JUCE_DECLARE_NON_COPYABLE (GranularDelayEngine)
};
