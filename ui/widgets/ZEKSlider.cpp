/*
 * A JUCE slider, rotary by default, with reset gestures, a shift-held fine drag, a value bubble, a
 * typed-value editor and a right-click parameter menu. The mouse handlers share state across one
 * press. pressHandled marks a press used up by a reset or the menu, so that drag and release
 * ignore it. fineMode and the anchor fields rewrite drag positions, so that a sensitivity change
 * mid-drag does not make the value jump. draggedThumb picks which value of a two-value slider the
 * bubble and the editor act on. SliderAttachment binds a slider to a value-tree parameter, and
 * setupSlider places a slider, its look and its value editor in a parent.
 */
#include "ui/widgets/ZEKSlider.h"

#include "ui/widgets/ContextualHelpManager.h"
#include "ui/dialogs/DialogLayer.h"

#include <cmath>

namespace juce
{
namespace
{
// Upper limit, in pixels for the full range, of any drag sensitivity set here.
constexpr int maximumDragSensitivity = 1000000;

// Non-finite input gives 1; anything else is limited to 1..maximumDragSensitivity and then
// truncated, so 2.7 gives 2 and 0.3 gives 1.
int toDragSensitivity (float pixels) noexcept
{
    if (! std::isfinite (pixels))
        return 1;

    return (int) jlimit (1.0f, (float) maximumDragSensitivity, pixels);
}
} // namespace

//==============================================================================
ZEKSlider::ParameterMenu::ParameterMenu (Component& o)
    : owner (o)
{
    // The colours go on the menu's own look before the menu is given that look.
    menuLookAndFeel.setColour (PopupMenu::backgroundColourId, Colour (0xff2a2a2a));
    menuLookAndFeel.setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff464646));
    menu.setLookAndFeel (&menuLookAndFeel);
}

void ZEKSlider::ParameterMenu::show (Rectangle<int> screenArea, AudioProcessorParameter* boundParameter)
{
    // The same menu is reused for every show, so its old items are cleared first.
    menu.clear();

    String parameterID;

    // Only a parameter with an ID gets a header; without one parameterID stays empty, which also
    // makes the answer below do nothing.
    if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (boundParameter))
        parameterID = withID->getParameterID();

    if (parameterID.isNotEmpty())
        menu.addSectionHeader ("Param: " + boundParameter->getName (28));

    menu.addSeparator();   // PopupMenu adds none to an empty menu

    if (showMidiLearnItem)
        menu.addItem (midiLearnItemId, "MIDI learn...", true, false);

    // The menu belongs to owner: the answer arrives only while owner (and so
    // this menu) exists, and acts on the parameter the menu was shown for.
    ZEK::DialogLayer::showMenu (owner, menu, PopupMenu::Options().withTargetScreenArea (screenArea),
                                [this, parameterID] (int itemId)
                                {
                                    // Any other item, a dismissed menu, no handler or no parameter
                                    // ID ends here without a mapping.
                                    if (itemId != midiLearnItemId || onMidiLearn == nullptr || parameterID.isEmpty())
                                        return;

                                    // The mapping names the parameter only by its ID; the other
                                    // fields get the fixed values below.
                                    ZEKMidiMapping mapping;
                                    mapping.type = ZEKMidiMapping::typeParameter;
                                    mapping.signal = 0;
                                    mapping.data1 = parameterID;
                                    mapping.custom_value = -1;
                                    mapping.number = -1;
                                    mapping.value = -1;
                                    onMidiLearn (mapping);
                                });
}

//==============================================================================
ZEKSlider::PopupDisplayComponent::PopupDisplayComponent (ZEKSlider& o, bool isOnDesktop)
    : ValueBubble (o, o.getLookAndFeel().getSliderPopupFont (o), isOnDesktop, o.lastPopupCloseMs),
      slider (o)
{
    // The look decides the allowed side; ZEKLookAndFeel answers with a ZEKSlider's popupPlacement.
    setAllowedPlacement (slider.getLookAndFeel().getSliderPopupPlacement (slider));
}

void ZEKSlider::PopupDisplayComponent::updatePosition (const String& newText)
{
    const auto* parent = getParentComponent();
    // Inside a parent the target is the slider's bounds in the parent's coordinates; on the
    // desktop it is the owner's screen area.
    const auto target = parent != nullptr ? parent->getLocalArea (&slider, slider.getLocalBounds()) : ownerScreenArea();
    pointAt (target + slider.popupOffset, newText);
}

