// The look the editor's overlay panels share (about, input calibration, MIDI
// learn and MIDI mappings): a dimmed backdrop with white text, black buttons.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZEK
{
/** Drawing helpers of the overlay panels. Message thread. */
class OverlayPanelLook
{
public:
    /** A black button that turns light grey while on. */
    static void styleButton (juce::TextButton& button);

    /** Places the panel's button: a tenth of its width wide and 7 % of its height
        high, centred across it, its top at 72.8 % of its height. */
    static void placeButton (juce::Button& button, int panelWidth, int panelHeight);

    /** Fills the panel with 80 % black and sets white text at 5 % of its height. */
    static void paintBackdrop (juce::Graphics& g, int height);
};
} // namespace ZEK
