// The base of the components that show one frame of their look's filmstrip
// for a value between 0 and 1 (the editor's meters and its animation).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace juce
{
class ZEKLookAndFeel;
}

namespace ZEK
{
/**
    A component drawn as the frame of its value through its look, which must
    be a juce::ZEKLookAndFeel (any other look draws nothing). With smoothing a
    new value is blended into the old one, rising and falling at their own
    rates. It takes no mouse input; its timer is started by the owner.
    Message thread.
*/
class FilmstripFrameComponent : public juce::Component,
                                public juce::Timer
{
public:
    ~FilmstripFrameComponent() override;

    /** The value shown, 0..1. */
    float getValue() const noexcept { return value; }

    bool smoothing = false;         // new values are blended into the old one
    float riseCoefficient = 0.0f;   // blend weight of a higher value
    float fallCoefficient = 0.0f;   // blend weight of a lower value

protected:
    FilmstripFrameComponent();

    /** What x makes of the value: x, or with smoothing x blended into the value
        by the rise or fall weight; nothing when x is not finite or equals the value. */
    std::optional<float> nextValue (float x) const;

    /** The look as a filmstrip look, or null. */
    juce::ZEKLookAndFeel* filmstripLook() const;

    /** Draws the frame of the value over the whole component through the look. */
    void drawFrame (juce::Graphics& g, float opacity, bool desaturate);

    /** While on screen, asks the look's strip to decode the frames of these
        values ahead of painting, most urgent first. */
    void decodeAhead (float first, float second, float third);

    float value = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripFrameComponent)
};
} // namespace ZEK
