#include "ui/dialogs/DialogLayer.h"

#include "ui/dialogs/FileChooserWindow.h"
#include "ui/dialogs/KeyboardFocusGrab.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace ZEK
{
namespace
{
DialogLayer::Responder* installedResponder = nullptr;

// JUCE's own rule for a row that can be chosen.
bool canBeChosen (const juce::PopupMenu::Item& item)
{
    return item.isEnabled && item.itemID != 0 && ! item.isSectionHeader
           && (item.customComponent == nullptr || item.customComponent->isTriggeredAutomatically());
}

// JUCE's own rule for a row whose sub-menu opens.
bool opensSubMenu (const juce::PopupMenu::Item& item)
{
    return item.isEnabled && item.subMenu != nullptr && item.subMenu->getNumItems() > 0;
}

std::vector<MenuEntry> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuEntry entry;
        entry.text = item.text;
        entry.itemId = item.itemID;
        entry.enabled = item.isEnabled;
        entry.ticked = item.isTicked;
        entry.separator = item.isSeparator;
        entry.sectionHeader = item.isSectionHeader;
        entry.hasAction = item.action != nullptr;
        entry.hasSubMenu = item.subMenu != nullptr;
        entry.hasImage = item.image != nullptr;
        entry.hasCustomComponent = item.customComponent != nullptr;
        entry.colour = item.colour;

        if (item.subMenu != nullptr)
            entry.subMenu = describeMenu (*item.subMenu);

        entries.push_back (std::move (entry));
    }

    return entries;
}

// Item actions run only while the menu's owner exists.
void guardActions (juce::PopupMenu& menu, const juce::Component::SafePointer<juce::Component>& owner)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();

        if (item.action != nullptr)
            item.action = [owner, action = std::move (item.action)]
            {
                if (owner != nullptr)
                    action();
            };

        if (item.subMenu != nullptr)
            guardActions (*item.subMenu, owner);
    }
}

// The first row, in shown order, that a user could choose and that carries this ID.
const juce::PopupMenu::Item* findItemById (const juce::PopupMenu& menu, int itemId)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.itemID == itemId && canBeChosen (item))
            return &item;

        if (opensSubMenu (item))
            if (auto* found = findItemById (*item.subMenu, itemId))
                return found;
    }

    return nullptr;
}

const juce::PopupMenu::Item* findItemByPath (const juce::PopupMenu& menu, const juce::StringArray& path, int depth)
{
    if (depth >= path.size())
        return nullptr;

    const bool last = depth == path.size() - 1;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.text != path[depth] || item.isSeparator)
            continue;

        if (last && canBeChosen (item))
            return &item;

        if (! last && opensSubMenu (item))
            if (auto* found = findItemByPath (*item.subMenu, path, depth + 1))
                return found;
    }

    return nullptr;
}

// The plug-in editor an owner lies in (the owner itself when it is one), or null.
juce::Component* editorOf (juce::Component& owner)
{
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&owner))
        return editor;

    return owner.findParentComponentOfClass<juce::AudioProcessorEditor>();
}

// What an alert of owner is drawn inside: the plug-in editor or the file chooser
// window the owner lies in, or null.
juce::Component* alertHostOf (juce::Component& owner)
{
    if (auto* editor = editorOf (owner))
        return editor;

    if (auto* chooser = dynamic_cast<FileChooserWindow*> (&owner))
        return chooser;

    return owner.findParentComponentOfClass<FileChooserWindow>();
}

bool hasKey (const DialogButton& button, const juce::KeyPress& key)
{
    return button.shortcutKey == key || button.secondShortcutKey == key;
}

// Gives Return to the default button (unless a button has it already): the last one
// whose result is not 0, which is what Escape answers. An alert of one button
// presses it on Return in any case.
void giveReturnToDefaultButton (std::vector<DialogButton>& buttons)
{
    const juce::KeyPress returnKey (juce::KeyPress::returnKey);

    if (std::any_of (buttons.begin(), buttons.end(), [&] (const DialogButton& b) { return hasKey (b, returnKey); }))
        return;

    for (auto i = buttons.size(); i-- > 0;)
    {
        auto& button = buttons[i];

        if (button.result == 0)
            continue;

        if (! button.shortcutKey.isValid())
            button.shortcutKey = returnKey;
        else if (! button.secondShortcutKey.isValid())
            button.secondShortcutKey = returnKey;

        return;
    }
}

// Marks the button of an alert that Return presses.
const juce::Identifier& pressedByReturn()
{
    static const juce::Identifier name ("zirnaPressedByReturn");
    return name;
}

// The buttons of an alert, in the order shown.
juce::Array<juce::TextButton*> buttonsOf (const juce::AlertWindow& window)
{
    juce::Array<juce::TextButton*> buttons;

    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button);

    return buttons;
}

