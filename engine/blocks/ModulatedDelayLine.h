// A circular delay line read at a per-sample fractional delay, with feedback
// from its own last output and an optional 40 Hz DC blocker on the output.
#pragma once

#include "engine/blocks/RingClearTracker.h"
#include "engine/blocks/ZeroedSamples.h"
#include "engine/simd/Sse2Lanes.h"

#include <memory>

/**
    Delay line of up to maxDelaySeconds. The owner sets maxDelaySeconds and
    dcBlockerOn, then calls prepare() with the sample rate (this allocates and
    clears the buffer). process() reads one sample before the interpolated
    position, so the effective delay is d + 1 samples; delay 0 returns the value
    written for the previous sample.
*/
struct ModulatedDelayLine
{
    ModulatedDelayLine() noexcept;
    ~ModulatedDelayLine();

    /** Allocates and clears a buffer for maxDelaySeconds at the given rate (Hz).
        Keeps the write position when it still lies inside the new buffer. When the
        size is unchanged the buffer is reused and cleared without allocating. */
    void prepare (float newSampleRate);

    /** For each sample: writes input (plus feedback x last output), reads at the
        delay time in seconds and writes the result to output. input and output may
        be the same array. Does nothing without a buffer. */
    void process (const float* input, const float* delaySeconds, const float* feedback,
                  float* output, int numSamples) noexcept;

    /** Clears the buffer, the last output and the DC blocker; the write position stays. */
    void clear() noexcept;

    /** The same as clear() for what process() reads, in constant time: the buffer is
        not zeroed, but every position not written since reads as silence. */
    void clearLazily() noexcept;

    ZeroedSamples::Pointer buffer;
    int size = 0;
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    int maxDelaySamples = 0;
    float maxDelaySeconds = 1.0f;
    float lastOutput = 0.0f;
    bool dcBlockerOn = false;
    float dcCoefficient = 0.0f;
    float dcState = 0.0f;
    float inverseSampleRate = 0.0f;
    RingClearTracker fresh;   // which positions process() may read since clearLazily()

    /** Where a read delaySeconds back lands when the newest sample sits at writePosition:
        the interpolation runs from previous to index with weight fraction on index. */
    struct ReadPlace
    {
        int previous, index;
        float fraction;
    };

    /** The read place of a line of size samples at sampleRate (Hz) that delays by at most
        maxDelaySamples: negative delays and delays that are not a number read as 0. */
    static ReadPlace readPlaceIn (float delaySeconds, int writePosition, float sampleRate, int maxDelaySamples,
                                  int size) noexcept
    {
        auto d = delaySeconds * sampleRate;

        if (! (d >= 0.0f))
            d = 0.0f;

        d = d < (float) maxDelaySamples ? d : (float) maxDelaySamples;

        auto position = (float) writePosition - d;

        if (position < 0.0f)
            position = position + (float) size;

        auto k = (int) position;
        const auto f = position - (float) k;

        // A position that float rounding brings up to the end wraps to the start.
        if (k >= size)
            k -= size;

        return { k - 1 < 0 ? k - 1 + size : k - 1, k, f };
    }

    /** The state step() works on, as a value the optimiser can keep in registers while a
        loop also writes the buffer: take it with cursor(), step it, put it back with
        setCursor(). The line's own loop and step() run on it too. */
    struct Cursor
    {
        float* data;
        int size, writeIndex, maxDelaySamples;
        float sampleRate, lastOutput, dcCoefficient, dcState;
        bool dcBlockerOn;

        /** One sample of process() on a settled line: reads the buffer as it stands. */
        float step (float input, float delaySeconds, float feedback) noexcept
        {
            return stepReading (input, delaySeconds, feedback, [] {},
                                [this] (int position) { return data[position]; });
        }

        /** readPlaceIn for this line. */
        ReadPlace readPlace (float delaySeconds, int writePosition) const noexcept
        {
            return readPlaceIn (delaySeconds, writePosition, sampleRate, maxDelaySamples, size);
        }

