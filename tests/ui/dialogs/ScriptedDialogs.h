// Scripted answers to the editor's menus and dialogs. While a ScriptedDialogs
// exists no window opens: it records every request and answers each with the
// next queued answer, or leaves it open when none is queued.
//
//     ScriptedDialogs dialogs;
//     dialogs.then (ZEK::DialogAnswer::button (1, { { "preset_name", "Lead" } }));
//     bar.buttonClicked (&bar.saveButton);          // shows the dialog
//     runPostedMessages();                          // the answer arrives
//     EXPECT_EQ (dialogs.last().alert.title, "NEW PRESET");
//     EXPECT_EQ (menuText (dialogs.last().menu), "...");
//
// An answer that does not fit its request (a button, item or field the request
// lacks) fails the test, unless the test takes it from `misfits` itself.
#pragma once

#include "ui/dialogs/DialogLayer.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptedDialogs : public ZEK::DialogLayer::Responder
{
public:
    using Answerer = std::function<ZEK::DialogAnswer (const ZEK::DialogRequest&)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    /** Queues the answer to the next request. */
    ScriptedDialogs& then (const ZEK::DialogAnswer& answer);

    /** Queues a function that sees the next request and returns its answer. */
    ScriptedDialogs& then (Answerer answerer);

    /** The last request seen; fails the test when there was none. */
    const ZEK::DialogRequest& last() const;

    /** Every request seen, in order. */
    std::vector<ZEK::DialogRequest> requests;

    /** Why answers did not fit; the test fails at the end unless it clears them. */
    std::vector<std::string> misfits;

    ZEK::DialogAnswer respond (const ZEK::DialogRequest& request) override;
    void answerDoesNotFit (const ZEK::DialogRequest& request, const juce::String& why) override;

private:
    std::deque<Answerer> answers;
    ZEK::DialogLayer::ScopedResponder installed { *this };
};

/** A menu as text, one row a line, sub-menu rows indented by two spaces:
    "Text #id" with " ticked", " disabled", " action" as they apply; a sub-menu row
    ends in " >"; "---" is a separator and "# Text" a section header. */
std::string menuText (const std::vector<ZEK::MenuEntry>& menu);
