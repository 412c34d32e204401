// What the editor's source files share: the tick, the strips of the artwork
// catalogue and the control accessors of its tables.
#pragma once

#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"
#include "resources/ArtworkCatalogue.h"

#include <memory>

namespace VantrelZirnaEditorInternals
{
/** The period of the editor's tick and of its animated strips (ms). */
inline constexpr int tickMs = 33;

using Strip = ArtworkCatalogue::StripId;

/** The image-loader name of a strip. */
inline juce::String nameOf (Strip strip)
{
    return ArtworkCatalogue::strip (strip).registrationName;
}

/** The number of frames of a strip. */
inline int framesOf (Strip strip)
{
    return ArtworkCatalogue::strip (strip).frames;
}

inline juce::Component& asComponent (juce::Component& c) { return c; }

template <typename Owned>
juce::Component& asComponent (const std::unique_ptr<Owned>& c) { return *c; }

/** The control a member names, for a row of the layout or page table. */
template <auto member>
juce::Component& part (VantrelZirnaAudioProcessorEditor& e)
{
    return asComponent (e.*member);
}

/** The control of a row as the type its kind names. */
template <typename Control>
Control& as (juce::Component& c)
{
    auto* control = dynamic_cast<Control*> (&c);
    jassert (control != nullptr);
    return *control;
}
} // namespace VantrelZirnaEditorInternals
