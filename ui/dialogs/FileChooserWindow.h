// A file chooser in a window of its own that holds up no other window.
//
// JUCE's own chooser box (the one juce::FileChooser shows where the desktop
// offers no native chooser) makes itself the modal component of the process
// while it is open, and then no other window of the process takes a click or a
// key: with two plug-in editors in one host, the other editor would stop
// answering. This window enters no modal state. It looks and works like JUCE's
// box: the title over JUCE's file browser, then "New Folder" (when saving),
// "Cancel" and the open or save button; Return in the name box or a
// double-click on a file chooses it, Escape cancels, and saving over an
// existing file asks first when the request says so. Its questions are drawn
// inside it by the dialog layer and hold up this window alone.
//
// The dialog layer shows it (DialogLayer::chooseFiles) and holds up the
// owner's editor meanwhile; it is not meant to be made elsewhere.
#pragma once

#include "ui/dialogs/DialogLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ZEK
{
class FileChooserWindow : public juce::ResizableWindow,
                          private juce::FileBrowserListener
{
public:
    /** A chooser for the request, not yet on the desktop (addToDesktop() puts it
        there, as a window of its own) nor visible. onFinished
        gets the chosen files (none when cancelled), at most once; the window may
        be deleted at any time, and then no answer comes. */
    FileChooserWindow (const FileChooserRequest& request,
                       std::function<void (const juce::Array<juce::File>&)> onFinished);
    ~FileChooserWindow() override;

    /** The file browser inside the window. */
    juce::FileBrowserComponent& getBrowser() noexcept { return browser; }

    /** The window's size when it opens, as JUCE's chooser box has it. */
    static constexpr int defaultWidth = 600, defaultHeight = 500;

private:
    class Content;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}

    void chooseSelection();
    void askToCreateFolder();
    void createFolder (const juce::String& typedName);
    void finish (const juce::Array<juce::File>& files);

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    Content* content = nullptr; // owned by the window
    bool warnAboutOverwriting = false;
    std::function<void (const juce::Array<juce::File>&)> onFinished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileChooserWindow)
};
} // namespace ZEK
