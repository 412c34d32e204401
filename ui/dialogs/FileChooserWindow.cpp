/*
 * A resizable window used in place of a native file chooser: it wraps a juce::FileBrowserComponent
 * with a title, a row of choose and cancel buttons, and a New Folder button that shows only in
 * save mode. As the browser's listener, the window keeps the buttons up to date when the selection
 * changes and treats a double-click as a press of the choose button. Choosing collects the
 * selected files and, when overwriting must be warned about, first asks through
 * DialogLayer::showAlert. The alert is owned by the content, so it is drawn inside the window. The
 * callback gets its answer at most once, through finish.
 */
#include "ui/dialogs/FileChooserWindow.h"

namespace ZEK
{
namespace
{
bool isSet (int flags, int flag)
{
    return (flags & flag) != 0;
}

// Whether a window of the process stays above the others: then the chooser does too.
bool anyWindowAlwaysOnTop()
{
    auto& desktop = juce::Desktop::getInstance();

    // Stops at the first window found that is both always on top and showing; the order of the
    // search does not change the result.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isAlwaysOnTop() && c->isShowing())
            return true;

    return false;
}
} // namespace

// The title, the browser and the row of buttons, laid out as in JUCE's chooser box.
class FileChooserWindow::Content : public juce::Component
{
public:
    Content (const juce::String& title, juce::FileBrowserComponent& browserToShow)
        : juce::Component (title),
          browser (browserToShow),
          chooseButton (browserToShow.getActionVerb()),
          cancelButton (TRANS ("Cancel")),
          newFolderButton (TRANS ("New Folder"))
    {
        addAndMakeVisible (browser);

        addAndMakeVisible (chooseButton);
        chooseButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));

        addAndMakeVisible (cancelButton);
        cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

        addChildComponent (newFolderButton);
    }

    void paint (juce::Graphics& g) override
    {
        // Draws the header with the layout built in resized(), inset by 6 pixels to match the
        // width given to that layout.
        header.draw (g, getLocalBounds().reduced (6).removeFromTop ((int) header.getHeight()).toFloat());
    }

    void resized() override
    {
        constexpr int buttonHeight = 26;
        auto area = getLocalBounds();

        // The layout width is the window width less 12, which is the 6-pixel inset on each side
        // used in paint().
        header.createLayout (getLookAndFeel().createFileChooserHeaderText (getName(), {}), (float) getWidth() - 12.0f);
        area.removeFromTop (juce::roundToInt (header.getHeight()) + 10);

        // The browser takes everything except a 46-pixel strip at the bottom: 26 for the buttons
        // plus 20 for the vertical padding of reduced (16, 10). For example, 370 pixels left below
        // the header gives the browser 324.
        browser.setBounds (area.removeFromTop (area.getHeight() - buttonHeight - 20));
        auto buttons = area.reduced (16, 10);

        chooseButton.changeWidthToFitText (buttonHeight);
        // Choose sits at the right with 16 extra pixels of width, then a 16-pixel gap, cancel to
        // its left, and New Folder at the far left.
        chooseButton.setBounds (buttons.removeFromRight (chooseButton.getWidth() + 16));
        buttons.removeFromRight (16);

        cancelButton.changeWidthToFitText (buttonHeight);
        cancelButton.setBounds (buttons.removeFromRight (cancelButton.getWidth()));

        newFolderButton.changeWidthToFitText (buttonHeight);
        newFolderButton.setBounds (buttons.removeFromLeft (newFolderButton.getWidth()));
    }

    juce::FileBrowserComponent& browser;
    juce::TextButton chooseButton, cancelButton, newFolderButton;
    juce::TextLayout header;
};

//==============================================================================
FileChooserWindow::FileChooserWindow (const FileChooserRequest& request,
                                      std::function<void (const juce::Array<juce::File>&)> onChosen)
    : juce::ResizableWindow (request.title, false),
      // The filter juce::FileChooser makes for its own box (a pattern of blanks shows every file).
      filter (isSet (request.flags, juce::FileBrowserComponent::canSelectFiles)
                  ? (request.patterns.containsNonWhitespaceChars() ? request.patterns : juce::String ("*"))
                  : juce::String(),
              isSet (request.flags, juce::FileBrowserComponent::canSelectDirectories) ? "*" : juce::String(),
              {}),
      browser (request.flags, request.startFolder, &filter, nullptr),
      warnAboutOverwriting (isSet (request.flags, juce::FileBrowserComponent::warnAboutOverwriting)),
      onFinished (std::move (onChosen))
{
    // Uses the alert background colour from the browser's look, so the window matches the alerts
    // drawn inside it.
    setBackgroundColour (browser.findColour (juce::AlertWindow::backgroundColourId));

    content = new Content (request.title, browser);
    // The window owns the content but does not resize itself to fit it; the size is set at the end
    // of the constructor.
    setContentOwned (content, false);
    setResizable (true, true);
    setResizeLimits (300, 300, 1200, 1000);
    setAlwaysOnTop (anyWindowAlwaysOnTop());

    content->chooseButton.onClick = [this] { chooseSelection(); };
    content->cancelButton.onClick = [this] { finish ({}); };
    content->newFolderButton.onClick = [this] { askToCreateFolder(); };

    browser.addListener (this);
    // Sets the starting state of both buttons, since the browser has not yet reported any change.
    selectionChanged();
    setSize (defaultWidth, defaultHeight);
}

