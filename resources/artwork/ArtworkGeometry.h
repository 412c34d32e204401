// Where the editor places its pictures, in design pixels, and the shared
// measures of the big-knob group.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The design's layout as the artwork needs it: the pictures are drawn so that
    their parts line up once the editor has placed them. Angles are in radians,
    clockwise from twelve o'clock, as juce::Path takes them.
*/
struct ArtworkGeometry
{
    // Rotary range of every knob and arc: from seven o'clock to five o'clock.
    static constexpr float startAngle = -juce::MathConstants<float>::pi * 150.0f / 180.0f;
    static constexpr float endAngle = juce::MathConstants<float>::pi * 150.0f / 180.0f;

    /** Angle of a value 0..1 on the rotary range. */
    static constexpr float angleOf (float value) noexcept { return startAngle + value * (endAngle - startAngle); }

    /** Point at an angle and radius around a centre. */
    static juce::Point<float> polar (juce::Point<float> centre, float radius, float angle) noexcept
    {
        return centre.getPointOnCircumference (radius, angle);
    }

    // The editor's size and the bottom strip below it.
    static constexpr int width = 600;
    static constexpr int height = 864;
    static constexpr int bottomHeight = 116;

    // The big-knob group: every layer around the big knob is centred here.
    static inline const juce::Point<float> groupCentre { 300.0f, 340.0f };

    // Top-left corners of the layers that the editor places around it.
    static inline const juce::Point<float> bigKnobOrigin { 125.0f, 165.0f };
    static inline const juce::Point<float> ringOrigin { 50.0f, 89.0f };
    static inline const juce::Point<float> haloOrigin { 80.0f, 121.0f };
    static inline const juce::Point<float> animationOrigin { 55.0f, 94.0f };

    /** The group centre inside a layer placed at origin. */
    static juce::Point<float> centreIn (juce::Point<float> origin) noexcept { return groupCentre - origin; }

    // Radii of the big-knob group, around groupCentre.
    static constexpr float bigKnobDisc = 121.0f;
    static constexpr float bigKnobTrack = 147.0f;
    static constexpr float bigKnobGroove = 7.0f;
    static constexpr float ringInner = 175.0f;
    static constexpr float ringOuter = 189.0f;
    static constexpr int ringDashes = 50;
    static constexpr float haloOuter = 216.0f;
    static constexpr float orbitInner = 212.0f;
    static constexpr float orbitOuter = 225.0f;

    // Meters: one strip for both; the editor places it at x -42 and 442, so a
    // bar centred at 99.5 in the frame lands over the Input and Output knobs.
    static constexpr float meterBarCentre = 99.5f;
    static constexpr float meterBarWidth = 9.0f;
    static constexpr float meterTop = 32.0f;
    static constexpr float meterBottom = 344.0f;
    static constexpr int meterSegments = 24;
    static inline const juce::Point<float> inputMeterOrigin { -42.0f, 128.0f };
    static inline const juce::Point<float> outputMeterOrigin { 442.0f, 128.0f };

    /** Segment i (0 at the bottom) of a meter bar, in frame pixels. */
    static juce::Rectangle<float> meterSegment (int i) noexcept
    {
        const float pitch = (meterBottom - meterTop) / (float) meterSegments;
        const float bottom = meterBottom - (float) i * pitch;
        return { meterBarCentre - meterBarWidth * 0.5f, bottom - pitch + 2.0f, meterBarWidth, pitch - 3.0f };
    }

    // Controls whose places the panels are drawn around.
    static inline const juce::Rectangle<float> inputKnob { 40.0f, 491.0f, 35.0f, 35.0f };
    static inline const juce::Rectangle<float> outputKnob { 524.0f, 491.0f, 35.0f, 35.0f };
    static constexpr float deckTop = 534.0f; // the band of mode lamps and tabs starts here
    static constexpr float modeButtonY = 540.0f;
    static constexpr float tabY = 581.0f;
    static constexpr float tabSize = 78.0f;
    static constexpr float sectionKnobY = 710.0f;
    static constexpr float sectionKnobSize = 75.0f;
    static constexpr float captionY = 786.0f;
    static constexpr float hintY = 832.0f;

    /** Centre x of column 0..3 (tabs, mode buttons and section knobs share it). */
    static constexpr float columnCentre (int column) noexcept { return 120.0f + 120.0f * (float) column; }

    /** Left edge of the section knob of a column. */
    static constexpr float sectionKnobX (int column) noexcept
    {
        return column == 0 ? 83.0f : column == 1 ? 202.0f : column == 2 ? 323.0f : 443.0f;
    }

    // The preset bar's own layout (load, save, name, previous/next) at (384, 6).
    static inline const juce::Point<float> presetBarOrigin { 384.0f, 6.0f };

    // The bottom strip's knobs, in strip coordinates (y 0 = design y 864).
    static constexpr float stripKnobY = 40.0f;
    static constexpr float stripKnobSize = 35.0f;

    // The small lamp switch (28 x 29 picture): the lamp sits high and small, so
    // that the caption text level with the lower half of the picture, which the
    // strip's title and the Sync caption are, stays clear of it. All its light
    // stays inside its bezel.
    static inline const juce::Point<float> smallLampCentre { 14.0f, 5.6f };
    static constexpr float smallLampBezel = 4.6f;
    static constexpr float smallLampLens = 3.2f;

    // The Pre and Post lamps' pictures in the bottom strip (strip coordinates),
    // and the marks that name them, PRE left of the Pre lamp and POST right of
    // the Post lamp, level with the lamps.
    static inline const juce::Point<float> preLampOrigin { 100.0f, 17.0f };
    static inline const juce::Point<float> postLampOrigin { 150.0f, 17.0f };
    static constexpr float stripMarkHeight = 15.0f;   // font height: caps of 9 pixels, 6.3 at 0.7
    static constexpr float stripMarkGap = 3.0f;       // from a lamp's bezel to its mark

    /** The area the PRE mark is drawn in, flush right (strip coordinates). */
    static juce::Rectangle<float> preMarkArea() noexcept
    {
        const auto lamp = preLampOrigin + smallLampCentre;
        const float right = lamp.x - smallLampBezel - stripMarkGap;
        return { right - 32.0f, lamp.y - 10.0f, 32.0f, 20.0f };
    }

    /** The area the POST mark is drawn in, flush left (strip coordinates). */
    static juce::Rectangle<float> postMarkArea() noexcept
    {
        const auto lamp = postLampOrigin + smallLampCentre;
        return { lamp.x + smallLampBezel + stripMarkGap, lamp.y - 10.0f, 36.0f, 20.0f };
    }
};