// The button that Return presses in an alert, or null.
juce::Button* returnButtonOf (const juce::AlertWindow& window)
{
    for (auto* button : buttonsOf (window))
        if (button->getProperties()[pressedByReturn()])
            return button;

    return nullptr;
}

// Where an alert takes typing: its first text editor, else the button Return
// presses (a focused button would take Return for itself), else the alert.
juce::Component& focusTargetOf (juce::AlertWindow& window)
{
    for (auto* child : window.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return *editor;

    if (auto* button = returnButtonOf (window))
        return *button;

    return window;
}

// The text of a combo box, a text being typed into it included.
juce::String textOf (const juce::ComboBox& combo)
{
    for (auto* child : combo.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText (true);

    return combo.getText();
}

// Centres a window of its own on target's place on the screen, inside that display.
void placeOverOnScreen (juce::Component& window, const juce::Component& target)
{
    if (! window.isOnDesktop() || ! target.isShowing())
        return;

    const auto centre = target.getScreenBounds().getCentre();

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (centre))
        window.setBounds (window.getBounds().withCentre (centre).constrainedWithin (display->userArea));
}

juce::String describeKind (DialogRequest::Kind kind)
{
    switch (kind)
    {
        case DialogRequest::Kind::menu:        return "menu";
        case DialogRequest::Kind::alert:       return "alert";
        case DialogRequest::Kind::messageBox:  return "message box";
        case DialogRequest::Kind::fileChooser: return "file chooser";
    }

    return {};
}
} // namespace

//==============================================================================
DialogField DialogField::comboBox (const juce::String& name, const juce::String& label,
                                   const juce::StringArray& items, bool editableText, const juce::String& text)
{
    DialogField field;
    field.kind = Kind::comboBox;
    field.name = name;
    field.label = label;
    field.items = items;
    field.editableText = editableText;
    field.text = text;
    return field;
}

DialogField DialogField::textEditor (const juce::String& name, const juce::String& label,
                                     const juce::String& initialText, bool password)
{
    DialogField field;
    field.kind = Kind::textEditor;
    field.name = name;
    field.label = label;
    field.text = initialText;
    field.password = password;
    return field;
}

juce::String DialogField::initialValue() const
{
    if (kind == Kind::textEditor || text.isNotEmpty())
        return text;

    return items[selectedIndex];
}

juce::String AlertResult::text (const juce::String& fieldName) const
{
    const auto found = fields.find (fieldName);
    return found != fields.end() ? found->second : juce::String();
}

DialogAnswer DialogAnswer::leaveOpen()
{
    DialogAnswer answer;
    answer.type = Type::leaveOpen;
    return answer;
}

DialogAnswer DialogAnswer::cancel()
{
    return {};
}

DialogAnswer DialogAnswer::button (int result, std::map<juce::String, juce::String> fieldTexts)
{
    DialogAnswer answer;
    answer.type = Type::button;
    answer.value = result;
    answer.fields = std::move (fieldTexts);
    return answer;
}

DialogAnswer DialogAnswer::menuItem (int itemId)
{
    DialogAnswer answer;
    answer.type = Type::menuItem;
    answer.value = itemId;
    return answer;
}

DialogAnswer DialogAnswer::menuPath (const juce::StringArray& texts)
{
    DialogAnswer answer;
    answer.type = Type::menuPath;
    answer.path = texts;
    return answer;
}

DialogAnswer DialogAnswer::files (const juce::Array<juce::File>& chosen)
{
    DialogAnswer answer;
    answer.type = Type::files;
    answer.chosenFiles = chosen;
    return answer;
}

DialogAnswer DialogAnswer::showWindow()
{
    DialogAnswer answer;
    answer.type = Type::showWindow;
    return answer;
}

void DialogLayer::Responder::answerDoesNotFit (const DialogRequest&, const juce::String&)
{
}

DialogLayer::ScopedResponder::ScopedResponder (Responder& responder) : previous (installedResponder)
{
    JUCE_ASSERT_MESSAGE_THREAD
    installedResponder = &responder;
}

DialogLayer::ScopedResponder::~ScopedResponder()
{
    installedResponder = previous;
}

//==============================================================================
// What a request was answered with, ready for its callback.
struct DialogLayer::Outcome
{
    int result = 0;
    std::map<juce::String, juce::String> fields;
    juce::Array<juce::File> files;
    std::function<void()> action; // a chosen menu item's action, when the layer runs it
};

