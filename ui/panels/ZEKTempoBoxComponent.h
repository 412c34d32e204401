// A small tempo entry: a number dragged up and down or typed, in beats per minute.
#pragma once

#include "ui/widgets/ZEKComponentBase.h"
#include "ui/widgets/ZEKLookAndFeel.h"
#include "ui/widgets/ZEKSlider.h"

#include <functional>
#include <memory>

namespace juce
{
/**
    Shows a tempo (1 to 960 beats per minute, whole numbers, 120 at start) as a
    number with an invisible knob over it: dragging 60 pixels vertically covers
    the whole range, and a double click opens the knob's value entry, where a
    typed tempo outside the range is held at its nearest end and text that is
    not a finite number changes nothing. An optional background image sits to
    the left of the number. Every change goes first to the listener, then to
    onTempoChange; neither ever sees a value that is not finite. Message thread.

        tempoBox.listener = this;                        // TempoListener::tempoChanged (bpm)
        tempoBox.onTempoChange = [] (float bpm) { ... };
*/
class ZEKTempoBoxComponent : public ZEKComponentBase,
                             public SettableTooltipClient
{
public:
    /** Told of every new tempo. */
    class TempoListener
    {
    public:
        virtual ~TempoListener() = default;

        /** The tempo became bpm (1..960). */
        virtual void tempoChanged (float bpm) = 0;
    };

    static constexpr double minimumTempo = 1.0;
    static constexpr double maximumTempo = 960.0;
    static constexpr double initialTempo = 120.0;

    ZEKTempoBoxComponent();
    ~ZEKTempoBoxComponent() override;

    /** The tempo shown, in beats per minute. */
    float getTempo() const;

    /** A double click on the box itself goes to the knob (it opens the value entry). */
    void mouseDoubleClick (const MouseEvent& e) override;

    /** Background at (0, -1) in its image's size; number and knob to its right
        at y 17, 50 x 30; the number's font height 15 % of the box's width. */
    void resized() override;

    std::function<void (float)> onTempoChange;   // called after the listener
    std::unique_ptr<ZEKLookAndFeel> look;        // the knob's look; outlives it
    InvisibleSlider slider;                      // the drag and entry area
    Label label;                                 // the number
   #if JUCE_CLANG
    #pragma clang diagnostic push
    #pragma clang diagnostic ignored "-Wshadow-field"
   #endif
    // The box's image takes the name of the panel's debugging colour, which
    // stays reachable as ZEKComponentBase::background.
    ImageComponent background;                   // optional image, none at start
   #if JUCE_CLANG
    #pragma clang diagnostic pop
   #endif
    TempoListener* listener = nullptr;           // not owned

private:
    void tempoUpdated();

    double lastTempo = initialTempo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKTempoBoxComponent)
};
} // namespace juce
