/*
 * Implements the base node's switching: process() hands each block straight to processBlock() or
 * processContext() while the node is enabled and its fade gain is still, writes nothing while it
 * is disabled and still, and otherwise runs crossfade(). crossfade() copies each slice of input
 * into a dry and a wet work buffer, runs the processing on the wet copy, and mixes the two with
 * complementary linear ramps. prepare() must run before audio so that the work buffers and the
 * ramp length match the host's block size and sample rate. The constructor gives default-sized
 * buffers for a node that is never prepared.
 */
#include "ZEKProcessorBase.h"

namespace juce
{

namespace
{
    // One term of the crossfade, as JUCE's copyFromWithRamp/addFromWithRamp form
    // it: the gain starts at `gain` and grows by `increment` after each sample;
    // a constant gain of 1 copies (or adds) the source as it is and a constant
    // gain of 0 contributes nothing (the copy writes zeros).
    struct RampTerm
    {
        // Current gain of the term; copy() and add() advance it, so one term carries its ramp on
        // from slice to slice.
        float gain = 0.0f;
        float increment = 0.0f;
        bool constant = true;

        RampTerm() = default;
        // Spreads the change over numSamples steps; e.g. 0.2 to 0.6 over 4 samples gives increment
        // 0.1 and gains 0.2, 0.3, 0.4, 0.5, and the next block starts at 0.6. constant needs exact
        // equality.
        RampTerm (float startGain, float endGain, int numSamples) noexcept
            : gain (startGain),
              constant (startGain == endGain)
        {
            // With no samples the increment stays 0, so the term never moves.
            if (! constant && numSamples > 0)
                increment = (endGain - startGain) / (float) numSamples;
        }

        void copy (float* dest, const float* source, int numSamples) noexcept
        {
            // Constant gains skip the per-sample ramp; a gain of 0 clears dest, so a copy always
            // overwrites it.
            if (constant)
            {
                if (gain == 1.0f)
                    FloatVectorOperations::copy (dest, source, numSamples);
                else if (gain == 0.0f)
                    FloatVectorOperations::clear (dest, numSamples);
                else
                    for (int i = 0; i < numSamples; ++i)
                        dest[i] = source[i] * gain;
                return;
            }

            for (int i = 0; i < numSamples; ++i)
            {
                dest[i] = gain * source[i];
                gain += increment;
            }
        }

        void add (float* dest, const float* source, int numSamples) noexcept
        {
            if (constant)
            {
                // A constant gain of 0 leaves dest as it is.
                if (gain == 1.0f)
                    for (int i = 0; i < numSamples; ++i)
                        dest[i] += source[i];
                else if (gain != 0.0f)
                    for (int i = 0; i < numSamples; ++i)
                        dest[i] += source[i] * gain;
                return;
            }

            for (int i = 0; i < numSamples; ++i)
            {
                dest[i] += gain * source[i];
                gain += increment;
            }
        }
    };
}

// Defaults give 2 channels of 64 samples.
ZEKProcessorBase::ZEKProcessorBase()
{
    // Room for faded blocks before prepare() gives the real size.
    allocateWorkBuffers();
}

ZEKProcessorBase::~ZEKProcessorBase() = default;

void ZEKProcessorBase::prepare (double newSampleRate, int newBlockSize)
{
    prepared = true;
    blockSize = newBlockSize;
    sampleRate = newSampleRate;
    inverseSampleRate = 1.0 / sampleRate;

    // The ramp length follows the current on/off state, and reset() also sets the gain to its
    // target, so any fade still running ends here.
    const auto fadeSeconds = enabled ? fadeInSeconds : fadeOutSeconds;
    fadeGain.reset (sampleRate, (double) fadeSeconds);

    // Buffers only ever grow, so a smaller re-prepare keeps the old memory.
    allocateWorkBuffers();
}

void ZEKProcessorBase::prepare (const dsp::ProcessSpec& spec)
{
    // Channel capacity only grows, and is set before prepare() so allocateWorkBuffers() sees it.
    workChannels = jmax (workChannels, (int) spec.numChannels);
    prepare (spec.sampleRate, (int) spec.maximumBlockSize);
}

void ZEKProcessorBase::allocateWorkBuffers()
{
    // Faded blocks longer than this are crossfaded in slices of it; the gain
    // ramps run over the whole block, so slicing leaves the crossfade unchanged.
    workSamples = jlimit (64, 16384, blockSize);
    const auto needed = (size_t) workChannels * (size_t) workSamples;

    // Reallocation discards the old contents, which is harmless because crossfade() copies in
    // before it reads.
    if (needed > poolCapacity)
    {
        dryPool.allocate (needed, true);
        wetPool.allocate (needed, true);
        poolCapacity = needed;
    }
}

void ZEKProcessorBase::setBlockSize (int newBlockSize)
{
    // Buffers are not resized here; crossfade() slices any longer block to fit workSamples.
    blockSize = newBlockSize;
}

void ZEKProcessorBase::reset() {}

void ZEKProcessorBase::setBpm (double newBpm)
{
    // Only exactly 0 is rejected; negative tempos are stored.
    if (newBpm != 0.0)
        bpm = newBpm;
}

void ZEKProcessorBase::setEnabledWithoutFade (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
}

void ZEKProcessorBase::setEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;