// The dimmed cover of an editor that its alerts are drawn on: one per editor,
// shared by the editor's open alerts and file choosers and deleted with the last
// of them. It covers the whole editor, above every other child, and follows its
// size. It takes the clicks meant for that editor and gives the keyboard to the
// newest alert, which alone takes input, or brings the editor's file chooser
// back to the front; other editors of the process and the host go on working.
// A file chooser window's questions are drawn on a cover of that window. The
// keyboard stays in the newest alert: when it goes to another part of the editor
// (a press in a window that had lost the keyboard hands it to the editor's first
// control unless the press gives it to a control itself), it comes back to where
// it last was in the alert.
class DialogLayer::Overlay : public juce::Component,
                             private juce::ComponentListener,
                             private juce::FocusChangeListener
{
public:
    explicit Overlay (juce::Component& editorToCover) : editor (&editorToCover)
    {
        juce::Desktop::getInstance().addFocusChangeListener (this);
        setAlwaysOnTop (true);
        setWantsKeyboardFocus (false);
        setMouseClickGrabsKeyboardFocus (false);
        setFocusContainerType (FocusContainerType::keyboardFocusContainer); // Tab stays among the alerts
        editorToCover.addAndMakeVisible (*this);
        setBounds (editorToCover.getLocalBounds());
        editorToCover.addComponentListener (this);
    }

    ~Overlay() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);

        // Leaving the editor repaints what this covered.
        if (auto* e = editor.getComponent())
            e->removeComponentListener (this);
    }

    juce::Component* getEditor() const noexcept { return editor.getComponent(); }

    /** Centres an alert on the editor, inside its edges. */
    void place (juce::Component& alert) const
    {
        const auto area = getLocalBounds();
        alert.setBounds (alert.getBounds().withCentre (area.getCentre()).constrainedWithin (area.reduced (edgeMargin)));
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black.withAlpha (dimming));
    }

    void resized() override
    {
        for (auto* alert : getChildren())
        {
            alert->sendLookAndFeelChange(); // an alert window lays itself out again for the new size
            place (*alert);
        }
    }

    /** Keeps a file chooser window of the editor, to bring it to the front on a click. */
    void addWindow (juce::Component& window)
    {
        windows.add (&window);
    }

    /** A click on the cover, or on an alert below the newest one. */
    void mouseDown (const juce::MouseEvent&) override
    {
        focusNewestAlert();

        for (auto& window : windows)
            if (window != nullptr && window->isVisible())
                window->toFront (true);
    }

    void childrenChanged() override
    {
        // Only the newest alert takes clicks; those below pass them to the cover.
        auto* newest = getNewestAlert();

        for (auto* child : getChildren())
            child->setInterceptsMouseClicks (child == newest, child == newest);

        focusNewestAlert();
    }

private:
    juce::AlertWindow* getNewestAlert() const
    {
        for (int i = getNumChildComponents(); --i >= 0;)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (getChildComponent (i)))
                return alert;

        return nullptr;
    }

    void focusNewestAlert()
    {
        auto* alert = getNewestAlert();

        if (alert == nullptr || ! alert->isShowing() || alert->hasKeyboardFocus (true))
            return;

        if (auto* last = lastFocusedInAlert.getComponent();
            last != nullptr && alert->isParentOf (last) && last->isShowing() && last->getWantsKeyboardFocus())
            KeyboardFocusGrab::takeAndKeep (*last);
        else
            KeyboardFocusGrab::takeAndKeep (focusTargetOf (*alert));
    }

    void globalFocusChanged (juce::Component* focused) override
    {
        auto* alert = getNewestAlert();
        auto* coveredEditor = editor.getComponent();

        if (focused == nullptr || alert == nullptr || coveredEditor == nullptr)
            return;

        if (alert->isParentOf (focused))
            lastFocusedInAlert = focused;
        else if (coveredEditor->isParentOf (focused) || coveredEditor == focused)
            focusNewestAlert();
    }

    void componentMovedOrResized (juce::Component& component, bool, bool wasResized) override
    {
        if (wasResized)
            setBounds (component.getLocalBounds());
    }

    static constexpr float dimming = 0.6f;
    static constexpr int edgeMargin = 12;

    juce::Component::SafePointer<juce::Component> editor;
    juce::Array<juce::Component::SafePointer<juce::Component>> windows;
    juce::Component::SafePointer<juce::Component> lastFocusedInAlert;
};

