// Gives the keyboard to a field that has just opened (a dialog's text field, a
// label's in-place editor) so that it keeps it, on the real window as well.
//
// When a window gets the keyboard back from the window system, JUCE hands it to
// the component that had it when the window lost it. The window system says so
// with an event that may arrive a moment after the field took the keyboard (a
// menu window had it, or the press that opened the field came in a burst with
// that event), and the component handed it then (the button whose menu opened
// the dialog, a knob, the editor itself) takes it from the field: the keys
// typed next go there, and a label's edit ends as on any loss of focus. (The
// shared code builds JUCE's window code with a mend that keeps the keyboard with
// a component that has taken it since, plugin/JuceGuiBasicsMends.cmake; the grab
// here makes the field the window's own choice as well.)
//
//     ZEK::KeyboardFocusGrab::takeAndKeep (*alert.getTextEditor ("preset_name"));
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
class KeyboardFocusGrab
{
public:
    /** Gives component the keyboard focus and makes it the component its window
        hands the keyboard to when the window gets it back. Nothing happens when
        the component cannot take the focus (hidden, or its window cannot). */
    static void takeAndKeep (juce::Component& component);
};
} // namespace ZEK
