/*
 * Builds a one-row strip of a left arrow, the name label and a right arrow, and forwards what
 * happens on it to the owner through the public callbacks, each skipped while empty. The
 * constructor gives the children fixed first bounds; resized replaces them with a grid sized from
 * the strip's width.
 */
#include "ui/presets/PresetSelectionComponent.h"

namespace juce
{
PresetSelectionComponent::PresetSelectionComponent()
{
    previousButton = std::make_unique<ZEKArrowButton> ("previous", false, Colour (0xffffffff), 0);
    previousButton->setBounds (0, 0, 40, 56);
    previousButton->addListener (this);
    previousButton->setLookAndFeel (&arrowLookAndFeel);
    previousButton->setConnectedEdges (Button::ConnectedOnRight);
    addAndMakeVisible (*previousButton);

    nameLabel.setFont (Font (32.0f, Font::plain));
    // The children are chained left to right: the arrows take 0 to 40 and 430 to 470 until the
    // first resized.
    nameLabel.setBounds (previousButton->getRight(), 0, 390, 56);
    nameLabel.setText ("Default", dontSendNotification);
    nameLabel.setEditable (false, true, true);
    nameLabel.addListener (this);
    // With nested children included, presses on the label's editor also arrive here.
    nameLabel.addMouseListener (this, true);
    nameLabel.setJustificationType (Justification::centred);
    nameLabel.setColour (Label::backgroundColourId, getLookAndFeel().findColour (GroupComponent::outlineColourId));
    nameLabel.setColour (Label::outlineColourId, Colours::lightgrey.darker (0.4f));
    addAndMakeVisible (nameLabel);

    nextButton = std::make_unique<ZEKArrowButton> ("next", true, Colour (0xffffffff), 0);
    nextButton->setBounds (nameLabel.getRight(), 0, 40, 56);
    nextButton->addListener (this);
    nextButton->setLookAndFeel (&arrowLookAndFeel);
    nextButton->setConnectedEdges (Button::ConnectedOnLeft);
    addAndMakeVisible (*nextButton);
}

PresetSelectionComponent::~PresetSelectionComponent()
{
    // The arrows go before the look they draw with.
    nextButton.reset();
    previousButton.reset();
    nameLabel.removeMouseListener (this);
}

void PresetSelectionComponent::setPresetName (const String& name)
{
    nameLabel.setText (name, sendNotification);
    nameLabel.setTooltip (name);
}

void PresetSelectionComponent::resized()
{
    const auto width = (float) getWidth();
    // Example: a 300-pixel strip gives each arrow 30 pixels, and the single fractional column
    // gives the name the remaining 240.
    const auto arrowWidth = (int) (width * 0.1f);

    Grid grid;
    grid.templateRows = { Grid::TrackInfo (Grid::Fr (1)) };
    grid.templateColumns = { Grid::TrackInfo (Grid::Px (arrowWidth)),
                             Grid::TrackInfo (Grid::Fr (4)),
                             Grid::TrackInfo (Grid::Px (arrowWidth)) };
    grid.items = { GridItem (*previousButton), GridItem (nameLabel), GridItem (*nextButton) };
    grid.performLayout (getLocalBounds());

    // A 300-pixel strip has a 20-pixel name.
    nameLabel.setFont (Font (width * 20.0f / 300.0f, Font::plain));
}

void PresetSelectionComponent::mouseDown (const MouseEvent& e)
{
    // Only presses whose event component is the label itself are reported, not those on its
    // editor.
    if (e.eventComponent == &nameLabel && onNameMouseDown)
        onNameMouseDown (e);
}

void PresetSelectionComponent::buttonClicked (Button* button)
{
    if (button == previousButton.get())
    {
        if (onPrevious)
            onPrevious();
    }
    else if (button == nextButton.get())
    {
        if (onNext)
            onNext();
    }
}

void PresetSelectionComponent::editorHidden (Label*, TextEditor& editor)
{
    // Called on every close of the editor, so an unchanged name is reported too.
    if (onNameEdited)
        onNameEdited (editor.getText());
}
} // namespace juce
