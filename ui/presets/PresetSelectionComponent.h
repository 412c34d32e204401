// A preset name strip: a left arrow, the current preset's name and a right
// arrow in one row. It knows nothing of presets: it reports arrow clicks, a
// press on the name and a finished edit of the name to its owner, and shows
// whatever name the owner sets.
#pragma once

#include "ui/widgets/PopupMenuLookAndFeel.h"
#include "ui/widgets/ZEKArrowButton.h"
#include "ui/widgets/ZEKComponentBase.h"

#include <functional>
#include <memory>

namespace juce
{
/**
    Previous arrow, editable name, next arrow. The name is edited by a double
    click; Return keeps the typed text, Escape and a loss of focus put the old
    text back before the edit is reported. Message thread.
*/
class PresetSelectionComponent : public ZEKComponentBase,
                                 public Button::Listener,
                                 public Label::Listener
{
public:
    /** Builds the arrows and the name label ("Default"). */
    PresetSelectionComponent();
    ~PresetSelectionComponent() override;

    /** Shows name on the label (with change notification) and as its tooltip. */
    void setPresetName (const String& name);

    /** Arrows take a tenth of the width each, the name the rest; the name's font
        is width / 15 pixels high. */
    void resized() override;

    /** Reports a press on the name label (not on the rest of the strip). */
    void mouseDown (const MouseEvent& e) override;

    void buttonClicked (Button* button) override;
    void labelTextChanged (Label*) override {}
    void editorHidden (Label* label, TextEditor& editor) override;

    // Callbacks; an empty one is not called.
    std::function<void()> onPrevious;                     // left arrow clicked
    std::function<void()> onNext;                         // right arrow clicked
    std::function<void (const MouseEvent&)> onNameMouseDown; // any mouse button pressed on the name
    std::function<void (const String&)> onNameEdited;     // the name's editor closed, with its text

    ZEK::PopupMenuLookAndFeel arrowLookAndFeel;           // look of both arrows
    Label nameLabel;                                      // the preset name
    std::unique_ptr<ZEKArrowButton> previousButton;       // left arrow
    std::unique_ptr<ZEKArrowButton> nextButton;           // right arrow

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelectionComponent)
};
} // namespace juce
