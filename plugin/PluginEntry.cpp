// The factory functions of the plug-in: the instance JUCE's plug-in wrappers
// create, and the editor an instance opens. The editor is made here, above the
// engine and the editor both, so the engine never includes the editor.
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "ui/VantrelZirnaAudioProcessorEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantrelZirnaAudioProcessor();
}

juce::AudioProcessorEditor* VantrelZirnaAudioProcessor::createEditor()
{
    return new VantrelZirnaAudioProcessorEditor (*this, parameters);
}
