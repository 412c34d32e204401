/*
 * Provides the empty label type and setupLabel, which shows a label, sets its text quietly and its
 * justification, and makes it ignore the mouse.
 */
#include "ui/widgets/ZEKLabel.h"

namespace juce
{
ZEKLabel::ZEKLabel()
    : Label (String(), String())
{
}

ZEKLabel::~ZEKLabel() = default;

void setupLabel (Label& label, Component* parent, const String& text, Justification justification)
{
    if (parent != nullptr)
        parent->addAndMakeVisible (label);
    else
        label.setVisible (true);

    label.setText (text, dontSendNotification);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace juce