FileChooserWindow::~FileChooserWindow()
{
    // Its questions go first: they are drawn inside it.
    DialogLayer::closeDialogsOf (*this);
    browser.removeListener (this);
    clearContentComponent(); // it shows the browser, which goes before the window's base
}

void FileChooserWindow::selectionChanged()
{
    content->chooseButton.setEnabled (browser.currentFileIsValid());
    content->newFolderButton.setVisible (browser.isSaveMode() && browser.getRoot().isDirectory());
}

void FileChooserWindow::fileDoubleClicked (const juce::File&)
{
    selectionChanged();
    // Updates the enabled state first, so the click is treated the same as a press of the choose
    // button.
    content->chooseButton.triggerClick();
}

void FileChooserWindow::chooseSelection()
{
    juce::Array<juce::File> files;

    for (int i = 0; i < browser.getNumSelectedFiles(); ++i)
        files.add (browser.getSelectedFile (i));

    // Only the first selected file is checked for an existing file.
    const auto file = files.isEmpty() ? juce::File() : files.getFirst();

    // Finishes at once unless the overwrite flag is set, the browser is in save mode and the file
    // exists.
    if (! (warnAboutOverwriting && browser.isSaveMode() && file.exists()))
    {
        finish (files);
        return;
    }

    AlertRequest question;
    question.title = TRANS ("File already exists");
    question.message = TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                       + "\n\n" + TRANS ("Are you sure you want to overwrite it?");
    question.icon = juce::MessageBoxIconType::WarningIcon;
    question.buttons = { { TRANS ("Overwrite"), 1, juce::KeyPress (juce::KeyPress::returnKey) },
                         { TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey) } };

    // Answering Cancel or Escape (result 0) leaves the chooser open so another file can be picked.
    DialogLayer::showAlert (*content, question, [this, files] (const AlertResult& answer)
    {
        if (answer.button != 0)
            finish (files);
    });
}

void FileChooserWindow::askToCreateFolder()
{
    // The root may no longer be a directory by the time the button is pressed.
    if (! browser.getRoot().isDirectory())
        return;

    AlertRequest dialog;
    dialog.title = TRANS ("New Folder");
    dialog.message = TRANS ("Please enter the name for the folder");
    dialog.fields = { DialogField::textEditor ("Folder Name", {}, {}) };
    dialog.buttons = { { TRANS ("Create Folder"), 1, juce::KeyPress (juce::KeyPress::returnKey) },
                       { TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey) } };

    DialogLayer::showAlert (*content, dialog, [this] (const AlertResult& answer)
    {
        if (answer.button != 0)
            createFolder (answer.text ("Folder Name"));
    });
}

void FileChooserWindow::createFolder (const juce::String& typedName)
{
    // Illegal characters are removed; if nothing is left, no folder is made.
    const auto name = juce::File::createLegalFileName (typedName);

    if (name.isEmpty())
        return;

    // The browser is refreshed even when creating the folder fails.
    if (! browser.getRoot().getChildFile (name).createDirectory())
        DialogLayer::showMessageBox (*content, juce::MessageBoxIconType::WarningIcon,
                                     TRANS ("New Folder"), TRANS ("Couldn't create the folder!"));

    browser.refresh();
}

void FileChooserWindow::finish (const juce::Array<juce::File>& files)
{
    // A second call does nothing, so clicks after the answer are ignored.
    if (onFinished == nullptr)
        return;

    // Gone from the screen at once; the answer may delete the window.
    setVisible (false);
    // The callback is moved out and the member cleared before it runs, because the callback may
    // delete this window.
    const auto answer = std::move (onFinished);
    onFinished = nullptr;
    answer (files);
}
} // namespace ZEK
