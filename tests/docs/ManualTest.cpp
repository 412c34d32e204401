// The user manual as a musician gets it: the PDF that the install script puts
// where "Open manual" opens it. Its text (read back with pdftotext) must name
// every control the editor shows, on every page and in every sub-mode, with every
// menu entry and dialog button, and its parameter list must give each host
// parameter's range, unit and default as the plug-in has them. A control or
// parameter added or changed without the manual following fails here. Its
// editor figure, drawn again with pdftoppm, keeps the bottom strip's titles
// clear of the frames around them.
#include "framework/PostedMessages.h"
#include "support/UiTestSupport.h"
#include "framework/SpecialFolders.h"
#include "ui/dialogs/DesktopLauncher.h"
#include "tests/ui/editor/ProductEditorTestSupport.h"
#include "tests/ui/dialogs/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
#ifdef ZIRNA_MANUAL_PDF
const juce::File manualFile { juce::String::fromUTF8 (ZIRNA_MANUAL_PDF) };
#endif

/** The manual's text as pdftotext gives it (-layout keeps each table row on one line). */
juce::String pdfText (const juce::File& pdf, bool layout)
{
    juce::StringArray command { "pdftotext", "-enc", "UTF-8" };

    if (layout)
        command.add ("-layout");

    command.addArray ({ pdf.getFullPathName(), "-" });

    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "pdftotext cannot be started (Debian package poppler-utils, installed by scripts/deps.sh)";
        return {};
    }

    const auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    EXPECT_EQ (process.getExitCode(), 0u) << "pdftotext failed on " << pdf.getFullPathName();
    return text;
}

/** Dashes as plain hyphens and every run of white space (line ends included) as
    one space, so that a name broken across two lines still reads as one. */
juce::String normalised (const juce::String& text)
{
    auto t = text.replace (juce::String::fromUTF8 ("\xe2\x88\x92"), "-")    // minus sign
                 .replace (juce::String::fromUTF8 ("\xe2\x80\x90"), "-")    // hyphen
                 .replace (juce::String::fromUTF8 ("\xe2\x80\x91"), "-");   // non-breaking hyphen

    juce::String out;
    bool space = false;

    for (auto c : t)
    {
        if (juce::CharacterFunctions::isWhitespace (c))
        {
            space = true;
            continue;
        }

        if (space && out.isNotEmpty())
            out << ' ';

        space = false;
        out << juce::String::charToString (c);
    }

    return out;
}

/** A parameter value as the manual writes it: at most two decimals, no trailing zeros. */
juce::String numberText (float value)
{
    auto text = juce::String (value, 2);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text == "-0" ? juce::String ("0") : text;
}

bool shownWithin (const juce::Component& c, const juce::Component& top)
{
    // The editor itself is shown by its host.
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        if (p == &top)
            return true;

        if (! p->isVisible())
            return false;
    }

    return false;
}

void addMenuTexts (const std::vector<ZEK::MenuEntry>& menu, std::set<juce::String>& names)
{
    for (const auto& entry : menu)
        if (entry.enabled && ! entry.separator && entry.text.isNotEmpty())
            names.insert (entry.text);
}

void addAlertTexts (const ZEK::AlertRequest& alert, std::set<juce::String>& names)
{
    names.insert (alert.title);

    for (const auto& field : alert.fields)
        names.insert (field.label);

    for (const auto& button : alert.buttons)
        names.insert (button.text);
}
} // namespace

struct ManualTest : ProductEditorFixture
{
    void SetUp() override
    {
        ProductEditorFixture::SetUp();

#ifndef ZIRNA_MANUAL_PDF
        GTEST_SKIP() << "built without the manual (ZIRNA_BUILD_MANUAL=OFF)";
#else
        ASSERT_TRUE (manualFile.existsAsFile()) << manualFile.getFullPathName();
#endif
    }

    /** Texts of the visible captions, knob and button bubbles and value texts of the
        editor as it stands (the hint line and the preset's name are not names of
        controls). */
    void collectShown (VantrelZirnaAudioProcessorEditor& e, std::set<juce::String>& names)
    {
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            if (! shownWithin (c, e))
                return;

            if (auto* label = dynamic_cast<juce::Label*> (&c);
                label != nullptr && label != &e.hintLabel && ! e.presetBar.isParentOf (label)
                && label->getText().isNotEmpty())
                names.insert (label->getText());

            if (auto* button = dynamic_cast<juce::ZEKImageButton*> (&c))
                for (const auto& text : { button->popupOffText, button->popupOnText })
                    if (text.isNotEmpty())
                        names.insert (text);

            if (auto* knob = dynamic_cast<juce::ZEKSlider*> (&c))
            {
                for (const auto& text : { knob->specialText1, knob->specialText2 })
                    if (text.isNotEmpty())
                        names.insert (text);

                if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (knob->getParameter()))
                    for (const auto& item : choice->choices)
                        names.insert (item);
            }

            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (e);
    }
};

