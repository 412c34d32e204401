// The one way the editor asks the user something: popup menus, question and
// input dialogs (alert windows), message boxes and file choosers.
//
// A plug-in may not run modal loops, and the host may close the editor while a
// menu or dialog is open. Every request here therefore returns at once and its
// answer arrives later, on the message thread, through the callback given with
// it. Each request has an owner component: the answer reaches the callback only
// while the owner exists, and destroying the owner closes its open dialogs
// without an answer. What the caller asks for (titles, texts, buttons with their
// result codes and shortcut keys, icons, combo boxes, text editors, menu items
// with their IDs, ticks and actions, file-chooser settings) is shown unchanged.
//
// A question with two buttons:
//
//     ZEK::AlertRequest question;
//     question.title = "OVERWRITE PRESET";
//     question.message = "Are you sure you want to overwrite current preset?";
//     question.buttons = { { "NO", 0 }, { "YES", 1 } };
//
//     ZEK::DialogLayer::showAlert (*this, question, [this] (const ZEK::AlertResult& r)
//     {
//         if (r.button == 1)
//             model.overwriteCurrentPreset();
//     });
//
// An input dialog with an editable combo box and a text editor; Return presses "Save":
//
//     ZEK::AlertRequest dialog;
//     dialog.title = "NEW PRESET";
//     dialog.fields = { ZEK::DialogField::comboBox ("bank_name", "bank", banks, true,
//                                                   banks.isEmpty() ? "Bank 1" : ""),
//                       ZEK::DialogField::textEditor ("preset_name", "preset", "New Preset") };
//     dialog.buttons = { { "CANCEL", 0 }, { "SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey) } };
//
//     ZEK::DialogLayer::showAlert (*this, dialog, [this] (const ZEK::AlertResult& r)
//     {
//         if (r.button == 1)
//             saveNewPreset (r.text ("bank_name"), r.text ("preset_name"));
//     });
//
// A menu with item IDs and items that carry actions. The callback captures the
// list the IDs index as it was when the menu was shown:
//
//     juce::PopupMenu menu;
//     menu.addItem ("Save as new preset...", [this] { showNewPresetDialog(); });
//     menu.addItem (1, "Default", true, isCurrent);
//
//     ZEK::DialogLayer::showMenu (*this, menu,
//                                 juce::PopupMenu::Options().withTargetComponent (&nameLabel)
//                                                           .withMinimumWidth (175),
//                                 [this, shown = items] (int id)
//                                 {
//                                     if (id >= 1 && id <= (int) shown.size())
//                                         model.loadPreset (shown[(size_t) id - 1].presetFile, true);
//                                 });
//
// A message box that needs no answer:
//
//     ZEK::DialogLayer::showMessageBox (*this, juce::MessageBoxIconType::WarningIcon,
//                                       "Warning", "Help file does not exist!");
//
// A file chooser (no files in the answer when it was cancelled):
//
//     ZEK::FileChooserRequest chooser;
//     chooser.title = "Load preset";
//     chooser.startFolder = model.getPresetsFolder();
//     chooser.patterns = "*." + model.presetExtension;
//
//     ZEK::DialogLayer::chooseFiles (*this, chooser, [this] (const juce::Array<juce::File>& files)
//     {
//         model.loadPreset (files.isEmpty() ? juce::File() : files.getFirst(), false);
//     });
//
// Where things are shown: an alert or message box whose owner lies inside a
// plug-in editor is drawn inside that editor, over a dimmed cover of the whole
// editor, centred on it and sized to fit it; the cover goes with the last of
// the editor's alerts, or with the editor. An alert blocks only its own editor:
// the cover takes that editor's clicks and the editor's keyboard focus stays on
// its newest alert, while other editors of the process (each may show alerts of
// its own) and the host go on working; no alert enters JUCE's modal state, which
// would block every window of the process. Return presses the alert's default
// button (the one given Return, else the last one whose result is not 0), also
// in a combo box (which then opens no list), and Escape answers 0; a key presses
// its button when it is typed, never on its release. The keyboard goes where the
// user's last press in the alert put it (a press on the title or text leaves it
// where it was) and comes back there when the editor hands it to a part of its
// own. Until the first press the first text
// editor (its text selected), or else the default button, has the keyboard
// focus from the moment the alert opens. Without an editor around its owner an
// alert is a window of its own, centred on the owner. An alert is drawn in the
// request's look, or in its owner's when the request names none; a menu in its
// own look (JUCE's default when it has none). Menus and file choosers are
// windows of their own. Where the desktop offers no native file chooser, the
// layer's own chooser window (FileChooserWindow, in JUCE's default look) opens
// over the editor and, as an alert does, holds up only that editor: its cover
// takes the editor's clicks and brings the chooser back to the front. No file
// chooser enters JUCE's modal state either.
//
// Tests install a DialogLayer::Responder (tests/ui/dialogs/ScriptedDialogs.h is a ready
// one) that sees every request and answers it; then no window opens at all,
// unless the responder answers a request with DialogAnswer::showWindow().
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ZEK
{
/** One button of an alert window. */
struct DialogButton
{
    juce::String text;
    int result = 0;                      ///< what the answer carries when this button is pressed
    juce::KeyPress shortcutKey {};       ///< optional key that presses it (e.g. juce::KeyPress::returnKey)
    juce::KeyPress secondShortcutKey {}; ///< optional second key
};

/** A combo box or a text editor of an alert window. */
struct DialogField
{
    enum class Kind
    {
        comboBox,
        textEditor
    };

    Kind kind = Kind::textEditor;
    juce::String name;        ///< key of its value in the answer
    juce::String label;       ///< text shown beside it
    juce::String text;        ///< text editor: initial text; combo box: text set after the items (empty: the selected item's)
    juce::StringArray items;  ///< combo box: its items, in order
    int selectedIndex = 0;    ///< combo box: item selected at start
    bool editableText = false; ///< combo box: a text of one's own can be typed
    bool password = false;    ///< text editor: hides what is typed
    juce::LookAndFeel* lookAndFeel = nullptr; ///< combo box: a look of its own, or null

    /** A combo box with the given items, the first one selected; text, when not empty,
        replaces the selected item's text at start (e.g. a suggestion when there are no items). */
    static DialogField comboBox (const juce::String& name, const juce::String& label,
                                 const juce::StringArray& items, bool editableText,
                                 const juce::String& text = {});

    /** A text editor with its initial text. */
    static DialogField textEditor (const juce::String& name, const juce::String& label,
                                   const juce::String& initialText, bool password = false);

    /** The text the field holds when the dialog opens. */
    juce::String initialValue() const;
};

/** A question or input dialog, or a message box. */
struct AlertRequest
{
    juce::String title;
    juce::String message;
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
    std::vector<DialogButton> buttons;  ///< in the order shown
    std::vector<DialogField> fields;    ///< combo boxes and text editors, in the order shown
    juce::LookAndFeel* lookAndFeel = nullptr; ///< the window's look, or null for the default one
};

/** The answer to an alert: the pressed button's result (0 when it was closed with
    Escape) and the final text of every field, by name. */
struct AlertResult
{
    int button = 0;
    std::map<juce::String, juce::String> fields;

    /** The final text of the named field; empty when there is none. */
    juce::String text (const juce::String& fieldName) const;
};

/** What a file chooser is asked for. */
struct FileChooserRequest
{
    juce::String title;
    juce::File startFolder;  ///< the folder (or file) it opens on
    juce::String patterns;   ///< wildcards such as "*.vantrel"; empty shows every file
    int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles; ///< juce::FileBrowserComponent flags
    bool nativeDialog = true;
    bool treatFilePackagesAsDirectories = false;
};

/** One row of a menu as it was shown, with its sub-menu's rows. */
struct MenuEntry
{
    juce::String text;
    int itemId = 0;               ///< JUCE gives items added with an action the ID -1
    bool enabled = true;
    bool ticked = false;
    bool separator = false;
    bool sectionHeader = false;
    bool hasAction = false;
    bool hasSubMenu = false;
    bool hasImage = false;
    bool hasCustomComponent = false;
    juce::Colour colour;          ///< text colour; transparent black when the look decides
    std::vector<MenuEntry> subMenu;
};

/** A request as the test responder sees it. */
struct DialogRequest
{
    enum class Kind
    {
        menu,
        alert,
        messageBox,
        fileChooser
    };

    int id = 0;                       ///< for DialogLayer::answer on a request left open
    Kind kind = Kind::alert;
    juce::Component* owner = nullptr;
    AlertRequest alert;               ///< alert and message box (its one button included)
    std::vector<MenuEntry> menu;      ///< menu: the rows shown
    juce::PopupMenu::Options menuOptions; ///< menu: target, minimum width and the other options
    FileChooserRequest fileChooser;   ///< file chooser
};

/** How a test answers a request. */
struct DialogAnswer
{
    enum class Type
    {
        leaveOpen,   ///< the request stays open until answered later or its owner goes
        cancel,      ///< Escape on an alert (result 0), a dismissed menu (0), a cancelled chooser, a closed box
        button,      ///< alert: a button's result and the texts typed into its fields
        menuItem,    ///< menu: the first item in shown order with this ID
        menuPath,    ///< menu: the item reached through these texts (sub-menus, then the item)
        files,       ///< file chooser: the chosen files
        showWindow   ///< the request is shown in its real window, to be answered there
    };

    Type type = Type::cancel;
    int value = 0;
    std::map<juce::String, juce::String> fields;
    juce::StringArray path;
    juce::Array<juce::File> chosenFiles;

    static DialogAnswer leaveOpen();
    static DialogAnswer cancel();
    /** Presses the button with this result; fields not named keep their initial text. */
    static DialogAnswer button (int result, std::map<juce::String, juce::String> fieldTexts = {});
    static DialogAnswer menuItem (int itemId);
    static DialogAnswer menuPath (const juce::StringArray& texts);
    static DialogAnswer files (const juce::Array<juce::File>& chosen);
    /** Shows the request as it would be shown without a responder (only as the reply
        to respond(), not through DialogLayer::answer). */
    static DialogAnswer showWindow();
};

class DialogLayer
{
public:
    /** Shows a copy of the menu; onResult gets the chosen item's ID, or 0 when it was
        dismissed, and only an ID of an enabled item of the menu as shown. Options pass
        to JUCE unchanged (target component, minimum width, ...). An item that carries
        an action runs it after the menu has closed and after onResult, while the owner
        exists. The menu is copied when shown: rebuilding the original afterwards
        changes nothing; onResult should capture whatever list the IDs index. An empty
        menu shows nothing and answers 0. */
    static void showMenu (juce::Component& owner, const juce::PopupMenu& menu,
                          const juce::PopupMenu::Options& options,
                          std::function<void (int itemId)> onResult = {});

    /** Shows an alert with the request's title, message, icon, fields and buttons
        (inside the owner's editor when there is one); onResult gets the pressed
        button's result and the fields' texts. */
    static void showAlert (juce::Component& owner, const AlertRequest& request,
                           std::function<void (const AlertResult&)> onResult);

    /** Shows a message box that needs no answer: icon, title, message and one button
        (JUCE's default "OK" when buttonText is empty, closed by Return or Escape), in
        the owner's look. The caller goes on at once; onClosed, when given, runs once
        the box has been closed (not when it goes with its owner). */
    static void showMessageBox (juce::Component& owner, juce::MessageBoxIconType icon,
                                const juce::String& title, const juce::String& message,
                                const juce::String& buttonText = {}, std::function<void()> onClosed = {});

    /** Shows a file chooser; onResult gets the chosen files, or none when cancelled. */
    static void chooseFiles (juce::Component& owner, const FileChooserRequest& request,
                             std::function<void (const juce::Array<juce::File>&)> onResult);

    /** True while a request of this owner waits for its answer. */
    static bool hasOpenDialog (const juce::Component& owner);

    /** Closes without an answer the open dialogs of owner and of every component
        inside it (an editor closes all of its own this way). An owner that gives
        its own look-and-feels to a menu or dialog (an alert takes its owner's look
        when the request names none) calls this first in its destructor, so no
        window outlives the look it draws with. */
    static void closeDialogsOf (const juce::Component& owner);

    /** JUCE deletes a closed menu's windows a moment after it closes: windows still
        on the desktop that draw with this look are told to let go of it. An owner
        calls this for each look it gave its menus or dialogs, after closeDialogsOf
        and before the look is destroyed. */
    static void releaseLook (juce::LookAndFeel& look);

    /** Requests waiting for their answer, of all owners. */
    static int getNumOpenDialogs();

    //==========================================================================
    /** Answers requests in tests instead of the user. While one is installed no
        window opens: every request is handed to respond() as it is made, and the
        answer reaches the caller's callback from the message loop, as a user's
        answer would. */
    class Responder
    {
    public:
        virtual ~Responder() = default;

        /** Sees a request and answers it (or leaves it open). */
        virtual DialogAnswer respond (const DialogRequest& request) = 0;

        /** Told when an answer does not fit its request (another kind, a button, item
            or field the request does not have, a disabled item); the request is then
            answered with cancel, as a user could. */
        virtual void answerDoesNotFit (const DialogRequest& request, const juce::String& why);
    };

    /** Installs a responder for its own lifetime (the previous one comes back after). */
    class ScopedResponder
    {
    public:
        explicit ScopedResponder (Responder& responder);
        ~ScopedResponder();

    private:
        Responder* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedResponder)
    };

    /** Answers an open request (one a responder left open). Returns false when no
        request with this id is open. */
    static bool answer (int requestId, const DialogAnswer& answer);

private:
    struct Pending;
    struct Outcome;
    class Registry;
    class Overlay;
    class AlertKeys;

    static Pending& open (juce::Component& owner, DialogRequest::Kind kind);
    static void present (Pending& pending);
    static void showWindow (Pending& pending);
    static void showAlertWindow (Pending& pending);
    static void showChooserWindow (Pending& pending);
    static void answerFromWindow (int requestId, int result);
    static std::shared_ptr<Overlay> overlayOf (juce::Component& editor);
    static Outcome resolve (const Pending& pending, const DialogAnswer& answer, juce::String& whyNot);
    static void finishSoon (Pending& pending, Outcome outcome);
    static void finish (int requestId, Outcome outcome);
    static void close (int requestId);
};
} // namespace ZEK