void ZEKSlider::PopupDisplayComponent::closeThroughOwner()
{
    // This destroys the bubble itself through valuePopup, so nothing may touch its members after
    // the call.
    slider.hidePopupDisplay();
}

//==============================================================================
std::unique_ptr<ZEKSlider::SliderAttachment> ZEKSlider::SliderAttachment::create (AudioProcessorValueTreeState& state,
                                                                                  const String& parameterID,
                                                                                  ZEKSlider& slider)
{
    std::unique_ptr<SliderAttachment> result (new SliderAttachment());
    auto* parameter = state.getParameter (parameterID);

    // An unknown ID gives no attachment and leaves the slider unbound, but a result is still
    // returned.
    if (parameter != nullptr)
        result->attachment = std::make_unique<SliderParameterAttachment> (*parameter, slider, state.undoManager);

    slider.setParameter (parameter);
    // The slider's own reset gestures use the stored default.
    slider.setDoubleClickReturnValue (false, slider.getDoubleClickReturnValue(), ModifierKeys::altModifier);

    return result;
}

ZEKSlider::SliderAttachment::~SliderAttachment() = default;

//==============================================================================
ZEKSlider::ZEKSlider()
    : Slider (Slider::RotaryVerticalDrag, Slider::TextBoxLeft)
{
    createValueEditor();
}

ZEKSlider::~ZEKSlider()
{
    // No menu may outlive the look it draws with.
    ZEK::DialogLayer::closeDialogsOf (*this);
    ZEK::DialogLayer::releaseLook (parameterMenu.menuLookAndFeel);
    // The bubble goes before the editor.
    valuePopup.reset();

    // The listener is removed before the editor is destroyed, so that no callback reaches a
    // half-destroyed slider.
    valueEditor->removeListener (this);
    valueEditor.reset();
}

void ZEKSlider::createValueEditor()
{
    // The editor starts as a hidden child of the slider; setupSlider may move it to the slider's
    // parent.
    valueEditor = std::make_unique<TextEditor> (String());
    addChildComponent (*valueEditor);
    valueEditor->addListener (this);
    valueEditor->setSelectAllWhenFocused (true);
    // 0 sets no length limit; only digits, signs and the decimal point can be typed.
    valueEditor->setInputRestrictions (0, "+-.0123456789");
    valueEditor->setSize (40, 28);

    setWantsKeyboardFocus (true);
    // jmax keeps the sensitivity at least 1 whatever initialDragSensitivity holds.
    setMouseDragSensitivity (jmax (1, initialDragSensitivity));
    setVelocityModeParameters (1.0, 1, 0.0, false,
                               (ModifierKeys::Flags) (ModifierKeys::ctrlModifier | ModifierKeys::altModifier));
}

void ZEKSlider::setParameter (AudioProcessorParameter* p)
{
    if (p == parameter)
        return;

    parameter = p;
    // The text box is refreshed and the slider repainted for the new binding.
    updateText();
    repaint();
}

//==============================================================================
void ZEKSlider::setDragSensitivityForMode()
{
    // A larger sensitivity needs more pixels for the full range, so fine mode uses
    // fineDragSensitivity (limited to 1..maximumDragSensitivity); normal mode converts
    // normalDragSensitivity through toDragSensitivity.
    setMouseDragSensitivity (fineMode ? jlimit (1, maximumDragSensitivity, fineDragSensitivity)
                                      : toDragSensitivity (normalDragSensitivity));
}

