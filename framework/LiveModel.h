// Live sets: ten groups of six scenes, each scene recalling a preset.
// (Groups, scenes and files are added with the live-set work; this is the part
// the processor base needs.)
#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
class LiveModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A scene of a group was selected. */
        virtual void sceneSelected (int scene, int group) = 0;
        /** Never called by the framework. */
        virtual void liveSetChanged() {}
    };

    LiveModel (const juce::String& defaultScenePreset, const juce::String& productName, const juce::String& companyName);

    void addListener (Listener* l)    { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    juce::String defaultScenePreset;
    juce::String productName;
    juce::String companyName;

private:
    juce::ListenerList<Listener> listeners;
};
} // namespace juce
