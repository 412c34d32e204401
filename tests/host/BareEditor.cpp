#include "host/BareEditor.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>

using namespace Steinberg;

// The interface IDs of the editor's side of VST3, which the bare host's other
// sources do not define.
namespace Steinberg
{
DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
DEF_CLASS_IID (Linux::IRunLoop)
DEF_CLASS_IID (Linux::IEventHandler)
DEF_CLASS_IID (Linux::ITimerHandler)
} // namespace Steinberg

/** The host's side of the view: resizes the window when the editor asks, and
    offers the run loop. */
class BareEditor::Frame : public IPlugFrame
{
public:
    Frame (BareRunLoop& loop, Display* display, Window window) : runLoop (loop), connection (display), parent (window) {}

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
            return kInvalidArgument;

        if (connection != nullptr)
        {
            XResizeWindow (connection, parent, (unsigned) newSize->getWidth(), (unsigned) newSize->getHeight());
            XSync (connection, False);
        }

        return view->onSize (newSize);
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            return runLoop.queryInterface (iid, object);

        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        {
            *object = this;
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    // Owned by the editor, which outlives the view's use of it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    BareRunLoop& runLoop;
    Display* connection;
    Window parent;
};

namespace
{
/** As a host's toolkit does, X errors are noted and the program goes on: a plug-in
    installs no handler of its own, and Xlib's default one ends the process. */
int noteXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

bool BareEditor::isDisplayAvailable()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;

    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        return false;

    XCloseDisplay (connection);
    return true;
}

BareEditor::BareEditor (Vst::IEditController& controller, bool attach)
{
    view = controller.createView (Vst::ViewType::kEditor);

    if (view == nullptr)
    {
        failure = "no editor view";
        return;
    }

    if (! attach)
        return;

    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        failure = "the view cannot be embedded in an X window";
        return;
    }

    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
    {
        failure = "no X display";
        return;
    }

    static const auto previousHandler = XSetErrorHandler (noteXError);
    (void) previousHandler;

    display = connection;
    ViewRect size (0, 0, 400, 300);
    view->getSize (&size);
    window = XCreateSimpleWindow (connection, DefaultRootWindow (connection), 0, 0,
                                  (unsigned) std::max (1, size.getWidth()), (unsigned) std::max (1, size.getHeight()),
                                  0, 0, 0);
    XMapWindow (connection, window);
    XSync (connection, False);

    frame = std::make_unique<Frame> (runLoop, connection, window);
    view->setFrame (frame.get());

    if (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        failure = "the view refused its window";
        return;
    }

    attached = true;
}

BareEditor::~BareEditor()
{
    if (view != nullptr)
    {
        if (attached)
            view->removed();

        view->setFrame (nullptr);
        view->release();
    }

    if (display != nullptr)
    {
        auto* connection = static_cast<Display*> (display);
        XDestroyWindow (connection, window);
        XCloseDisplay (connection);
    }
}