Point<float> ZEKSlider::dragAxis() const
{
    // The direction in which JUCE's absolute drag of this style counts the
    // mouse distance, scaled so that one unit along it is one pixel of drag.
    // Zero for styles that place the value where the mouse is (or move it by
    // velocity), which a new sensitivity cannot make jump.
    if (getVelocityBasedMode())
        return {};

    // A linear style counts mouse distance only when it does not snap to the mouse position.
    const bool linearStyleFollowsDistance = ! getSliderSnapsToMousePosition();

    switch (getSliderStyle())
    {
        case RotaryHorizontalDrag:
            return { 1.0f, 0.0f };
        case RotaryVerticalDrag:
            return { 0.0f, -1.0f };
        case RotaryHorizontalVerticalDrag:
            // The diagonal style counts half of each axis, so moving right and moving up both
            // raise the value.
            return { 0.5f, -0.5f };
        case LinearHorizontal:
        case LinearBar:
            return linearStyleFollowsDistance ? Point<float> (1.0f, 0.0f) : Point<float>();
        case LinearVertical:
        case LinearBarVertical:
            return linearStyleFollowsDistance ? Point<float> (0.0f, -1.0f) : Point<float>();
        case Rotary:
        case IncDecButtons:
        case TwoValueHorizontal:
        case TwoValueVertical:
        case ThreeValueHorizontal:
        case ThreeValueVertical:
        default:
            return {};
    }
}

MouseEvent ZEKSlider::withDragPosition (const MouseEvent& e) const
{
    if (dragAxis().isOrigin())
        return e;

    // The rewritten position is the press point plus the offset built up at re-anchoring, plus the
    // movement since the last anchor.
    return e.withNewPosition (dragStartPosition + anchorOffset + (e.position - anchorPosition));
}

void ZEKSlider::resetToDefault()
{
    if (isTwoValue() || ! isEnabled())
        return;   // no single value to reset, or a disabled knob

    // One gesture, so that a host records the reset as one automation step.
    const ScopedDragNotification gesture (*this);
    // The return value is the default stored by SliderAttachment::create, or whatever was set
    // otherwise.
    setValue (getDoubleClickReturnValue(), sendNotificationSync);
}

//==============================================================================
void ZEKSlider::mouseDown (const MouseEvent& e)
{
    // Each press starts unhandled; the branches below may mark it.
    pressHandled = false;
    // Shift held at the press decides the starting mode.
    fineMode = e.mods.isShiftDown();
    setDragSensitivityForMode();

    if (showValuePopup)
    {
        // showPopupDisplay does nothing while a bubble exists, so hiding first forces a fresh
        // bubble for this press.
        hidePopupDisplay();
        showPopupDisplay();

        if (valuePopup != nullptr)
            valuePopup->stopTimer();   // stays while the button is down
    }

    // With resetWithAlt, only alt without ctrl resets, so ctrl+alt is no reset; otherwise any ctrl
    // click resets.
    const bool isResetClick = resetWithAlt ? (e.mods.isAltDown() && ! e.mods.isCtrlDown())
                                           : e.mods.isCtrlDown();

    if (isResetClick)
    {
        pressHandled = true;
        setPopupMenuEnabled (false);
        resetToDefault();
    }
    else if (e.mods.isPopupMenu() && showParameterMenu)
    {
        pressHandled = true;
        parameterMenu.show (getScreenBounds(), parameter);
    }
    else
    {
        // Both anchors start at the press with no offset, so until shift changes the drag is
        // passed through unchanged.
        dragStartPosition = anchorPosition = e.position;
        anchorOffset = {};
        // Re-anchoring measures how far the value moved from this proportion; a two-value slider
        // keeps 0.
        proportionAtPress = isTwoValue() ? 0.0 : valueToProportionOfLength (getValue());
        Slider::mouseDown (e);
    }

    // Set after every branch: -1 for single-value sliders, otherwise the thumb from getThumbAt (1
    // minimum, 2 maximum).
    draggedThumb = isTwoValue() ? getThumbAt (e) : -1;
}

void ZEKSlider::mouseDrag (const MouseEvent& e)
{
    // A press used by a reset or the menu does not drag.
    if (pressHandled)
        return;

    // Shift was pressed or released during the drag.
    if (e.mods.isShiftDown() != fineMode)
    {
        fineMode = ! fineMode;
        setDragSensitivityForMode();

        // Re-anchor: from here on the new sensitivity counts from where the
        // knob stands now, so the knob does not jump.
        if (const auto axis = dragAxis(); ! axis.isOrigin())
        {
            // Vertical example: press at y 100 with proportion 0.5 and sensitivity 250; a 50 px
            // rise gives 0.7; switching to 1000 gives (0.7 - 0.5) * 1000 = 200, so the offset is
            // 200 px up from the press, and 200 of 1000 px again gives 0.7.
            const auto pixels = (valueToProportionOfLength (getValue()) - proportionAtPress) * getMouseDragSensitivity();
            anchorOffset = axis * (float) pixels;
            anchorPosition = e.position;
        }
    }

    // A disabled slider still follows fine-mode changes but does not move.
    if (isEnabled())
        Slider::mouseDrag (withDragPosition (e));
}

