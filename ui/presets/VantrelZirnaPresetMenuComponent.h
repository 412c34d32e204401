// The preset bar as the product editor shows it: its fixed layout.
#pragma once

#include "ui/presets/VantrelPresetMenuComponent.h"

/**
    The product's preset bar: load and save buttons, the preset name and the
    previous and next buttons stacked at the right end, placed in design pixels
    times the bar's scale. Each button takes the size of the normal image its
    owner gave it. Message thread.
*/
class VantrelZirnaPresetMenuComponent : public juce::VantrelPresetMenuComponent
{
public:
    explicit VantrelZirnaPresetMenuComponent (juce::PresetManagerModel& presetModel);
    ~VantrelZirnaPresetMenuComponent() override;

    /** Places the children (load at x 0, save at 32, the name at 58 and 130 wide,
        previous and next at 189, one above the other) and sizes the name's font to
        0.06 of the bar's width. */
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelZirnaPresetMenuComponent)
};