TEST_F (ManualTest, IsAPdfDocument)
{
#ifdef ZIRNA_MANUAL_PDF
    juce::MemoryBlock start;
    ASSERT_TRUE (manualFile.loadFileAsData (start));
    ASSERT_GT (start.getSize(), 5u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) start.getData(), 5), "%PDF-");

    const auto text = normalised (pdfText (manualFile, false));
    EXPECT_TRUE (text.contains ("Vantrel Zirna")) << text.substring (0, 200);
#endif
}

TEST_F (ManualTest, OpenManualOpensTheInstalledManual)
{
#ifdef ZIRNA_MANUAL_PDF
    // The install script's step, into this test's own data folder.
    const auto installed = ZEK::SpecialFolders::getAllUsersApplicationDataFolder()
                               .getChildFile ("Vantrel/Vantrel Zirna/Vantrel Zirna Manual.pdf");
    struct Removal
    {
        juce::File file;
        ~Removal() { file.deleteFile(); }   // other tests meet no manual
    } removal { installed };

    juce::ChildProcess install;
    ASSERT_TRUE (install.start (juce::StringArray { "bash", ZIRNA_INSTALL_MANUAL_SCRIPT, manualFile.getFullPathName() }));
    const auto output = install.readAllProcessOutput();
    install.waitForProcessToFinish (30000);
    ASSERT_EQ (install.getExitCode(), 0u) << output;
    ASSERT_TRUE (installed.existsAsFile()) << output;
    EXPECT_TRUE (ZEK::DesktopLauncher::isOpenableFile (installed)) << "a regular file nobody may execute";

    juce::StringArray started;
    ZEK::DesktopLauncher::ScopedRunner runner ([&] (const juce::StringArray& args)
                                               { started = args; return true; });
    ScriptedDialogs dialogs;
    dialogs.then (ZEK::DialogAnswer::menuPath ({ "Open manual" }));

    open().showSettingsMenuAction();
    runPostedMessages();

    EXPECT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::menu) << "a message instead: "
                                                                    << dialogs.last().alert.message;
    EXPECT_EQ (started, (juce::StringArray { "xdg-open", installed.getFullPathName() }));
#endif
}

TEST_F (ManualTest, NamesEveryControlTheEditorShows)
{
#ifdef ZIRNA_MANUAL_PDF
    using namespace paramIds;
    auto& e = open();
    e.setExpanded (true);

    std::set<juce::String> names;

    // Every page in every sub-mode, and both pairs of delay and reverb filters.
    struct View
    {
        int page;
        std::vector<std::pair<const juce::String*, float>> settings;
    };

    const View views[] = {
        { VantrelZirnaAudioProcessorEditor::wowFlutterPage, {} },
        { VantrelZirnaAudioProcessorEditor::modFxPage, { { &paramModFXMode, 0.0f } } },
        { VantrelZirnaAudioProcessorEditor::modFxPage, { { &paramModFXMode, 1.0f } } },
        { VantrelZirnaAudioProcessorEditor::modFxPage, { { &paramModFXMode, 2.0f } } },
        { VantrelZirnaAudioProcessorEditor::delayPage, { { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 0.0f } } },
        { VantrelZirnaAudioProcessorEditor::delayPage, { { &paramDelayMode, 0.0f }, { &paramTapeDelaySync, 1.0f } } },
        { VantrelZirnaAudioProcessorEditor::delayPage, { { &paramDelayMode, 1.0f } } },
        { VantrelZirnaAudioProcessorEditor::reverbPage, { { &paramReverbMode, 0.0f } } },
        { VantrelZirnaAudioProcessorEditor::reverbPage, { { &paramReverbMode, 1.0f } } },
    };

    for (auto* filterButton : { &e.delayFilterButton, &e.reverbFilterButton })
    {
        filterButton->triggerClick();
        runPostedMessages();

        for (const auto& view : views)
        {
            for (const auto& [id, value] : view.settings)
                set (*id, value);

            e.selectPage (view.page);
            runPostedMessages();
            collectShown (e, names);
        }
    }

    // The menus and the dialogs of the top bar and the preset bar.
    {
        ScriptedDialogs dialogs;

        e.showSettingsMenuAction();
        addMenuTexts (dialogs.last().menu, names);   // not the greyed format and version line

        e.toggleSizeMenuAction();
        addMenuTexts (dialogs.last().menu, names);

        auto& bar = e.presetBar;
        bar.mouseDown (UiTest::makeMouseEvent (bar.getNameLabel(), { 5.0f, 5.0f },
                                               juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1));
        runPostedMessages();
        ASSERT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::menu);
        for (const auto& entry : dialogs.last().menu)   // its sub-menus, not the presets in them
            if (entry.hasSubMenu)
                names.insert (entry.text);

        for (const auto* item : { "Save as new preset...", "Overwrite current preset" })
        {
            dialogs.then (ZEK::DialogAnswer::menuPath ({ item })).then (ZEK::DialogAnswer::cancel());
            bar.buttonClicked (&bar.getSaveButton());
            addMenuTexts (dialogs.last().menu, names);
            runPostedMessages();
            ASSERT_EQ (dialogs.last().kind, ZEK::DialogRequest::Kind::alert) << item;
            addAlertTexts (dialogs.last().alert, names);
        }
    }

    ASSERT_GT (names.size(), 60u);

    const auto text = normalised (pdfText (manualFile, false));
    ASSERT_TRUE (text.isNotEmpty());

    for (const auto& name : names)
        EXPECT_TRUE (text.contains (normalised (name))) << "the manual does not name \"" << name << "\"";
