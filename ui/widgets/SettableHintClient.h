// A widget that carries a one-sentence hint for the editor's hint line.
#pragma once

#include <juce_core/juce_core.h>

namespace ZEK
{
/** Holds a hint text; widgets derive from it and may react to a new hint. */
class SettableHintClient
{
public:
    virtual ~SettableHintClient() = default;

    /** The stored hint. */
    virtual juce::String getHintText() const { return hintText; }
    /** Stores a new hint. */
    virtual void setHintText (const juce::String& newHint) { hintText = newHint; }

protected:
    juce::String hintText;
};
} // namespace ZEK
