/*
 * Records each dialog request in order and answers it from a first-in, first-out queue of
 * answerers that then fills; when the queue is empty the request is left open. A fixed answer is
 * wrapped as an answerer that ignores the request. The destructor turns answers left in the queue
 * and every collected misfit into test failures, so a test must use each answer it queues.
 * menuText flattens a menu tree into one indented line per row so a whole menu can be compared as
 * one string.
 */
#include "tests/ui/dialogs/ScriptedDialogs.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() = default;

ScriptedDialogs::~ScriptedDialogs()
{
    EXPECT_TRUE (answers.empty()) << answers.size() << " scripted answer(s) never used";

    for (const auto& why : misfits)
        ADD_FAILURE() << "answer does not fit: " << why;
}

ScriptedDialogs& ScriptedDialogs::then (const ZEK::DialogAnswer& answer)
{
    return then ([answer] (const ZEK::DialogRequest&) { return answer; });
}

ScriptedDialogs& ScriptedDialogs::then (Answerer answerer)
{
    answers.push_back (std::move (answerer));
    return *this;
}

const ZEK::DialogRequest& ScriptedDialogs::last() const
{
    // Returned after the failure is added, so a caller can still read fields from a request that
    // is never dangling.
    static const ZEK::DialogRequest none;

    if (requests.empty())
    {
        ADD_FAILURE() << "no menu or dialog was requested";
        return none;
    }

    return requests.back();
}

ZEK::DialogAnswer ScriptedDialogs::respond (const ZEK::DialogRequest& request)
{
    requests.push_back (request);

    if (answers.empty())
        return ZEK::DialogAnswer::leaveOpen();

    // Moved out and popped before it runs, so each answerer is used once even if it queues further
    // answers itself.
    auto answerer = std::move (answers.front());
    answers.pop_front();
    return answerer (request);
}

void ScriptedDialogs::answerDoesNotFit (const ZEK::DialogRequest&, const juce::String& why)
{
    misfits.push_back (why.toStdString());
}

namespace
{
void appendMenu (std::string& text, const std::vector<ZEK::MenuEntry>& menu, int depth)
{
    for (const auto& entry : menu)
    {
        // Two spaces for each level of nesting, written before separators and section headers too.
        text.append ((size_t) depth * 2, ' ');

        if (entry.separator)
        {
            text += "---\n";
            continue;
        }

        if (entry.sectionHeader)
        {
            text += "# " + entry.text.toStdString() + "\n";
            continue;
        }

        text += entry.text.toStdString();

        // Plain items always show their id; a sub-menu row shows it only when it is not zero, so a
        // sub-menu "Sound" with id 0 prints as "Sound >".
        if (! entry.hasSubMenu || entry.itemId != 0)
            text += " #" + std::to_string (entry.itemId);

        if (entry.ticked)
            text += " ticked";

        if (! entry.enabled)
            text += " disabled";

        if (entry.hasAction)
            text += " action";

        if (entry.hasSubMenu)
            text += " >";

        text += "\n";
        // Called for every row; an entry with no sub-menu rows adds nothing.
        appendMenu (text, entry.subMenu, depth + 1);
    }
}
} // namespace

std::string menuText (const std::vector<ZEK::MenuEntry>& menu)
{
    std::string text;
    appendMenu (text, menu, 0);
    return text;
}