// The keys of an alert window, which answer it without JUCE's modal state: a
// button's shortcut key presses it, Escape answers 0 (as JUCE's alert does)
// unless a button has it. A key presses a button when it is typed. JUCE's own
// button shortcuts are not used: they draw the button held from the key's press
// and press it on the key's release, so a release that went elsewhere (to a list
// that the press opened) left the button held, and the next key of any kind,
// typed into a field, pressed it.
//
// The keys are taken from the whole alert, before its combo boxes and the text
// typed into them act on them: Return in a combo box presses the button Return
// presses elsewhere in the alert (the box would open its list, its text would
// keep Return for itself), while the arrow keys still step through its items.
// The text of a combo box being typed stays out of JUCE's modal state, which
// would block every editor of the process and swallow the next click elsewhere
// in the alert. Follows the combo boxes' texts as they come and go. A text
// field that has lost the keyboard shows no selection (JUCE draws it paler), so
// that only the part of the alert that takes the keys looks active.
class DialogLayer::AlertKeys : private juce::KeyListener,
                               private juce::ComponentListener,
                               private juce::Label::Listener,
                               private juce::TextEditor::Listener
{
public:
    AlertKeys (int requestId, juce::AlertWindow& window, const std::vector<DialogButton>& buttons) : id (requestId)
    {
        const auto shown = buttonsOf (window);

        for (int i = 0; i < shown.size() && i < (int) buttons.size(); ++i)
        {
            const auto& button = buttons[(size_t) i];
            shown[i]->clearShortcuts();
            shown[i]->getProperties().set (pressedByReturn(), hasKey (button, juce::KeyPress (juce::KeyPress::returnKey)));

            for (const auto& key : { button.shortcutKey, button.secondShortcutKey })
                if (key.isValid())
                    shortcuts.push_back ({ key, button.result });
        }

        window.addKeyListener (this);

        for (auto* child : window.getChildren())
        {
            if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
                follow (*combo);
            else if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                field->addListener (this);
        }
    }

private:
    void follow (juce::Component& component)
    {
        component.addKeyListener (this);
        component.addComponentListener (this);
        componentChildrenChanged (component);
    }

    // A combo box's text is a label (made again when the look changes), which
    // shows a text editor while its text is typed.
    void componentChildrenChanged (juce::Component& component) override
    {
        for (auto* child : component.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && dynamic_cast<juce::ComboBox*> (&component) != nullptr)
            {
                label->addListener (this);
                follow (*label);
            }
            else if (dynamic_cast<juce::TextEditor*> (child) != nullptr && dynamic_cast<juce::Label*> (&component) != nullptr)
            {
                child->addKeyListener (this);
            }
        }
    }

    void labelTextChanged (juce::Label*) override {}

    void editorShown (juce::Label* label, juce::TextEditor&) override
    {
        // The label enters the modal state right after telling this.
        juce::MessageManager::callAsync ([safeLabel = juce::Component::SafePointer<juce::Label> (label)]
        {
            if (safeLabel != nullptr && safeLabel->isCurrentlyModal (false))
                safeLabel->exitModalState (0);
        });
    }

    void textEditorFocusLost (juce::TextEditor& field) override
    {
        // Told a moment after the loss: the field may have the keyboard back by now.
        if (! field.hasKeyboardFocus (false))
            field.setCaretPosition (field.getCaretPosition());
    }

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        for (const auto& shortcut : shortcuts)
        {
            if (shortcut.first == key)
            {
                DialogLayer::answerFromWindow (id, shortcut.second);
                return true;
            }
        }

        if (key.isKeyCode (juce::KeyPress::escapeKey))
        {
            DialogLayer::answerFromWindow (id, 0);
            return true;
        }

        return false;
    }

    const int id;
    std::vector<std::pair<juce::KeyPress, int>> shortcuts; // key, result of the button it presses
};

// One request waiting for its answer; it follows its owner (and the editor its
// alert is drawn in) and closes when either is deleted.
struct DialogLayer::Pending : private juce::ComponentListener
{
    Pending (int id, DialogRequest::Kind kind, juce::Component& ownerToFollow) : owner (&ownerToFollow)
    {
        request.id = id;
        request.kind = kind;
        request.owner = &ownerToFollow;
        ownerToFollow.addComponentListener (this);
    }

    ~Pending() override
    {
        stopFollowingOwner();

        if (auto* w = menuWindow.getComponent())
        {
            w->exitModalState (0);
            w->setVisible (false);
        }
    }

    void followEditor (juce::Component& editorToFollow)
    {
        editor = &editorToFollow;

        if (editor != owner)
            editorToFollow.addComponentListener (this);
    }

    void stopFollowingOwner()
    {
        if (auto* o = owner.getComponent())
            o->removeComponentListener (this);

        if (auto* e = editor.getComponent())
            e->removeComponentListener (this);
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        component.removeComponentListener (this);
        DialogLayer::close (request.id); // deletes this
    }

    DialogRequest request;
    juce::Component::SafePointer<juce::Component> owner;
    juce::Component::SafePointer<juce::Component> editor; // the editor (or chooser window) it covers, if any
    bool scripted = false;  // shown to a responder rather than in a window
    bool answered = false;  // an answer is on its way to the callback

    juce::PopupMenu menu;   // the copy shown, its actions guarded
    std::function<void (int)> onMenu;
    std::function<void (const AlertResult&)> onAlert;
    std::function<void (const juce::Array<juce::File>&)> onFiles;
    std::function<void()> onClosed;

