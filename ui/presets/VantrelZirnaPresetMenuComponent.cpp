/*
 * Places the preset bar's buttons and name label at fixed design-pixel positions through the
 * base's setScaledBounds, and scales the name's font with the bar's width.
 */
#include "ui/presets/VantrelZirnaPresetMenuComponent.h"

VantrelZirnaPresetMenuComponent::VantrelZirnaPresetMenuComponent (juce::PresetManagerModel& presetModel)
    : juce::VantrelPresetMenuComponent (presetModel)
{
}

VantrelZirnaPresetMenuComponent::~VantrelZirnaPresetMenuComponent() = default;

void VantrelZirnaPresetMenuComponent::resized()
{
    // A button keeps the size of its own image, so only its position is given here.
    const auto place = [this] (juce::ZEKImageButton& button, int x, int y)
    {
        setScaledBounds (button, x, y, button.imageWidth, button.imageHeight);
    };

    place (*loadButton, 0, 5);
    place (*saveButton, 32, 5);
    setScaledBounds (nameLabel, 58, 1, 130, 26);
    place (*previousButton, 189, 1);
    place (*nextButton, 189, 14);

    auto font = nameLabel.getFont();
    // A bar 200 pixels wide gets a 12-pixel font.
    font.setHeight ((float) getWidth() * 0.06f);
    nameLabel.setFont (font);
}
