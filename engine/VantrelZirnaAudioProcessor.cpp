#include "VantrelZirnaAudioProcessor.h"

#include "ParameterTable.h"
#include "ui/FontListWarmUp.h"
#include "ui/VantrelZirnaAudioProcessorEditor.h"

#include <cmath>
#include <limits>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
#endif

namespace
{
/** A choice parameter's value as an item index: truncated, within 0..numItems - 1. */
int choiceIndex (float value, int numItems) noexcept
{
    return (int) juce::jlimit (0.0f, (float) (numItems - 1), value);
}
} // namespace

VantrelZirnaAudioProcessor::VantrelZirnaAudioProcessor()
{
    createParameters();

    // The chain is built with every parameter's default: these are the values it holds.
    for (size_t i = 0; i < rawValues.size(); ++i)
        appliedValues[i] = rawValues[i]->load();

    presetManager->presetExtension = "vantrel";
    presetManager->defaultPresetName = "Init";

    const auto presetsFolder = presetManager->getPresetsFolder();

    if (presetsFolder != juce::File())
        presetManager->loadPreset (presetsFolder.getChildFile ("Factory").getChildFile ("FX/Radide.vantrel"), false);

    // Room for a typical block before the host calls prepareToPlay.
    workBuffer.setSize (2, 1024);

    // No audio runs yet: the chain takes the initial preset's values at once.
    applyPendingChanges();

    // In a host, the fonts are looked up once the plug-in is made, rather than
    // when its editor first opens.
    if (wrapperType != wrapperType_Undefined)
        ZEK::FontListWarmUp::readSoon();
}

VantrelZirnaAudioProcessor::~VantrelZirnaAudioProcessor() = default;

void VantrelZirnaAudioProcessor::createParameters()
{
    for (const auto& row : ParameterTable::rows())
        parameters.createAndAddParameter (ParameterTable::createParameter (row));

    parameters.state = juce::ValueTree (juce::Identifier (paramIds::vantrel_zirna));

    for (size_t i = 0; i < paramIds::allParameters.size(); ++i)
    {
        const auto& id = *paramIds::allParameters[i];
        parameters.addParameterListener (id, this);
        rawValues[i] = parameters.getRawParameterValue (id);
    }
}

void VantrelZirnaAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    // Nothing is sized from a rate outside the range: the chain keeps what it has and is
    // not run until a usable rate arrives.
    preparedToRun = runsAt (newSampleRate);

    if (! preparedToRun)
        return;

    ZEKAudioProcessorBase::prepareToPlay (newSampleRate, samplesPerBlock);

    // No audio runs during preparation: changes made since the last block (a state
    // restored before playback, say) are applied first, so preparing lands them at once.
    applyPendingChanges();

    // The chain is prepared for the slices it will be given, never more than the modes hold.
    const int capacity = juce::jlimit (512, maxSliceSamples, samplesPerBlock);
    workBuffer.setSize (2, capacity, false, false, false);
    zirnaProcessor.prepare ({ newSampleRate, (juce::uint32) capacity, 2 });
}

void VantrelZirnaAudioProcessor::reset()
{
    zirnaProcessor.reset();
}

juce::AudioProcessorEditor* VantrelZirnaAudioProcessor::createEditor()
{
    return new VantrelZirnaAudioProcessorEditor (*this, parameters);
}

juce::String VantrelZirnaAudioProcessor::getPresetTag()
{
    return paramIds::vantrel_zirna;
}

double VantrelZirnaAudioProcessor::readHostTempo()
{
    double bpm = 120.0;

    if (auto* hostPlayHead = getPlayHead())
        if (const auto position = hostPlayHead->getPosition())
            if (const auto hostBpm = position->getBpm())
                bpm = *hostBpm;

    // A tempo that is not finite or not above 0 keeps the previous one.
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return currentBpm.load (std::memory_order_relaxed);

    return bpm;
}

void VantrelZirnaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numIn = getTotalNumInputChannels();
    const int numOut = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels(), 2);
    const int numSamples = buffer.getNumSamples();

    for (int ch = numIn; ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    const double bpm = readHostTempo();
    currentBpm.store (bpm, std::memory_order_relaxed);
    zirnaProcessor.setBpm (bpm);

    applyPendingChanges();

    if (! preparedToRun)
    {
        buffer.clear();
        inputLevel.store (0.0f, std::memory_order_relaxed);
        outputLevel.store (0.0f, std::memory_order_relaxed);
        return;
    }

    const int capacity = workBuffer.getNumSamples();
    float inputPeak = 0.0f, outputPeak = 0.0f;
    int start = 0;

    // An empty block still runs the chain once (its meters read 0 then).
    do
    {
        const int length = juce::jmin (capacity, numSamples - start);

        // One NaN or infinite sample from the host would poison every filter,
        // delay and reverb line for good: such samples enter the chain as silence.
        if ((numIn == 1 || numIn == 2) && buffer.getNumChannels() >= numIn)
        {
            copyFiniteOrZero (workBuffer.getWritePointer (0), buffer.getReadPointer (0) + start, length);
            copyFiniteOrZero (workBuffer.getWritePointer (1), buffer.getReadPointer (numIn == 2 ? 1 : 0) + start, length);
        }
        else
        {
            workBuffer.clear (0, length);
        }

        processSlice (numOut, length);
        inputPeak = juce::jmax (inputPeak, zirnaProcessor.inputPeak);
        outputPeak = juce::jmax (outputPeak, zirnaProcessor.outputPeak);

        for (int ch = 0; ch < numOut; ++ch)
            buffer.copyFrom (ch, start, workBuffer, ch, 0, length);

        start += length;
    } while (start < numSamples);

    inputLevel.store (inputPeak, std::memory_order_relaxed);
    outputLevel.store (outputPeak, std::memory_order_relaxed);
}

void VantrelZirnaAudioProcessor::copyFiniteOrZero (float* destination, const float* source, int numSamples) noexcept
{
    int i = 0;

   #if defined (__SSE2__) || defined (_M_X64)
    // |x| <= largest float is false exactly for infinities and NaNs: the mask keeps every
    // finite sample's bits and makes the others +0.
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 largest = _mm_set1_ps (std::numeric_limits<float>::max());

    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 x = _mm_loadu_ps (source + i);
        _mm_storeu_ps (destination + i, _mm_and_ps (_mm_cmple_ps (_mm_and_ps (x, magnitude), largest), x));
    }
   #endif

    for (; i < numSamples; ++i)
        destination[i] = std::isfinite (source[i]) ? source[i] : 0.0f;
}

void VantrelZirnaAudioProcessor::processSlice (int numOut, int numSamples)
{
    float* const* channels = workBuffer.getArrayOfWritePointers();
    zirnaProcessor.process (channels, channels, numSamples, numOut, numOut);
}

//==============================================================================
int VantrelZirnaAudioProcessor::indexOf (const juce::String& parameterID) noexcept
{
    for (size_t i = 0; i < paramIds::allParameters.size(); ++i)
        if (*paramIds::allParameters[i] == parameterID)
            return (int) i;

    return -1;
}

void VantrelZirnaAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    ZEKAudioProcessorBase::parameterChanged (parameterID, newValue);

    const int index = indexOf (parameterID);

    if (index < 0 || ! std::isfinite (newValue))
        return;

    const auto* id = paramIds::allParameters[(size_t) index];

    if (id == &paramIds::paramMagnitude)
        magnitude.store (newValue);

    // Moving an amount switches its mode on (above 0) or off, through the host, so the
    // switch's own change reaches the queue before the amount. A restored state or a
    // loaded preset reports its values in no useful order and brings its own switches.
    if (! isReplacingState())
    {
        if (id == &paramIds::paramWowFlutterModulationDepth)
            coupleAmountToSwitch (paramIds::paramZirnaBypass, newValue);
        else if (id == &paramIds::paramModFXModulationAmount)
            coupleAmountToSwitch (paramIds::paramAlienBypass, newValue);
        else if (id == &paramIds::paramDelayMix)
            coupleAmountToSwitch (paramIds::paramStarsBypass, newValue);
        else if (id == &paramIds::paramReverbMix)
            coupleAmountToSwitch (paramIds::paramMoonBypass, newValue);
    }

    if (! pendingChanges.bounded_push ({ index, newValue }))
        resyncRequested.store (true);
}