#endif
}

TEST_F (ManualTest, ListsEveryParameterWithItsRangeUnitAndDefault)
{
#ifdef ZIRNA_MANUAL_PDF
    const auto layoutText = pdfText (manualFile, true);
    const auto listStart = layoutText.lastIndexOf ("Parameter list");
    ASSERT_GE (listStart, 0) << "no parameter list";

    juce::StringArray lines;
    lines.addLines (layoutText.substring (listStart));

    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), 55);

    for (auto* p : parameters)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (parameter, nullptr);
        const auto name = parameter->getName (1024);

        // Range and default as the manual writes them: "0.05 to 5 Hz  1.5 Hz",
        // "Pre, Post  Post", "Off, On  On".
        juce::StringArray ranges;
        juce::String defaultText;

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            ranges.add (choice->choices.joinIntoString (", "));
            ranges.add (choice->choices[0] + " to " + choice->choices[choice->choices.size() - 1]);
            defaultText = choice->choices[(int) parameter->convertFrom0to1 (parameter->getDefaultValue())];
        }
        else if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        {
            ranges.add ("Off, On");
            defaultText = parameter->getDefaultValue() >= 0.5f ? "On" : "Off";
        }
        else
        {
            const auto& range = parameter->getNormalisableRange();
            // As the knobs show them: "35%", "1.5 Hz".
            const auto label = parameter->getLabel();
            const auto unit = label.isEmpty() ? juce::String() : label == "%" ? label : " " + label;
            ranges.add (numberText (range.start) + " to " + numberText (range.end) + unit);
            defaultText = numberText (parameter->convertFrom0to1 (parameter->getDefaultValue())) + unit;
        }

        juce::String row;

        for (const auto& line : lines)
            if (line.trimStart().startsWith (name + "  "))
                row = normalised (line.trimStart().substring (name.length()));

        ASSERT_TRUE (row.isNotEmpty()) << "the parameter list has no row for \"" << name << "\"";

        bool matches = false;

        for (const auto& range : ranges)
            matches = matches || (row + " ").startsWith (range + " " + defaultText + " ");

        EXPECT_TRUE (matches) << name << ": the list says \"" << row << "\", the plug-in has "
                              << ranges[0] << ", default " << defaultText;
    }
#endif
}

namespace
{
/** A word of the PDF with its box in points, as pdftotext -bbox-layout gives it. */
struct PdfWord
{
    int page = 0;   // from 1
    juce::Rectangle<float> box;
    juce::String text;
};

/** Every word of the PDF in reading order. */
std::vector<PdfWord> pdfWords (const juce::File& pdf)
{
    juce::ChildProcess process;
    std::vector<PdfWord> words;

    if (! process.start (juce::StringArray { "pdftotext", "-enc", "UTF-8", "-bbox-layout", pdf.getFullPathName(), "-" },
                         juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "pdftotext cannot be started (Debian package poppler-utils, installed by scripts/deps.sh)";
        return words;
    }

    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    int page = 0;

    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.contains ("<page "))
            ++page;

        if (! line.trimStart().startsWith ("<word "))
            continue;

        const auto number = [&] (const char* name)
        {
            return line.fromFirstOccurrenceOf (juce::String (name) + "=\"", false, false).upToFirstOccurrenceOf ("\"", false, false).getFloatValue();
        };

        const auto x = number ("xMin"), y = number ("yMin");
        words.push_back ({ page, { x, y, number ("xMax") - x, number ("yMax") - y },
                           line.fromFirstOccurrenceOf (">", false, false).upToLastOccurrenceOf ("</word>", false, false) });
    }