    // With equal times the ramp length from prepare() stays, and the new fade starts from the
    // current gain; with differing times reset() first sets the gain to its old target.
    if (fadeInSeconds != fadeOutSeconds)
        fadeGain.reset (sampleRate, (double) (shouldBeEnabled ? fadeInSeconds : fadeOutSeconds));

    // SmoothedValue ignores a target it already has, so switching on twice does not restart a
    // fade.
    fadeGain.setTargetValue (shouldBeEnabled ? 1.0f : 0.0f);
}

void ZEKProcessorBase::afterProcess (float* const*, float* const*, int, int, int) {}

void ZEKProcessorBase::processContext (const dsp::ProcessContextReplacing<float>&) {}

void ZEKProcessorBase::processBlock (const float* const*, float* const* outputs, int numSamples,
                                     int numInputChannels, int numOutputChannels)
{
    // Works on outputs in place; with separate arrays the inputs are not read.
    processSamples (outputs, numSamples, numInputChannels, numOutputChannels);
}

void ZEKProcessorBase::processSamples (float* const* channels, int numSamples, int, int numOutputChannels)
{
    for (int c = 0; c < numOutputChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            processSample (channels[c][i], c);
}

void ZEKProcessorBase::processSample (float&, int) {}

void ZEKProcessorBase::fadeOutFinished() {}

//==============================================================================
template <typename ReadChannel, typename WriteChannel, typename ProcessWet>
void ZEKProcessorBase::crossfade (ReadChannel&& input, WriteChannel&& output, int numSamples,
                                  int numChannels, ProcessWet&& processWet)
{
    // The gain advances one step for the block and one per sample: n + 1 steps.
    const auto start = fadeGain.getNextValue();
    // e.g. a 64-sample block takes 65 steps; with 0 samples only the start step is taken and end
    // equals start.
    auto end = start;

    for (int i = 0; i < numSamples; ++i)
        end = fadeGain.getNextValue();

    numChannels = jmax (0, numChannels);

    // Every channel is crossfaded. Channels go through the processing in groups that
    // fit the pointer arrays (one group for any block this product makes), and each
    // group in slices of as many samples as the work memory holds for its channels.
    // The ramps run over the whole block, so slicing a long block changes nothing in
    // the gains: each channel continues its ramp where the last slice left it.
    int first = 0;

    // Runs at least once, so with zero channels processWet still runs for each slice with no
    // channels.
    do
    {
        const int groupChannels = jmin (maxGroupChannels, numChannels - first);
        // A group wider than the buffers shares them out: e.g. 2 x 512 work samples and 8 channels
        // give 128-sample slices, still 1024 floats in all.
        const int sliceSamples = groupChannels <= workChannels
                                   ? jmax (1, workSamples)
                                   : jmax (1, (workChannels * workSamples) / groupChannels);

        float* dry[maxGroupChannels] = {};
        float* wet[maxGroupChannels] = {};
        // Fresh terms per group, so every group starts its ramp from start.
        RampTerm dryTerms[maxGroupChannels] = {};
        RampTerm wetTerms[maxGroupChannels] = {};

        for (int c = 0; c < groupChannels; ++c)
        {
            dry[c] = dryPool.get() + (size_t) c * (size_t) sliceSamples;
            wet[c] = wetPool.get() + (size_t) c * (size_t) sliceSamples;
            // Dry and wet gains sum to 1 at every sample.
            dryTerms[c] = RampTerm (1.0f - start, 1.0f - end, numSamples);
            wetTerms[c] = RampTerm (start, end, numSamples);
        }

        for (int offset = 0; offset < numSamples; offset += sliceSamples)
        {
            const auto length = jmin (sliceSamples, numSamples - offset);

            for (int c = 0; c < groupChannels; ++c)
            {
                // Both copies are taken before processing, so the dry signal survives when input
                // and output are the same memory.
                const float* in = input (first + c) + offset;
                FloatVectorOperations::copy (dry[c], in, length);
                FloatVectorOperations::copy (wet[c], in, length);
            }

            processWet (first, wet, groupChannels, length);

            for (int c = 0; c < groupChannels; ++c)
            {
                float* out = output (first + c) + offset;

                // A wet gain held at 1 makes the dry term contribute nothing, so the wet slice is
                // copied alone.
                if (dryTerms[c].constant && dryTerms[c].gain == 0.0f)
                {
                    wetTerms[c].copy (out, wet[c], length);
                }
                else
                {
                    // copy() writes the dry share first and add() mixes the wet share on top.
                    dryTerms[c].copy (out, dry[c], length);
                    wetTerms[c].add (out, wet[c], length);
                }
            }
        }

        first += maxGroupChannels;
    } while (first < numChannels);

    // Runs in the block where the ramp reaches 0; later blocks no longer enter crossfade(), so it
    // fires once per fade-out.
    if (! fadeGain.isSmoothing() && ! enabled)
        fadeOutFinished();
}

void ZEKProcessorBase::process (const float* const* inputs, float* const* outputs, int numSamples,
                                int numInputChannels, int numOutputChannels)
{
    numSamples = jmax (0, numSamples);

    // The channel count is numOutputChannels, and input(c) reads inputs[c] for each of them.
    if (fadeGain.isSmoothing())
    {
        crossfade ([inputs] (int c) { return inputs[c]; },
                   [outputs] (int c) { return outputs[c]; },
                   numSamples, numOutputChannels,
                   [&] (int firstChannel, float* const* wet, int numChannels, int length)
                   {
                       // Input channels that fall in this group; e.g. 3 inputs with a group
                       // starting at 0 of 4 channels gives 3, a group starting at 32 gives 0.
                       const auto inputsHere = jlimit (0, numChannels, numInputChannels - firstChannel);
                       // In place on the wet copies, one slice at a time.
                       processBlock (wet, wet, length, inputsHere, numChannels);
                   });
    }
    else if (enabled)
    {
        processBlock (inputs, outputs, numSamples, numInputChannels, numOutputChannels);
    }
}

void ZEKProcessorBase::process (const dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    if (fadeGain.isSmoothing())
    {
        // The same accessor reads and writes, since the context works in place.
        const auto channel = [&block] (int c) { return block.getChannelPointer ((size_t) c); };

        crossfade (channel, channel, (int) block.getNumSamples(), (int) block.getNumChannels(),
                   [this] (int, float* const* wet, int channels, int length)
                   {
                       // processContext() sees only the slice's length, not the full block.
                       dsp::AudioBlock<float> wetBlock (wet, (size_t) channels, (size_t) length);
                       processContext (dsp::ProcessContextReplacing<float> (wetBlock));
                   });
    }
    else if (enabled)
    {
        processContext (context);
    }
}

} // namespace juce
