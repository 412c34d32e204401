// The dialog layer's own file chooser window, off the screen: what Return in its
// name box, its buttons and a double-click answer, the question before saving
// over a file, the new folder, and its questions going with it. Its questions
// are answered by a scripted responder.
#include <gtest/gtest.h>

#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"
#include "ui/dialogs/FileChooserWindow.h"

#include <memory>
#include <optional>

using ZEK::DialogAnswer;
using ZEK::FileChooserWindow;
using Browser = juce::FileBrowserComponent;

namespace
{
struct FileChooserWindowFixture : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (folder.getChildFile ("Bank").createDirectory());
        ASSERT_TRUE (lead.replaceWithText ("<preset/>"));
    }

    void TearDown() override
    {
        chooser.reset();
        runPostedMessages();
        EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
        folder.deleteRecursively();
    }

    /** A chooser on the test folder showing "*.vantrel"; its answers go to answers. */
    FileChooserWindow& open (int flags)
    {
        ZEK::FileChooserRequest request;
        request.title = "Load preset";
        request.startFolder = folder;
        request.patterns = "*.vantrel";
        request.flags = flags;
        chooser = std::make_unique<FileChooserWindow> (request, [this] (const juce::Array<juce::File>& files)
        {
            answers.push_back (files);
        });
        return *chooser;
    }

    /** Types text into the name box and presses Return there; runs what that posted. */
    void typeName (const juce::String& text)
    {
        auto* box = UiTest::findChild<juce::TextEditor> (chooser->getBrowser());
        ASSERT_NE (box, nullptr);
        box->setText (text);
        box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        runPostedMessages();
    }

    /** The chooser's button with this text (they lie beside the browser). */
    juce::TextButton* button (const juce::String& text) const
    {
        for (auto* child : chooser->getContentComponent()->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return b;

        return nullptr;
    }

    void click (const juce::String& text)
    {
        auto* b = button (text);
        ASSERT_NE (b, nullptr) << text;
        b->triggerClick();
        runPostedMessages();
    }

    static constexpr int openFile = Browser::openMode | Browser::canSelectFiles;
    static constexpr int saveFile = Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting;

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("file-chooser-window", {}, false);
    const juce::File lead = folder.getChildFile ("Lead.vantrel");
    ScriptedDialogs dialogs;
    std::unique_ptr<FileChooserWindow> chooser;
    std::vector<juce::Array<juce::File>> answers;
};
} // namespace

// Return in the name box: a file that is not there is not chosen (opening), an
// existing one is; a folder is opened instead. Cancel answers no file. Each
// chooser answers once.
TEST_F (FileChooserWindowFixture, ReturnChoosesAnExistingFileAndCancelChoosesNone)
{
    auto& window = open (openFile);
    EXPECT_EQ (window.getName(), "Load preset");
    ASSERT_NE (button ("Open"), nullptr);
    EXPECT_FALSE (button ("New Folder")->isVisible());

    typeName ("Missing.vantrel");
    EXPECT_TRUE (answers.empty());
    typeName ("Lead.vantrel");
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0], juce::Array<juce::File> { lead });

    click ("Cancel");
    EXPECT_EQ (answers.size(), 1u) << "a second answer";

    auto& again = open (openFile);
    typeName ("Bank");
    EXPECT_EQ (again.getBrowser().getRoot(), folder.getChildFile ("Bank"));
    EXPECT_EQ (answers.size(), 1u);
    click ("Cancel");
    ASSERT_EQ (answers.size(), 2u);
    EXPECT_TRUE (answers[1].isEmpty());
}

// Saving over an existing file asks first, as JUCE's chooser does; "Cancel" keeps
// the chooser open, "Overwrite" chooses the file. A new file, or a request
// without the warning, asks nothing.
TEST_F (FileChooserWindowFixture, SavingOverAFileAsksFirst)
{
    open (saveFile);
    ASSERT_NE (button ("Save"), nullptr);
    dialogs.then (DialogAnswer::button (0)).then (DialogAnswer::button (1));

    typeName ("Lead.vantrel");
    ASSERT_EQ (dialogs.requests.size(), 1u);
    const auto& question = dialogs.last().alert;
    EXPECT_EQ (question.title, "File already exists");
    EXPECT_EQ (question.message, "There's already a file called: " + lead.getFullPathName()
                                     + "\n\nAre you sure you want to overwrite it?");
    ASSERT_EQ (question.buttons.size(), 2u);
    EXPECT_EQ (question.buttons[0].text, "Overwrite");
    EXPECT_EQ (question.buttons[1].text, "Cancel");
    EXPECT_TRUE (answers.empty());

    typeName ("Lead.vantrel");
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0], juce::Array<juce::File> { lead });

    for (const auto& [flags, name] : { std::pair { saveFile, "New.vantrel" },
                                       { Browser::saveMode | Browser::canSelectFiles, "Lead.vantrel" } })
    {
        SCOPED_TRACE (name);
        answers.clear();
        open (flags);
        typeName (name);
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_EQ (answers[0], juce::Array<juce::File> { folder.getChildFile (name) });
    }

    EXPECT_EQ (dialogs.requests.size(), 2u);
}

// "New Folder" (saving only) asks for a name and makes that folder where the
// browser is; a folder that cannot be made is reported.
TEST_F (FileChooserWindowFixture, NewFolderIsMadeWhereTheBrowserIs)
{
    open (saveFile);
    ASSERT_TRUE (button ("New Folder")->isVisible());
    dialogs.then (DialogAnswer::button (1, { { "Folder Name", "Pads" } }));
    click ("New Folder");
    runPostedMessages();

    ASSERT_EQ (dialogs.requests.size(), 1u);
    EXPECT_EQ (dialogs.last().alert.title, "New Folder");
    EXPECT_EQ (dialogs.last().alert.buttons[0].text, "Create Folder");
    EXPECT_TRUE (folder.getChildFile ("Pads").isDirectory());

    // "Lead.vantrel" is a file: no folder of that name can be made.
    dialogs.then (DialogAnswer::button (1, { { "Folder Name", "Lead.vantrel" } })).then (DialogAnswer::cancel());
    click ("New Folder");
    runPostedMessages();
    ASSERT_EQ (dialogs.requests.size(), 3u);
    EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::messageBox);
    EXPECT_EQ (dialogs.last().alert.message, "Couldn't create the folder!");
    EXPECT_TRUE (answers.empty());
}

// A chooser that goes (its editor closed) with its question open takes the
// question along, and neither answers.
TEST_F (FileChooserWindowFixture, ItsQuestionGoesWithIt)
{
    open (saveFile);
    dialogs.then (DialogAnswer::leaveOpen());
    typeName ("Lead.vantrel");
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 1);

    chooser.reset();
    runPostedMessages();
    EXPECT_EQ (ZEK::DialogLayer::getNumOpenDialogs(), 0);
    EXPECT_TRUE (answers.empty());
}
