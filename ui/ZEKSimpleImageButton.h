// An image button bound to one host parameter, with the settings of its
// right-click parameter menu.
#pragma once

#include "ZEKImageButton.h"
#include "ZEKParametrizable.h"
#include "framework/ZEKMidiMapping.h"

#include <functional>

namespace juce
{
/**
    A ZEKImageButton that knows its parameter. The editor's control set-up
    decides whether a right click offers the parameter menu and what its
    "MIDI learn..." item does. Message thread.
*/
class ZEKSimpleImageButton : public ZEKImageButton,
                             public ZEKParametrizable
{
public:
    ZEKSimpleImageButton();
    ~ZEKSimpleImageButton() override;

    /** The bound parameter (not owned), or null. */
    AudioProcessorParameter* getParameter() override { return parameter; }
    /** Binds the button to p (not owned); repaints when it changes. */
    void setParameter (AudioProcessorParameter* p) override;

    bool showParameterMenu = false;                        // a right click opens the parameter menu
    bool showMidiLearnItem = false;                        // the menu offers "MIDI learn..."
    std::function<void (ZEKMidiMapping)> onMidiLearn;      // called when "MIDI learn..." is chosen

private:
    AudioProcessorParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKSimpleImageButton)
};
} // namespace juce