    std::shared_ptr<Overlay> overlay;          // before window: the window leaves it first
    std::unique_ptr<AlertKeys> keys;           // before window: it listens to the window's parts
    std::unique_ptr<juce::AlertWindow> window;
    std::unique_ptr<juce::FileChooser> chooser;          // the desktop's own chooser
    std::unique_ptr<FileChooserWindow> chooserWindow;    // or ours
    juce::Component::SafePointer<juce::Component> menuWindow;
};

// The open requests of the process; torn down with JUCE.
class DialogLayer::Registry : public juce::DeletedAtShutdown
{
public:
    ~Registry() override
    {
        // Taken out first, so a window closing now finds nothing to answer.
        auto closing = std::move (pending);
        closing.clear();
        clearSingletonInstance();
    }

    Pending* find (int id) const
    {
        for (auto& p : pending)
            if (p->request.id == id)
                return p.get();

        return nullptr;
    }

    std::unique_ptr<Pending> take (int id)
    {
        for (auto it = pending.begin(); it != pending.end(); ++it)
        {
            if ((*it)->request.id == id)
            {
                auto p = std::move (*it);
                pending.erase (it);
                return p;
            }
        }

        return nullptr;
    }

    std::vector<std::unique_ptr<Pending>> pending;
    int nextId = 1;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Registry)
};

JUCE_IMPLEMENT_SINGLETON (DialogLayer::Registry)

//==============================================================================
void DialogLayer::showMenu (juce::Component& owner, const juce::PopupMenu& menu,
                            const juce::PopupMenu::Options& options, std::function<void (int)> onResult)
{
    auto& pending = open (owner, DialogRequest::Kind::menu);
    pending.menu = menu;
    guardActions (pending.menu, pending.owner);
    pending.request.menu = describeMenu (pending.menu);
    pending.request.menuOptions = options;
    pending.onMenu = std::move (onResult);

    if (pending.menu.getNumItems() == 0)
    {
        // JUCE shows no window for an empty menu and never answers it.
        pending.answered = true;
        juce::MessageManager::callAsync ([id = pending.request.id] { finish (id, {}); });
        return;
    }

    present (pending);
}

void DialogLayer::showAlert (juce::Component& owner, const AlertRequest& request,
                             std::function<void (const AlertResult&)> onResult)
{
    auto& pending = open (owner, DialogRequest::Kind::alert);
    pending.request.alert = request;
    pending.onAlert = std::move (onResult);
    present (pending);
}

void DialogLayer::showMessageBox (juce::Component& owner, juce::MessageBoxIconType icon,
                                  const juce::String& title, const juce::String& message,
                                  const juce::String& buttonText, std::function<void()> onClosed)
{
    auto& pending = open (owner, DialogRequest::Kind::messageBox);
    pending.onClosed = std::move (onClosed);
    auto& box = pending.request.alert;
    box.icon = icon;
    box.title = title;
    box.message = message;
    // The button of JUCE's message box: result 0, pressed by Escape or Return.
    box.buttons = { { buttonText.isEmpty() ? TRANS ("OK") : buttonText, 0,
                      juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey) } };
    present (pending);
}

void DialogLayer::chooseFiles (juce::Component& owner, const FileChooserRequest& request,
                               std::function<void (const juce::Array<juce::File>&)> onResult)
{
    auto& pending = open (owner, DialogRequest::Kind::fileChooser);
    pending.request.fileChooser = request;
    pending.onFiles = std::move (onResult);
    present (pending);
}

bool DialogLayer::hasOpenDialog (const juce::Component& owner)
{
    if (auto* registry = Registry::getInstanceWithoutCreating())
        for (auto& p : registry->pending)
            if (p->owner.getComponent() == &owner)
                return true;

    return false;
}

void DialogLayer::closeDialogsOf (const juce::Component& owner)
{
    auto* registry = Registry::getInstanceWithoutCreating();

    if (registry == nullptr)
        return;

    juce::Array<int> ids;

    for (auto& p : registry->pending)
        if (auto* o = p->owner.getComponent(); o == &owner || owner.isParentOf (o))
            ids.add (p->request.id);

    for (auto id : ids)
        close (id);
}

void DialogLayer::releaseLook (juce::LookAndFeel& look)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && &window->getLookAndFeel() == &look)
            window->setLookAndFeel (nullptr);
}

int DialogLayer::getNumOpenDialogs()
{
    auto* registry = Registry::getInstanceWithoutCreating();
    return registry != nullptr ? (int) registry->pending.size() : 0;
}

