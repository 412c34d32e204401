// A widget bound to one host parameter.
#pragma once

namespace juce
{
class AudioProcessorParameter;

/** Interface of a widget that knows the parameter it controls. */
class ZEKParametrizable
{
public:
    virtual ~ZEKParametrizable() = default;

    /** The bound parameter (not owned); null when the widget is bound to none. */
    virtual AudioProcessorParameter* getParameter() = 0;
    /** Binds the widget to a parameter (not owned; may be null). */
    virtual void setParameter (AudioProcessorParameter* newParameter) = 0;
};
} // namespace juce
