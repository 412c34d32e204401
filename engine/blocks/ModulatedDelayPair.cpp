/*
 * Sets up both lines as 50 ms DC-blocked delays, then sizes them and the oscillators' phase steps
 * to the sample rate.
 */
#include "engine/blocks/ModulatedDelayPair.h"

#include <initializer_list>

ModulatedDelayPair::ModulatedDelayPair()
{
    for (auto* line : { &delayLeft, &delayRight })
    {
        line->maxDelaySeconds = 0.05f;
        line->dcBlockerOn = true;
    }
}

void ModulatedDelayPair::prepare (double sampleRate)
{
    const auto rate = (float) sampleRate;
    delayLeft.prepare (rate);
    delayRight.prepare (rate);
    // Hertz times this gives cycles per sample.
    lfoLeft.phaseIncrementScale = 1.0f / rate;
    lfoRight.phaseIncrementScale = 1.0f / rate;
}
