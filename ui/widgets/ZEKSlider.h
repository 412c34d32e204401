// The framework's knob: a slider bound to one host parameter, with fine
// dragging, reset gestures, a value bubble, inline value entry, click-to-step
// and a right-click parameter menu; its parameter attachment; and the function
// that places a slider in a panel.
#pragma once

#include "ui/widgets/SettableHintClient.h"
#include "ui/widgets/ZEKParametrizable.h"
#include "framework/ZEKMidiMapping.h"
#include "ui/widgets/ValueBubble.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace juce
{
class ContextualHelpManager;

/**
    A Slider bound to one host parameter (through SliderAttachment).

    Dragging: a full-range drag takes normalDragSensitivity pixels, or
    fineDragSensitivity while Shift is held; pressing or releasing Shift in the
    middle of a drag carries on from where the knob stands.

    Reset: a Ctrl-click (Alt-click with resetWithAlt) or, with
    resetOnDoubleClick, a double click sets the parameter's default as one
    gesture of the host; a reset click starts no drag.

    Value bubble (showValuePopup): shown while the mouse is down and on hover
    when more than 250 ms passed since the last one closed; a hover bubble
    closes after popupHideDelayMs without movement.

    Message thread only.
*/
class ZEKSlider : public Slider,
                  public TextEditor::Listener,
                  public FocusChangeListener,
                  public ZEKParametrizable,
                  public ZEK::SettableHintClient
{
public:
    //==========================================================================
    /**
        The right-click menu of a widget bound to a parameter: a header with the
        parameter's name and, when offered, "MIDI learn...". It runs through the
        editor's dialog layer with its owner as the menu's owner; a widget that
        holds one closes the owner's open dialogs before the menu goes.
    */
    class ParameterMenu
    {
    public:
        /** ID of the "MIDI learn..." item. */
        static constexpr int midiLearnItemId = 100;

        /** A menu for owner (the widget that holds it). */
        explicit ParameterMenu (Component& owner);

        /** Rebuilds the menu for boundParameter (may be null) and shows it at
            screenArea (screen coordinates). Choosing "MIDI learn..." calls
            onMidiLearn with a parameter mapping of the parameter's ID, when
            the parameter has one. */
        void show (Rectangle<int> screenArea, AudioProcessorParameter* boundParameter);

        std::function<void (ZEKMidiMapping)> onMidiLearn;   // called when "MIDI learn..." is chosen
        Component& owner;                                   // the widget that holds the menu
        bool showMidiLearnItem = false;                     // offer the "MIDI learn..." item
        LookAndFeel_V4 menuLookAndFeel;                     // look of the menu
        PopupMenu menu;                                     // the menu as last shown

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterMenu)
    };

    //==========================================================================
    /** The value bubble: the text of the slider's value, drawn by the slider's look. */
    class PopupDisplayComponent : public ZEK::ValueBubble
    {
    public:
        /** A bubble for owner in its look's popup font and placement; one on the
            desktop takes the owner's display scale. */
        PopupDisplayComponent (ZEKSlider& owner, bool isOnDesktop);

        /** Stores the text and points the bubble at the owner, its target area
            moved by the owner's popupOffset. */
        void updatePosition (const String& newText);

    private:
        void closeThroughOwner() override;

        ZEKSlider& slider;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayComponent)
    };

    //==========================================================================
    /** Binds a ZEKSlider to a parameter of an AudioProcessorValueTreeState. */
    class SliderAttachment
    {
    public:
        /** Looks parameterID up in state. When found, the slider takes the
            parameter's range, value, value texts and default (its reset value)
            and stays in step with it both ways; the slider is bound to the
            parameter (null when not found). JUCE's own double-click reset is
            switched off: the slider's own reset gestures use the default. */
        static std::unique_ptr<SliderAttachment> create (AudioProcessorValueTreeState& state,
                                                         const String& parameterID,
                                                         ZEKSlider& slider);
        ~SliderAttachment();

        /** The JUCE attachment, or null when the parameter was not found. */
        SliderParameterAttachment* getParameterAttachment() const noexcept { return attachment.get(); }

    private:
        SliderAttachment() = default;

        std::unique_ptr<SliderParameterAttachment> attachment;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderAttachment)
    };

    //==========================================================================
    /** A rotary-vertical-drag slider with the defaults of the members below. */
    ZEKSlider();
    ~ZEKSlider() override;

    /** Builds valueEditor (hidden child, digits and "+-." only, 40 x 28) and
        sets the drag and velocity settings. Called by the constructor. */
    void createValueEditor();

    /** Shows the value bubble, unless one is shown or the slider or a parent
        is disabled. */
    void showPopupDisplay();
    /** Refreshes the bubble's text (special texts apply) and position. */
    void updatePopupDisplay (double valueToShow);
    /** Closes the bubble, if one is shown. */
    void hidePopupDisplay();
    /** The bubble while shown, else null. */
    PopupDisplayComponent* getValuePopup() const noexcept { return valuePopup.get(); }

    /** Two-value styles: 1 for the minimum thumb, 2 for the maximum thumb
        (the nearer one; a tie picks the maximum); 0 for other styles. */
    int getThumbAt (const MouseEvent& e);
    /** Pixel position of value along the slider's length (0.5 of it for an
        empty range, its ends beyond the range). */
    float getPositionOfValue (double value);

    /** The inline value entry (a child of the slider's parent once set up). */
    TextEditor& getValueEditor() noexcept { return *valueEditor; }

    AudioProcessorParameter* getParameter() override { return parameter; }
    /** Binds the slider to p (not owned); refreshes the text when it changes. */
    void setParameter (AudioProcessorParameter* p) override;

    //==========================================================================
    void mouseMove (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    void mouseDoubleClick (const MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void modifierKeysChanged (const ModifierKeys& modifiers) override;

    void valueChanged() override;
    /** specialValue1 or 2 for their exact special text, else the slider's parsing. */
    double getValueFromText (const String& text) override;
    /** specialText1 or 2 for their exact special value, else the slider's text. */
    String getTextFromValue (double value) override;

    void textEditorTextChanged (TextEditor&) override {}
    void textEditorReturnKeyPressed (TextEditor&) override;
    void textEditorEscapeKeyPressed (TextEditor&) override;
    void textEditorFocusLost (TextEditor&) override;
    void globalFocusChanged (Component* focusedComponent) override;

    //==========================================================================
    bool resetWithAlt = false;                // reset click: Alt-click (true) or Ctrl-click (false)
    bool clickToStep = false;                 // a click without movement adds one interval
    bool customHitBox = false;                // take mouse hits in the box below only
    int hitBoxLeft = 0;                       // hit box edges, in pixels
    int hitBoxRightAdjust = 0;
    int hitBoxTop = 0;
    int hitBoxBottomAdjust = 0;
    int initialDragSensitivity = 100;         // drag sensitivity set at construction
    int fineDragSensitivity = 1000;           // pixels for a full-range drag with Shift
    float normalDragSensitivity = 100.0f;     // pixels for a full-range drag without Shift
    bool textEntryOnDoubleClick = true;       // a double click opens valueEditor
    ContextualHelpManager* helpManager = nullptr;   // receives the hint on mouse moves (not owned)
    int popupPlacement = BubbleComponent::above;    // placement of the value bubble
    int thumbWidth = -1;                      // thumb size of image-drawn linear sliders; -1: the image's
    int thumbHeight = -1;
    bool showParameterMenu = false;           // a right click opens parameterMenu
    ParameterMenu parameterMenu { *this };    // the right-click menu
    Point<int> popupOffset;                   // shift of the bubble's target area
    bool resetOnDoubleClick = false;          // a double click resets (when it opens no text entry)
    bool showValuePopup = false;              // use the slider's own value bubble
    Component* popupParent = nullptr;         // parent of the bubble; null: the desktop
    int popupHideDelayMs = 2000;              // hover time-out of the bubble; -1 keeps it
    double lastPopupCloseMs = 0.0;            // editor clock time at which the last bubble closed
    float specialValue1 = 0.0f;               // values with a text of their own
    float specialValue2 = 0.0f;
    String specialText1;                      // their texts; an empty text disables the pair
    String specialText2;
    int draggedThumb = -1;                    // two-value styles: 1 minimum, 2 maximum, -1 none
    bool fineMode = false;                    // Shift was held at the last press or drag event
    bool drawDesaturated = false;             // the knob look draws this slider without colour

protected:
    std::unique_ptr<TextEditor> valueEditor;  // inline value entry

private:
    void setDragSensitivityForMode();
    void resetToDefault();
    void hideValueEditor();
    bool isOverSlider (const MouseEvent& e);
    double valueOfDraggedThumb() const;
    double proportionOfValue (double value);
    Point<float> dragAxis() const;
    MouseEvent withDragPosition (const MouseEvent& e) const;
    std::optional<double> parseTypedValue (const String& text) const;

    AudioProcessorParameter* parameter = nullptr;
    std::unique_ptr<PopupDisplayComponent> valuePopup;

    // A press that reset the value or opened the menu: no drag and no step
    // follow until the button is released.
    bool pressHandled = false;

    // Drag positions handed to the slider are remapped so that a change of
    // sensitivity in mid-drag continues from the knob's current position.
    Point<float> dragStartPosition;   // where the press was
    Point<float> anchorPosition;      // where the sensitivity last changed
    Point<float> anchorOffset;        // remapped distance from the press at that point
    double proportionAtPress = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKSlider)
};

/**
    A ZEKSlider that paints nothing and can run its range backwards (inverted):
    an invisible drag area over a display of its own.
*/
class InvisibleSlider : public ZEKSlider
{
public:
    InvisibleSlider();
    ~InvisibleSlider() override;

    void paint (Graphics&) override {}
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    bool inverted = false;   // the top (or right) end is the range's minimum

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InvisibleSlider)
};

/**
    Places slider in parent: visible child of parent with the given style; JUCE's
    own value popup on for dragging and hovering, inside parent, 2000 ms hover
    time-out; no text box; the look (when given); the slider's valueEditor
    moved into parent (so it can cover the slider unclipped) with the same look.
*/
void setupSlider (ZEKSlider& slider, Component* parent, LookAndFeel* look, Slider::SliderStyle style);
} // namespace juce