void VantrelZirnaAudioProcessor::coupleAmountToSwitch (const juce::String& switchId, float amount)
{
    if (auto* modeSwitch = parameters.getParameter (switchId))
    {
        const float target = amount > 0.0f ? 1.0f : 0.0f;

        // An unchanged switch makes no call, so the host sees no change that did not happen.
        if (modeSwitch->getValue() != target)
            modeSwitch->setValueNotifyingHost (target);
    }
}

void VantrelZirnaAudioProcessor::applyPendingChanges()
{
    // After an overflow the queue no longer holds every change: its contents are
    // dropped and each parameter's current value is applied instead, in host order,
    // where it differs from the value the chain already took. Applying an unchanged
    // value again could restart what it controls (a delay or reverb mode clears its
    // tails when its mode value arrives).
    const bool resync = resyncRequested.exchange (false);

    ParameterChange change {};

    for (int n = 0; n < changeQueueCapacity && pendingChanges.pop (change); ++n)
        if (! resync)
            applyChange (change.index, change.value);

    if (resync)
    {
        for (size_t i = 0; i < rawValues.size(); ++i)
        {
            const auto value = rawValues[i]->load();

            if (! (value == appliedValues[i]))
                applyChange ((int) i, value);
        }
    }
}

void VantrelZirnaAudioProcessor::applyChange (int index, float v)
{
    using namespace paramIds;

    if (index < 0 || index >= numParameters || ! std::isfinite (v))
        return;

    appliedValues[(size_t) index] = v;

    const auto* id = allParameters[(size_t) index];
    auto& chain = zirnaProcessor;
    auto& wowFlutter = chain.zirnaMode;
    auto& modulation = chain.alienMode;
    auto& delay = chain.starsMode;
    auto& reverb = chain.moonMode;

    if (id == &paramPower)                           chain.setEnabled (v != 0.0f);
    else if (id == &paramZirnaBypass)                wowFlutter.setEnabled (v != 0.0f);
    else if (id == &paramAlienBypass)                modulation.setEnabled (v != 0.0f);
    else if (id == &paramMoonBypass)                 reverb.setEnabled (v != 0.0f);
    else if (id == &paramStarsBypass)                delay.setEnabled (v != 0.0f);
    else if (id == &paramInput)                      chain.inputGain.setGainDecibels (v);
    else if (id == &paramOutput)                     chain.outputGain.setGainDecibels (v);
    else if (id == &paramMix)                        chain.dryWetMix.mix.setTargetValue (v / 100.0f);
    else if (id == &paramMagnitude)                  chain.setMagnitude (v);
    else if (id == &paramFilterMode)                 chain.filterMode = choiceIndex (v, 2);
    else if (id == &paramHighPassFilterCutoff)       chain.highPassCutoff.fill (v);
    else if (id == &paramLowPassFilterCutoff)        chain.lowPassCutoff.fill (v);
    else if (id == &paramDelayHighPassFilterCutoff)  delay.delayHighPassCutoffBuffer.fill (v);
    else if (id == &paramDelayLowPassFilterCutoff)   delay.delayLowPassCutoffBuffer.fill (v);
    else if (id == &paramReverbHighPassFilterCutoff) reverb.reverbHighPassCutoffBuffer.fill (v);
    else if (id == &paramReverbLowPassFilterCutoff)  reverb.reverbLowPassCutoffBuffer.fill (v);
    else if (id == &paramWowFlutterModulationDepth)  chain.setWowFlutterAmount (v);
    else if (id == &paramWowFlutterWowRate)          wowFlutter.wowRate.fill (v);
    else if (id == &paramWowFlutterFlutterRate)      wowFlutter.flutterRate.fill (v);
    else if (id == &paramWowFlutterModStereo)        wowFlutter.setModStereo (v);
    else if (id == &paramWowFlutterBlend)            wowFlutter.setBlend (v);
    else if (id == &paramModFXModulationAmount)
    {
        chain.modFxAmount = v;
        modulation.setModulationAmount (v * chain.magnitudeFactor);
    }
    else if (id == &paramModFXMode)                  modulation.setMode (choiceIndex (v, 3));
    else if (id == &paramModFXChorusFrequency)       modulation.chorusRate.fill (v);
    else if (id == &paramModFXChorusFeedback)        modulation.chorusFeedback.fill ((v - 0.0f) * 0.85f / 100.0f + 0.0f);
    else if (id == &paramModFXChorusStereo)          modulation.setChorusStereo (v);
    else if (id == &paramModFXPhaserMix)             modulation.setPhaserMix (v);
    else if (id == &paramModFXPhaserFrequency)       modulation.phaserFrequency.fill (v);
    else if (id == &paramModFXPhaserStereo)          modulation.setPhaserStereo (v);
    else if (id == &paramModFXFlangerFrequency)      modulation.flangerRate.fill (v);
    else if (id == &paramModFXFlangerFeedback)       modulation.flangerFeedback.fill ((v + 100.0f) * 1.8f / 200.0f - 0.9f);
    else if (id == &paramModFXFlangerStereo)         modulation.setFlangerStereo (v);
    else if (id == &paramDelayMode)
    {
        // A change of engine starts both engines from silence.
        delay.mode = choiceIndex (v, 2);
        delay.fadeOutFinished();
    }
    else if (id == &paramDelayMix)                   chain.setDelayAmount (v);
    else if (id == &paramTapeDelayStereoOffset)      delay.setTapeDelayStereoOffset (v / 1000.0f);
    else if (id == &paramTapeDelayFeedback)          delay.tapeFeedbackBuffer.fill (v / 100.0f);
    else if (id == &paramTapeDelayDamping)           delay.tapeDampingBuffer.fill (v / 100.0f);
    else if (id == &paramTapeDelayTime)              delay.setTapeDelayTime (v / 1000.0f);
    else if (id == &paramTapeDelayNote)              delay.setTapeDelayNote (choiceIndex (v, 19));
    else if (id == &paramTapeDelaySync)
    {
        // The flag is set first: the setter then takes the synced or the free time.
        if (v != 0.0f)
        {
            delay.sync = true;
            delay.setTapeDelayNote (delay.noteIndex);
        }
        else
        {
            delay.sync = false;
            delay.setTapeDelayTime (delay.delayTime);
        }
    }
    else if (id == &paramGranularDelayReverse)       delay.reverse = (v != 0.0f);
    else if (id == &paramGranularDelayGrainCount)    delay.grainCount = v;
    else if (id == &paramGranularDelayGrainSize)     delay.setGrainSize (v);
    else if (id == &paramGranularDelayFeedback)      delay.grainFeedbackBuffer.fill (v / 100.0f);
    else if (id == &paramGranularDelayDetune)        delay.grainDetuneBuffer.fill (v / 100.0f);
    else if (id == &paramReverbMode)                 reverb.setMode (choiceIndex (v, 2));
    else if (id == &paramReverbMix)                  chain.setReverbAmount (v);
    else if (id == &paramHallReverbModDepth)         reverb.hallModDepthBuffer.fill (v / 100.0f);
    else if (id == &paramHallReverbDamping)          reverb.hallDampingBuffer.fill (v / 100.0f);
    else if (id == &paramHallReverbDecay)            reverb.hallDecayBuffer.fill ((v - 0.0f) / 5000.0f + 0.0f);
    else if (id == &paramHallReverbSize)             reverb.setHallSize (v);
    else if (id == &paramShimmerBrightness)          reverb.shimmerBrightness = (v - 0.0f) / 100.0f + 0.0f;
    else if (id == &paramShimmerPitch)               reverb.shimmerPitch = v;
    else if (id == &paramShimmerDecay)               reverb.shimmerDecayBuffer.fill ((v - 0.0f) / 5000.0f + 0.0f);
    else if (id == &paramShimmerSize)                reverb.setShimmerSize (v);
}