void ZEKSlider::mouseUp (const MouseEvent& e)
{
    // The base class finishes its drag handling before any step.
    Slider::mouseUp (e);

    // A plain click (no drag, no ctrl, not used by a reset or the menu) steps by the interval and
    // wraps: with range 0..3, interval 1 and value 3, next is 4, above 3, so 0.
    if (clickToStep && isEnabled() && ! isTwoValue() && ! pressHandled && ! e.mouseWasDraggedSinceMouseDown() && ! e.mods.isCtrlDown())
    {
        auto next = getValue() + getInterval();

        if (next > getMaximum())
            next = 0.0;   // limited to the range by the slider

        setValue (next, sendNotificationAsync);
    }

    // Cleared for the next press.
    pressHandled = false;

    if (showValuePopup)
        hidePopupDisplay();
}

void ZEKSlider::mouseDoubleClick (const MouseEvent& e)
{
    // With clickToStep a double click does nothing beyond the steps its two clicks make.
    if (clickToStep)
        return;

    if (isEnabled())
        Slider::mouseDoubleClick (e);

    if (textEntryOnDoubleClick)
    {
        // The editor may sit in the parent (see setupSlider), so the slider's bounds are taken
        // into the editor parent's coordinates.
        auto* editorParent = valueEditor->getParentComponent();
        const auto area = (editorParent == nullptr || editorParent == this)
                              ? getLocalBounds()
                              : editorParent->getLocalArea (this, getLocalBounds());

        // Centred over the slider: an 80x60 slider with the 40x28 editor puts its top-left at (20,
        // 16) in the slider's coordinates.
        valueEditor->setTopLeftPosition (area.getX() + area.getWidth() / 2 - valueEditor->getWidth() / 2,
                                         area.getY() + area.getHeight() / 2 - valueEditor->getHeight() / 2);

        double value = 0.0;

        if (isTwoValue())
        {
            draggedThumb = getThumbAt (e);
            // Thumb 1 edits the minimum, any other thumb the maximum; textEditorReturnKeyPressed
            // reads draggedThumb the same way.
            value = draggedThumb == 1 ? getMinValue() : getMaxValue();
        }
        else
        {
            draggedThumb = -1;
            value = getValue();
        }

        // The plain value text: special texts are for display only.
        valueEditor->setText (Slider::getTextFromValue ((double) (float) value), false);
        valueEditor->setVisible (true);
        valueEditor->toFront (true);

        if (valueEditor->isShowing())   // only a component on screen can take the focus
            valueEditor->grabKeyboardFocus();
    }
    else if (resetOnDoubleClick)
    {
        // Reset on double click happens only when text entry is off.
        resetToDefault();
    }
}

bool ZEKSlider::hitTest (int x, int y)
{
    // Strict inequalities on both sides: with width 100, hitBoxLeft 10 and hitBoxRightAdjust -10,
    // x from 11 to 89 hits.
    if (customHitBox)
        return hitBoxLeft < x && x < getWidth() + hitBoxRightAdjust
            && hitBoxTop < y && y < getHeight() + hitBoxBottomAdjust;

    return Slider::hitTest (x, y);
}

void ZEKSlider::modifierKeysChanged (const ModifierKeys& modifiers)
{
    Slider::modifierKeysChanged (modifiers);
    Component::modifierKeysChanged (modifiers);   // on to the parent
}

//==============================================================================
bool ZEKSlider::isOverSlider (const MouseEvent& e)
{
    // The event is converted to this slider's coordinates, since it may come from another
    // component.
    return getLocalBounds().toFloat().contains (e.getEventRelativeTo (this).position);
}

void ZEKSlider::mouseMove (const MouseEvent& e)
{
    Slider::mouseMove (e);

    // The bubble opens only while the mouse is inside the slider's bounds and hoverMayOpen allows
    // it; it then gets a hover timeout of popupHideDelayMs.
    if (showValuePopup && ZEK::ValueBubble::hoverMayOpen (lastPopupCloseMs) && isOverSlider (e))
    {
        showPopupDisplay();

        if (valuePopup != nullptr)
            valuePopup->startHoverTimeout (popupHideDelayMs);
    }

    // Each move shows the hint text again.
    if (helpManager != nullptr)
        helpManager->showHelp (*this, getHintText());
}

