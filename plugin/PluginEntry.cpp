// The factory functions of the plug-in: the instance JUCE's plug-in wrappers
// create, and the editor an instance opens. The editor is made here, above the
// engine and the editor both, so the engine never includes the editor.
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "ui/widgets/FontListWarmUp.h"
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new VantrelZirnaAudioProcessor();

    // In a host, the fonts are looked up once the plug-in is made, rather than
    // when its editor first opens.
    if (processor->wrapperType != juce::AudioProcessor::wrapperType_Undefined)
        ZEK::FontListWarmUp::readSoon();

    return processor;
}

juce::AudioProcessorEditor* VantrelZirnaAudioProcessor::createEditor()
{
    return new VantrelZirnaAudioProcessorEditor (*this, parameters);
}
