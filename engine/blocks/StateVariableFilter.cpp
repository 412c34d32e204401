/*
 * Stores (pi/4) / rate, with the rate first rounded to float.
 */
#include "engine/blocks/StateVariableFilter.h"

void StateVariableFilter::prepare (double sampleRate) noexcept
{
    frequencyScale = (float) (0.7853981633974483 / (double) (float) sampleRate);
}