bool DialogLayer::answer (int requestId, const DialogAnswer& answer)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* registry = Registry::getInstanceWithoutCreating();
    auto* pending = registry != nullptr ? registry->find (requestId) : nullptr;

    if (pending == nullptr || ! pending->scripted || pending->answered
        || answer.type == DialogAnswer::Type::leaveOpen || answer.type == DialogAnswer::Type::showWindow)
        return false;

    juce::String whyNot;
    auto outcome = resolve (*pending, answer, whyNot);

    if (whyNot.isNotEmpty() && installedResponder != nullptr)
        installedResponder->answerDoesNotFit (pending->request, whyNot);

    // The answer reaches the caller from the message loop, as a user's would.
    finishSoon (*pending, std::move (outcome));
    return true;
}

//==============================================================================
DialogLayer::Pending& DialogLayer::open (juce::Component& owner, DialogRequest::Kind kind)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto& registry = *Registry::getInstance();
    registry.pending.push_back (std::make_unique<Pending> (registry.nextId++, kind, owner));
    return *registry.pending.back();
}

void DialogLayer::present (Pending& pending)
{
    if (installedResponder == nullptr)
    {
        showWindow (pending);
        return;
    }

    pending.scripted = true;
    const auto id = pending.request.id;
    const auto reply = installedResponder->respond (pending.request);

    if (reply.type == DialogAnswer::Type::showWindow)
    {
        // Unless the responder answered it meanwhile or its owner has gone.
        auto* registry = Registry::getInstanceWithoutCreating();

        if (auto* stillOpen = registry != nullptr ? registry->find (id) : nullptr; stillOpen != nullptr && ! stillOpen->answered)
        {
            stillOpen->scripted = false;
            showWindow (*stillOpen);
        }

        return;
    }

    // The responder may have answered the request itself, or its owner may be gone.
    if (reply.type != DialogAnswer::Type::leaveOpen)
        answer (id, reply);
}

void DialogLayer::showWindow (Pending& pending)
{
    const auto id = pending.request.id;
    auto& owner = *pending.owner.getComponent();

    switch (pending.request.kind)
    {
        case DialogRequest::Kind::menu:
        {
            auto& modal = *juce::ModalComponentManager::getInstance();
            const auto modalBefore = modal.getNumModalComponents();

            // JUCE runs a chosen item's (guarded) action itself, after this callback.
            pending.menu.showMenuAsync (pending.request.menuOptions.withDeletionCheck (owner),
                                        juce::ModalCallbackFunction::create ([id] (int result)
                                        {
                                            Outcome outcome;
                                            outcome.result = result;
                                            finish (id, std::move (outcome));
                                        }));

            // The menu's window is the newest modal component; kept to close it with its owner.
            if (modal.getNumModalComponents() > modalBefore)
                pending.menuWindow = modal.getModalComponent (0);

            break;
        }

        case DialogRequest::Kind::alert:
        case DialogRequest::Kind::messageBox:
            showAlertWindow (pending);
            break;

        case DialogRequest::Kind::fileChooser:
            showChooserWindow (pending);
            break;
    }
}

void DialogLayer::showChooserWindow (Pending& pending)
{
    const auto id = pending.request.id;
    auto& owner = *pending.owner.getComponent();
    const auto& request = pending.request.fileChooser;

    // The desktop's own chooser is a program of its own, which holds up no window here.
    if (request.nativeDialog && juce::FileChooser::isPlatformDialogAvailable())
    {
        pending.chooser = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.patterns,
                                                               true, request.treatFilePackagesAsDirectories);
        pending.chooser->launchAsync (request.flags, [id] (const juce::FileChooser& chooser)
        {
            Outcome outcome;
            outcome.files = chooser.getResults();
            finish (id, std::move (outcome));
        });

        return;
    }

    // Else a window of ours rather than JUCE's chooser box, whose modal state would
    // hold up every editor of the process: only the owner's editor waits, under
    // its cover, and the chooser opens over it.
    pending.chooserWindow = std::make_unique<FileChooserWindow> (request, [id] (const juce::Array<juce::File>& files)
    {
        auto* registry = Registry::getInstanceWithoutCreating();
        auto* p = registry != nullptr ? registry->find (id) : nullptr;

        if (p == nullptr || p->answered)
            return;

        Outcome outcome;
        outcome.files = files;
        finishSoon (*p, std::move (outcome));
    });

    auto& window = *pending.chooserWindow;
    auto* editor = editorOf (owner);

    if (editor != nullptr)
    {
        pending.overlay = overlayOf (*editor);
        pending.followEditor (*editor);
        pending.overlay->addWindow (window);
    }

    window.addToDesktop();
    window.centreWithSize (window.getWidth(), window.getHeight());
    placeOverOnScreen (window, editor != nullptr ? *editor : owner);
    window.setVisible (true);
    window.toFront (true);
}