void ZEKSlider::mouseExit (const MouseEvent& e)
{
    Slider::mouseExit (e);

    if (showValuePopup)
        hidePopupDisplay();
}

double ZEKSlider::valueOfDraggedThumb() const
{
    // Thumb 1 is the minimum; every other value of draggedThumb, including -1 and 0, reads the
    // maximum.
    if (isTwoValue())
        return draggedThumb == 1 ? getMinValue() : getMaxValue();

    return getValue();
}

void ZEKSlider::valueChanged()
{
    // Keeps an open bubble's text in step with the value.
    if (showValuePopup)
        updatePopupDisplay (valueOfDraggedThumb());
}

void ZEKSlider::showPopupDisplay()
{
    // At most one bubble at a time, and none for a disabled slider.
    if (valuePopup != nullptr || ! isEnabled())
        return;

    // Without popupParent the bubble goes on the desktop.
    valuePopup = std::make_unique<PopupDisplayComponent> (*this, popupParent == nullptr);
    valuePopup->addTo (popupParent);

    // Text and position are set before the bubble becomes visible.
    updatePopupDisplay (valueOfDraggedThumb());
    valuePopup->setVisible (true);
}

void ZEKSlider::updatePopupDisplay (double valueToShow)
{
    if (valuePopup != nullptr)
        valuePopup->updatePosition (getTextFromValue (valueToShow));
}

void ZEKSlider::hidePopupDisplay()
{
    // Destroys the bubble; with none open this does nothing.
    valuePopup.reset();
}

//==============================================================================
double ZEKSlider::getValueFromText (const String& text)
{
    // Empty special texts never match, so they cannot catch empty input.
    if (specialText1.isNotEmpty() && text == specialText1)
        return specialValue1;

    if (specialText2.isNotEmpty() && text == specialText2)
        return specialValue2;

    return Slider::getValueFromText (text);
}

String ZEKSlider::getTextFromValue (double value)
{
    // Exact comparison with the float widened to double: 0.5 matches 0.5f, but 0.1 does not match
    // 0.1f.
    if (specialText1.isNotEmpty() && value == (double) specialValue1)
        return specialText1;

    if (specialText2.isNotEmpty() && value == (double) specialValue2)
        return specialText2;

    return Slider::getTextFromValue (value);
}

std::optional<double> ZEKSlider::parseTypedValue (const String& text) const
{
    if (specialText1.isNotEmpty() && text == specialText1)
        return (double) specialValue1;

    if (specialText2.isNotEmpty() && text == specialText2)
        return (double) specialValue2;

    // The number, read without the parameter's own text reading, which would
    // limit it to the range before a "k" multiplies it.
    auto t = text.trim();
    // Example with suffix "Hz": "1.5 kHz" drops to "1.5 k", the number read is 1.5, and the 'k'
    // makes it 1500.
    const auto suffix = getTextValueSuffix().trim();

    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length()).trimEnd();

    // Leading plus signs are stripped, since the number section below takes none.
    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    // Only a leading run of digits, points and minus signs is read; a lone "-" or "." has no digit
    // and is rejected below.
    const auto number = t.initialSectionContainingOnly ("0123456789.-");

    if (! number.containsAnyOf ("0123456789"))
        return std::nullopt;

    auto value = number.getDoubleValue();

    // A lowercase 'k' anywhere in the original text multiplies by 1000.
    if (text.containsChar ('k'))
        value *= 1000.0;

    // A value that overflows to infinity is rejected like non-numeric text.
    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

void ZEKSlider::textEditorReturnKeyPressed (TextEditor& editor)
{
    // Text that is not a number changes nothing; the slider limits the rest to its range.
    if (const auto value = parseTypedValue (editor.getText()))
    {
        // draggedThumb comes from the double click; false lets the new value not push the other
        // thumb.
        if (draggedThumb == 1)
            setMinValue (*value, sendNotificationAsync, false);
        else if (draggedThumb == 2)
            setMaxValue (*value, sendNotificationAsync, false);
        else
            setValue (*value, sendNotificationAsync);
    }

    // The editor closes whether or not the text was a number.
    hideValueEditor();
}

