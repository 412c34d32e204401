// The framework's text label and the function that places one in a panel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** A Label with an empty name and text. */
class ZEKLabel : public Label
{
public:
    ZEKLabel();
    ~ZEKLabel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKLabel)
};

/** Makes label visible in parent (when given), sets its text without a change
    notification and its justification, and lets mouse clicks pass through it
    and its children. */
void setupLabel (Label& label, Component* parent, const String& text, Justification justification);
} // namespace juce