void DialogLayer::showAlertWindow (Pending& pending)
{
    const auto id = pending.request.id;
    auto& owner = *pending.owner.getComponent();
    auto request = pending.request.alert;
    auto& look = request.lookAndFeel != nullptr ? *request.lookAndFeel : owner.getLookAndFeel();
    giveReturnToDefaultButton (request.buttons);

    // Inside the owner's editor (or chooser window), over its dimmed cover.
    if (auto* editor = alertHostOf (owner))
    {
        pending.overlay = overlayOf (*editor);
        pending.followEditor (*editor);
    }

    auto* centreOn = pending.overlay != nullptr ? static_cast<juce::Component*> (pending.overlay.get()) : &owner;

    if (pending.request.kind == DialogRequest::Kind::messageBox)
    {
        // JUCE's message box, made the way its asynchronous message box makes it.
        pending.window.reset (look.createAlertWindow (request.title, request.message, request.buttons.front().text,
                                                      {}, {}, request.icon, 1, centreOn));
    }
    else
    {
        pending.window = std::make_unique<juce::AlertWindow> (request.title, request.message, request.icon, centreOn);
    }

    auto& window = *pending.window;

    // A child of the cover before anything is laid out: the window's size follows
    // its parent's. Its rounded corners show the dimmed editor.
    if (pending.overlay != nullptr)
    {
        pending.overlay->addChildComponent (window);
        window.setOpaque (false);
    }

    window.setLookAndFeel (&look); // which lays it out again, now for its parent

    // A press on the alert's title or text leaves the keyboard where it is: JUCE
    // would hand it to the alert's first button, which then took Return for itself.
    // The alert's place among the others is the cover's to decide.
    window.setMouseClickGrabsKeyboardFocus (false);
    window.setBroughtToFrontOnMouseClick (false);

    if (pending.request.kind == DialogRequest::Kind::alert)
    {
        for (const auto& field : request.fields)
        {
            if (field.kind == DialogField::Kind::comboBox)
            {
                window.addComboBox (field.name, field.items, field.label);
                auto* combo = window.getComboBoxComponent (field.name);
                combo->setEditableText (field.editableText);

                if (field.selectedIndex != 0)
                    combo->setSelectedItemIndex (field.selectedIndex, juce::dontSendNotification);

                if (field.text.isNotEmpty())
                    combo->setText (field.text, juce::dontSendNotification);

                if (field.lookAndFeel != nullptr)
                    combo->setLookAndFeel (field.lookAndFeel);
            }
            else
            {
                window.addTextEditor (field.name, field.text, field.label, field.password);
            }
        }

        // Their keys are handled by AlertKeys.
        for (const auto& button : request.buttons)
            window.addButton (button.text, button.result);
    }

    // No modal state: that would block every editor of the process. The cover
    // takes this editor's clicks; the buttons and keys answer here.
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->onClick = [id, result = button->getCommandID()] { answerFromWindow (id, result); };

    pending.keys = std::make_unique<AlertKeys> (id, window, request.buttons);

    if (pending.overlay != nullptr)
        pending.overlay->place (window);

    window.setVisible (true);

    if (window.isOnDesktop())
        window.toFront (true);

    // Typing goes to the first text editor at once, its text selected.
    KeyboardFocusGrab::takeAndKeep (focusTargetOf (window));
}

void DialogLayer::answerFromWindow (int requestId, int result)
{
    auto* registry = Registry::getInstanceWithoutCreating();
    auto* p = registry != nullptr ? registry->find (requestId) : nullptr;

    if (p == nullptr || p->window == nullptr || p->answered)
        return;

    Outcome outcome;
    outcome.result = result;

    for (const auto& field : p->request.alert.fields)
    {
        if (field.kind == DialogField::Kind::comboBox)
        {
            if (auto* combo = p->window->getComboBoxComponent (field.name))
                outcome.fields[field.name] = textOf (*combo);
        }
        else
        {
            outcome.fields[field.name] = p->window->getTextEditorContents (field.name);
        }
    }

    finishSoon (*p, std::move (outcome));
}

void DialogLayer::finishSoon (Pending& pending, Outcome outcome)
{
    // The window goes once the click or key that answered it is over.
    pending.answered = true;
    juce::MessageManager::callAsync ([id = pending.request.id, outcome = std::move (outcome)] { finish (id, outcome); });
}

std::shared_ptr<DialogLayer::Overlay> DialogLayer::overlayOf (juce::Component& editor)
{
    if (auto* registry = Registry::getInstanceWithoutCreating())
        for (auto& p : registry->pending)
            if (p->overlay != nullptr && p->overlay->getEditor() == &editor)
                return p->overlay;

    return std::make_shared<Overlay> (editor);
}