void ZEKSlider::textEditorEscapeKeyPressed (TextEditor&)
{
    hideValueEditor();
}

void ZEKSlider::textEditorFocusLost (TextEditor&)
{
    // Focus lost after the editor is already hidden needs nothing.
    if (! valueEditor->isVisible())
        return;

    auto* focused = Component::getCurrentlyFocusedComponent();

    // Focus moving into the editor's own children keeps it open.
    if (focused != valueEditor.get() && ! valueEditor->isParentOf (focused))
        hideValueEditor();
}

void ZEKSlider::globalFocusChanged (Component*)
{
    // Any focus change reported here hides the editor.
    hideValueEditor();
}

void ZEKSlider::hideValueEditor()
{
    valueEditor->setVisible (false);
}

//==============================================================================
double ZEKSlider::proportionOfValue (double value)
{
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();

    // An empty or reversed range has no proportion, so the middle is used.
    if (! (maximum > minimum))
        return 0.5;

    // Values outside the range are limited to the ends instead of being mapped.
    return value < minimum ? 0.0 : (value > maximum ? 1.0 : valueToProportionOfLength (value));
}

float ZEKSlider::getPositionOfValue (double value)
{
    // Measured across the whole width, with no margin for thumbs.
    return (float) (getWidth() * proportionOfValue (value));
}

int ZEKSlider::getThumbAt (const MouseEvent& e)
{
    const auto style = getSliderStyle();

    if (style == TwoValueHorizontal)
    {
        const auto m = e.position.x;
        // The 0.1 bias settles thumbs that coincide: with both at p, a click right of p picks the
        // maximum (2), left of p the minimum (1), and exactly at p the maximum through >=.
        const auto toMinimum = std::abs (getPositionOfValue (getMinValue()) - 0.1f - m);
        const auto toMaximum = std::abs (getPositionOfValue (getMaxValue()) + 0.1f - m);
        return toMinimum >= toMaximum ? 2 : 1;
    }

    if (style == TwoValueVertical)
    {
        // Along the height, the minimum at the bottom.
        const auto m = e.position.y;
        // y grows downwards, so the maximum sits above; the bias is mirrored, and a click above
        // coinciding thumbs picks the maximum.
        const auto at = [this] (double v) { return (float) (getHeight() * (1.0 - proportionOfValue (v))); };
        const auto toMinimum = std::abs (at (getMinValue()) + 0.1f - m);
        const auto toMaximum = std::abs (at (getMaxValue()) - 0.1f - m);
        return toMinimum >= toMaximum ? 2 : 1;
    }

    // Not a two-value style: no thumb.
    return 0;
}

//==============================================================================
InvisibleSlider::InvisibleSlider() = default;

InvisibleSlider::~InvisibleSlider() = default;

double InvisibleSlider::proportionOfLengthToValue (double proportion)
{
    // Both mappings flip, so they stay each other's inverse: proportion 0.25 gives the value at
    // 0.75.
    return Slider::proportionOfLengthToValue (inverted ? 1.0 - proportion : proportion);
}

double InvisibleSlider::valueToProportionOfLength (double value)
{
    const auto proportion = Slider::valueToProportionOfLength (value);
    return inverted ? 1.0 - proportion : proportion;
}

//==============================================================================
void setupSlider (ZEKSlider& slider, Component* parent, LookAndFeel* look, Slider::SliderStyle style)
{
    // Without a parent the slider is only made visible.
    if (parent != nullptr)
        parent->addAndMakeVisible (slider);
    else
        slider.setVisible (true);

    slider.setSliderStyle (style);
    slider.setPopupDisplayEnabled (true, true, parent, 2000);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);   // refreshes only on a change

    if (&slider.getLookAndFeel() != look)
        slider.setLookAndFeel (look);

    // The value entry goes to the parent so that it can cover the slider unclipped.
    auto& editor = slider.getValueEditor();

    // Adding the editor to the parent takes it out of the slider, hidden, so it can cover the
    // slider unclipped; mouseDoubleClick converts coordinates for this.
    if (parent != nullptr)
        parent->addChildComponent (editor);

    // The editor gets the look with or without a parent.
    editor.setLookAndFeel (look);
}
} // namespace juce
