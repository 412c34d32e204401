#include "ui/dialogs/KeyboardFocusGrab.h"

namespace ZEK
{
void KeyboardFocusGrab::takeAndKeep (juce::Component& component)
{
    component.grabKeyboardFocus();

    if (! component.hasKeyboardFocus (false))
        return;

    // The window notes the component it hands the keyboard back to only when it
    // loses the keyboard: it loses it and gets it back at once, so it notes this
    // one. A label's edit, which ends when its editor loses the keyboard, sees it
    // back in place by the time it checks (the editor reports the loss later).
    if (auto* peer = component.getPeer())
    {
        peer->handleFocusLoss();
        peer->handleFocusGain();
    }
}
} // namespace ZEK
