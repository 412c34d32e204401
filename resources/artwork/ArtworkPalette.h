// The colours of the product's artwork.
#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Every colour the artwork uses. The ground is the looks' near-black charcoal;
    one accent per effect family marks its tab and its column; the shared parts
    around the big knob (arc, glow, ring, halo, animation) use a pale, cool
    neutral ("moonlight") so that they sit with all four families.
*/
struct ArtworkPalette
{
    // Ground and panels, from the darkest recess to the lightest edge.
    static inline const juce::Colour recess { 0xff0d0f10 };
    static inline const juce::Colour well { 0xff111314 };
    static inline const juce::Colour groundDark { 0xff141617 };
    static inline const juce::Colour ground { 0xff17191a };
    static inline const juce::Colour panel { 0xff1b1e20 };
    static inline const juce::Colour panelLight { 0xff202326 };
    static inline const juce::Colour edge { 0xff2a2e31 };
    static inline const juce::Colour edgeLight { 0xff343a3d };

    // Text and icons.
    static inline const juce::Colour text { 0xffaaaaaa };
    static inline const juce::Colour textDim { 0xff6a7174 };
    static inline const juce::Colour iconNormal { 0xff7b8286 };
    static inline const juce::Colour iconOver { 0xffb3babe };
    static inline const juce::Colour iconDown { 0xffe3e9ec };

    // Knob bodies and the position line.
    static inline const juce::Colour knobTop { 0xff2f3437 };
    static inline const juce::Colour knobBottom { 0xff1a1d1f };
    static inline const juce::Colour knobEdge { 0xff0a0b0c };
    static inline const juce::Colour pointer { 0xfff0f3f5 };

    // The shared neutral accent and its light.
    static inline const juce::Colour moonlight { 0xffc8dbe5 };
    static inline const juce::Colour moonlightBright { 0xffeef6fa };
    static inline const juce::Colour moonlightGlow { 0xff8fb8cf };
    static inline const juce::Colour glowTint { 0xffd4e7f1 };
    static inline const juce::Colour track { 0xff0c0e0f };
    static inline const juce::Colour dash { 0xff25292c };

    // Effect families: wow/flutter, modulation, delay, reverb.
    static inline const juce::Colour amber { 0xffeaa646 };
    static inline const juce::Colour teal { 0xff3ecbb2 };
    static inline const juce::Colour violet { 0xffa78bf2 };
    static inline const juce::Colour coldBlue { 0xff62a8f4 };

    // Meter segments, lit.
    static inline const juce::Colour meterGreen { 0xff5fc872 };
    static inline const juce::Colour meterAmber { 0xffeab34a };
    static inline const juce::Colour meterRed { 0xffeb5a4f };

    /** The family colour of a page: 0 wow/flutter, 1 modulation, 2 delay, 3 reverb. */
    static juce::Colour family (int index)
    {
        switch (index)
        {
            case 0:  return amber;
            case 1:  return teal;
            case 2:  return violet;
            default: return coldBlue;
        }
    }
};
