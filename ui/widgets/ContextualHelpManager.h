// Receiver of a hovered widget's help text: the editor shows it beside the widget.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** Takes the help text of the control under the mouse. Message thread. */
class ContextualHelpManager
{
public:
    virtual ~ContextualHelpManager() = default;

    /** Shows text as the help of control (the control stays owned by its parent). */
    virtual void showHelp (juce::Component& control, const juce::String& text) = 0;
};
} // namespace juce
