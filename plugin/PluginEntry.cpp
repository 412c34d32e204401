// The factory function that JUCE's plug-in wrappers call to create an instance.
#include "../engine/VantrelZirnaAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantrelZirnaAudioProcessor();
}
