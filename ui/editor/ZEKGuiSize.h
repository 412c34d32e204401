// One selectable size of the editor window.
#pragma once

#include <juce_core/juce_core.h>

/** A size the editor offers: its id (the size box's item id and the value kept
    in the settings file), the name shown and the UI scale it applies. A
    default-made entry is {-1, "", 1.0}. */
struct ZEKGuiSize
{
    int id = -1;
    juce::String name;
    float scale = 1.0f;
};