DialogLayer::Outcome DialogLayer::resolve (const Pending& pending, const DialogAnswer& answer, juce::String& whyNot)
{
    using Type = DialogAnswer::Type;
    const auto& request = pending.request;
    Outcome outcome;

    // Fields keep the text they opened with unless the answer types another.
    for (const auto& field : request.alert.fields)
        outcome.fields[field.name] = field.initialValue();

    if (answer.type == Type::cancel)
        return outcome;

    switch (request.kind)
    {
        case DialogRequest::Kind::menu:
        {
            const juce::PopupMenu::Item* item = nullptr;

            if (answer.type == Type::menuItem)
                item = findItemById (pending.menu, answer.value);
            else if (answer.type == Type::menuPath)
                item = findItemByPath (pending.menu, answer.path, 0);
            else
                break;

            if (item == nullptr)
            {
                whyNot = answer.type == Type::menuItem
                             ? "the menu has no enabled item with ID " + juce::String (answer.value)
                             : "the menu has no enabled item at " + answer.path.joinIntoString (" > ");
                return outcome;
            }

            // As JUCE does: a custom callback may refuse the item, and only a non-zero
            // result runs its action.
            if (item->customCallback != nullptr && ! item->customCallback->menuItemTriggered())
                return outcome;

            outcome.result = item->itemID;
            outcome.action = item->action;
            return outcome;
        }

        case DialogRequest::Kind::alert:
        case DialogRequest::Kind::messageBox:
        {
            if (answer.type != Type::button)
                break;

            const auto& buttons = request.alert.buttons;
            const auto hasButton = std::any_of (buttons.begin(), buttons.end(),
                                                [&] (const DialogButton& b) { return b.result == answer.value; });

            if (! hasButton)
            {
                whyNot = "the alert has no button with result " + juce::String (answer.value);
                return outcome;
            }

            const auto initialFields = outcome.fields;

            for (const auto& typed : answer.fields)
            {
                const auto& name = typed.first;
                const auto& text = typed.second;
                const auto& fields = request.alert.fields;
                const auto field = std::find_if (fields.begin(), fields.end(),
                                                 [&] (const DialogField& f) { return f.name == name; });

                if (field == fields.end())
                    whyNot = "the alert has no field named " + name;
                else if (field->kind == DialogField::Kind::comboBox && ! field->editableText && ! field->items.contains (text))
                    whyNot = "the combo box " + name + " takes no typed text";

                if (whyNot.isNotEmpty())
                {
                    outcome.fields = initialFields;
                    return outcome;
                }

                outcome.fields[name] = text;
            }

            outcome.result = answer.value;
            return outcome;
        }

        case DialogRequest::Kind::fileChooser:
        {
            if (answer.type != Type::files)
                break;

            outcome.files = answer.chosenFiles;

            if ((request.fileChooser.flags & juce::FileBrowserComponent::canSelectMultipleItems) == 0
                && outcome.files.size() > 1)
            {
                whyNot = "the file chooser takes one file";
                return {};
            }

            return outcome;
        }
    }

    whyNot = "a " + describeKind (request.kind) + " cannot take this kind of answer";
    return outcome;
}

void DialogLayer::finish (int requestId, Outcome outcome)
{
    auto* registry = Registry::getInstanceWithoutCreating();
    auto pending = registry != nullptr ? registry->take (requestId) : nullptr;

    if (pending == nullptr)
        return;

    pending->stopFollowingOwner();
    pending->menuWindow = nullptr;  // JUCE deletes a menu's window itself
    pending->window.reset();        // its fields have been read
    pending->chooserWindow.reset(); // its files have been read
    pending->overlay.reset();       // the editor shows again what it covered

    // The chooser may still be inside the call that brought this answer.
    if (pending->chooser != nullptr)
        juce::MessageManager::callAsync ([chooser = std::shared_ptr<juce::FileChooser> (std::move (pending->chooser))] {});

    if (pending->owner == nullptr)
        return;

    switch (pending->request.kind)
    {
        case DialogRequest::Kind::menu:
            if (pending->onMenu)
                pending->onMenu (outcome.result);

            if (outcome.result != 0 && outcome.action != nullptr)
                juce::MessageManager::callAsync (std::move (outcome.action));

            break;

        case DialogRequest::Kind::alert:
            if (pending->onAlert)
                pending->onAlert ({ outcome.result, std::move (outcome.fields) });

            break;

        case DialogRequest::Kind::fileChooser:
            if (pending->onFiles)
                pending->onFiles (outcome.files);

            break;

        case DialogRequest::Kind::messageBox:
            if (pending->onClosed)
                pending->onClosed();

            break;
    }
}

void DialogLayer::close (int requestId)
{
    if (auto* registry = Registry::getInstanceWithoutCreating())
        registry->take (requestId).reset();
}
} // namespace ZEK