       #if ZIRNA_SSE2_LANES
        #if defined (__GNUC__)
         // The wider forms run only inlined into callers with the AVX2 or AVX-512 target.
         #pragma GCC diagnostic push
         #pragma GCC diagnostic ignored "-Wpsabi"
        #endif
        /** The write positions ahead, ahead + 1 ... samples after writeIndex, one per lane of L
            (see Sse2Lanes), each wrapped once; ahead + L::width must not pass size. */
        template <typename L>
        typename L::Int writePositions (int ahead) const noexcept
        {
            const auto position = L::add (L::set (writeIndex + ahead), L::laneNumbers());
            return L::sub (position, L::both (L::greater (position, L::set (size - 1)), L::set (size)));
        }

        /** readPlace for every lane of L at once, with exactly its arithmetic lane by lane. */
        template <typename L>
        void readPlaces (typename L::Float delaySeconds, typename L::Int writePosition,
                         typename L::Int& previous, typename L::Int& index, typename L::Float& fraction) const noexcept
        {
            const auto zero = L::set (0.0f);
            const auto sizeInt = L::set (size);
            auto d = L::mul (delaySeconds, L::set (sampleRate));
            d = L::both (d, L::notLess (d, zero));   // negative or not a number: 0
            d = L::min (d, L::set ((float) maxDelaySamples));
            auto position = L::sub (L::toFloat (writePosition), d);
            position = L::select (L::less (position, zero), L::add (position, L::set ((float) size)), position);
            auto k = L::truncate (position);
            fraction = L::sub (position, L::toFloat (k));
            index = L::sub (k, L::both (L::greater (k, L::set (size - 1)), sizeInt));
            previous = L::sub (index, L::set (1));
            previous = L::add (previous, L::both (L::less (previous, L::set (0)), sizeInt));
        }
        #if defined (__GNUC__)
         #pragma GCC diagnostic pop
        #endif
       #endif

        /** The arithmetic of one sample, with hooks for a lazily cleared line:
            noteWrite() runs after the write, read (position) fetches a sample. */
        template <typename NoteWrite, typename Read>
        float stepReading (float input, float delaySeconds, float feedback,
                           NoteWrite&& noteWrite, Read&& read) noexcept
        {
            data[writeIndex] = input;

            if (feedback != 0.0f)
                data[writeIndex] = feedback * lastOutput + data[writeIndex];

            noteWrite();

            const auto place = readPlace (delaySeconds, writeIndex);
            const auto a = read (place.previous);
            const auto b = read (place.index);
            auto y = (b - a) * place.fraction + a;

            if (dcBlockerOn)
            {
                dcState = (y - dcState) * dcCoefficient + dcState;
                y = y - dcState;
            }

            lastOutput = y;

            if (++writeIndex >= size)
                writeIndex = 0;

            return y;
        }
    };

    /** The line's state for Cursor::step (only for a settled line). */
    Cursor cursor() const noexcept
    {
        return { buffer.get(), size, writeIndex, maxDelaySamples, sampleRate, lastOutput, dcCoefficient, dcState, dcBlockerOn };
    }

    /** Takes back the state a cursor was stepped to. */
    void setCursor (const Cursor& c) noexcept
    {
        writeIndex = c.writeIndex;
        lastOutput = c.lastOutput;
        dcState = c.dcState;
    }

    /** True when every position holds valid samples (no lazy clear is being caught up with):
        then step() may be used, sample by sample, in place of process(). */
    bool isSettled() const noexcept { return buffer != nullptr && fresh.isComplete (size); }

    /** One sample of process() for a settled line (see isSettled()): writes input (plus
        feedback x last output) and returns the sample read delaySeconds back. */
    float step (float input, float delaySeconds, float feedback) noexcept
    {
        auto c = cursor();
        const auto y = c.step (input, delaySeconds, feedback);
        setCursor (c);
        return y;
    }

private:
    // The loop of process(); with checkAge, positions not written since the last lazy
    // clear read as 0, and it stops once every position has been rewritten.
    template <bool checkAge>
    int run (const float* input, const float* delaySeconds, const float* feedback,
             float* output, int numSamples) noexcept;

public:

    ModulatedDelayLine (const ModulatedDelayLine&) = delete;
    ModulatedDelayLine& operator= (const ModulatedDelayLine&) = delete;
};
