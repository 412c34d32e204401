// The module's editor in a window of the host's own, as a Linux DAW shows it:
// the controller's view, handed the host's frame (IPlugFrame, which also offers
// the host's run loop) and attached to an X window the host made. Once attached,
// the module's message work runs through that run loop, on the thread that made
// the editor, whenever that thread pumps it. Kept apart from JUCE's headers and
// the module's: Xlib is used only inside.
#pragma once

#include "host/BareRunLoop.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <chrono>
#include <memory>
#include <string>

class BareEditor
{
public:
    /** True when an X display can be opened (DISPLAY is set and answers). */
    static bool isDisplayAvailable();

    /** Creates the controller's editor view; with `attach`, also an X window, and
        attaches the view to it with the host's frame and run loop (this needs an X
        display). error() says what failed. */
    BareEditor (Steinberg::Vst::IEditController& controller, bool attach);

    /** Detaches the view and releases it, then closes the window. */
    ~BareEditor();

    BareEditor (const BareEditor&) = delete;
    BareEditor& operator= (const BareEditor&) = delete;

    const std::string& error() const noexcept { return failure; }

    /** Serves the run loop on the calling thread for this long (the thread that made the editor). */
    void pump (std::chrono::milliseconds duration) { runLoop.pump (duration); }

    /** How many descriptors and timers the module has registered with the run loop. */
    size_t numRunLoopRegistrations() const { return runLoop.numRegistrations(); }

private:
    class Frame;

    std::string failure;
    BareRunLoop runLoop;
    std::unique_ptr<Frame> frame;
    Steinberg::IPlugView* view = nullptr;
    void* display = nullptr;
    unsigned long window = 0;
    bool attached = false;
};