    return words;
}

/** One page of the PDF drawn in grey levels at pixelsPerPoint. */
juce::Image pdfPage (const juce::File& pdf, int page, int pixelsPerPoint)
{
    // pdftoppm adds ".png" to the name it is given.
    const auto prefix = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("manual-page", {}, false);
    juce::ChildProcess process;
    const auto number = juce::String (page);

    if (! process.start (juce::StringArray { "pdftoppm", "-f", number, "-l", number, "-r", juce::String (72 * pixelsPerPoint),
                                             "-gray", "-singlefile", "-png", pdf.getFullPathName(), prefix.getFullPathName() }))
    {
        ADD_FAILURE() << "pdftoppm cannot be started (Debian package poppler-utils, installed by scripts/deps.sh)";
        return {};
    }

    process.waitForProcessToFinish (30000);
    const auto png = prefix.withFileExtension ("png");
    const auto image = juce::ImageFileFormat::loadFrom (png);
    png.deleteFile();
    return image;
}
} // namespace

// The editor figure: the titles of the bottom strip's three groups ("Pre FILTER
// Post", "DELAY - REVERB", "MIX") keep clear of the dashed frames around them:
// nothing is drawn within 2.5 points to their sides or 1.5 points above and below.
TEST_F (ManualTest, TheFiguresStripTitlesKeepClearOfTheirFrames)
{
#ifdef ZIRNA_MANUAL_PDF
    const auto words = pdfWords (manualFile);
    const std::vector<std::vector<juce::String>> titles { { "Pre", "FILTER", "Post" }, { "DELAY", "-", "REVERB" }, { "MIX" } };

    // The strip's titles: the three of them on one line.
    for (size_t i = 0; i + 7 <= words.size(); ++i)
    {
        std::vector<juce::Rectangle<float>> boxes;
        size_t at = i;

        for (const auto& title : titles)
        {
            juce::Rectangle<float> box;

            for (const auto& word : title)
            {
                if (at >= words.size() || words[at].text != word || words[at].page != words[i].page
                    || std::abs (words[at].box.getY() - words[i].box.getY()) > 0.5f)
                    break;

                box = box.isEmpty() ? words[at].box : box.getUnion (words[at].box);
                ++at;
            }

            boxes.push_back (box);
        }

        if (at != i + 7)
            continue;

        constexpr int scale = 4;   // pixels per point
        const auto page = pdfPage (manualFile, words[i].page, scale);
        ASSERT_TRUE (page.isValid());

        for (size_t t = 0; t < titles.size(); ++t)
        {
            // The letters' ink may reach half a point past the box of their font's metrics.
            const auto text = (boxes[t].expanded (0.5f) * (float) scale).getSmallestIntegerContainer();
            const auto clear = (boxes[t].expanded (2.5f, 1.5f) * (float) scale).getSmallestIntegerContainer();
            int drawn = 0;

            for (int y = clear.getY(); y < clear.getBottom(); ++y)
                for (int x = clear.getX(); x < clear.getRight(); ++x)
                    if (! text.contains (x, y) && page.getPixelAt (x, y).getBrightness() < 0.5f)
                        ++drawn;

            EXPECT_EQ (drawn, 0) << "around \"" << titles[t].front() << "\"";
        }

        return;
    }

    ADD_FAILURE() << "the manual has no editor figure with the strip's titles on one line";
#endif
}

// The preset menu's ticks as the preset bar sets them: the current preset and
// the folders on the way to it, never the two entries "Factory Presets" and
// "User Presets".
TEST_F (ManualTest, SaysWhichEntriesOfThePresetMenuAreTicked)
{
#ifdef ZIRNA_MANUAL_PDF
    const auto text = normalised (pdfText (manualFile, false));

    EXPECT_TRUE (text.contains ("The current preset is ticked, and so is every folder inside Factory Presets or User Presets "
                                "on the way to it; Factory Presets and User Presets themselves are never ticked."));
    EXPECT_FALSE (text.contains ("the folders that lead to it are ticked"));
#endif
}
