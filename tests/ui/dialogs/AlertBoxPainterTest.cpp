// An alert's title and message as the editor's looks lay them out: the message
// fills the width beside the icon, a line breaking only where its next word
// would not fit, and the text ends well clear of the buttons, at each of the
// editor's sizes. An alert window is measured against its parent's size, which
// JUCE reads from the screen before it has one: a display is needed.
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/dialogs/AlertBoxPainter.h"
#include "ui/widgets/VantrelZirnaDefaultLookAndFeel.h"

namespace
{
constexpr int leastGapAboveButtons = 10;

struct EditorSize
{
    int width, height;
};

// The editor at "Small", "Medium" and "Large".
constexpr EditorSize editorSizes[] = { { 420, 604 }, { 480, 691 }, { 540, 777 } };

/** The lines of layout that hold the message (after the title and the empty line). */
std::vector<const juce::TextLayout::Line*> messageLines (const juce::TextLayout& layout, int messageStart)
{
    std::vector<const juce::TextLayout::Line*> lines;

    for (const auto& line : layout)
        if (line.stringRange.getStart() >= messageStart && ! line.runs.isEmpty())
            lines.push_back (&line);

    return lines;
}
} // namespace

TEST (AlertBoxPainter, TheMessageFillsTheTextWidthAndEndsClearOfTheButtons)
{
    ZIRNA_REQUIRE_DISPLAY();

    VantrelZirnaDefaultLookAndFeel look;

    struct Case
    {
        const char* title;
        const char* message;
        juce::MessageBoxIconType icon;
        juce::StringArray buttons;
    };

    const Case cases[] = {
        { "Save preset", "An error occurred while saving your preset", juce::MessageBoxIconType::WarningIcon, { "OK" } },
        { "Save preset", "This preset name cannot be used. Names must not be empty, begin with \"~\" or contain "
                         "\"..\", \"/\", \"\\\", \":\" or control characters.",
          juce::MessageBoxIconType::WarningIcon, { "OK" } },
        { "Rename preset", "An error occurred while renaming your preset.", juce::MessageBoxIconType::WarningIcon, { "OK" } },
        { "OVERWRITE PRESET", "A preset with this name already exists. Overwrite it?", juce::MessageBoxIconType::NoIcon, { "NO", "YES" } },
    };

    for (const auto size : editorSizes)
    {
        juce::Component editor;
        editor.setSize (size.width, size.height);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.message) + " at width " + juce::String (size.width));

            juce::AlertWindow alert (c.title, c.message, c.icon, &editor);
            editor.addChildComponent (alert);
            alert.setLookAndFeel (&look);

            for (int i = 0; i < c.buttons.size(); ++i)
                alert.addButton (c.buttons[i], i);

            // The box keeps JUCE's limits: at most 70 % of the editor's width.
            EXPECT_LE (alert.getWidth(), (int) ((float) size.width * 0.7f));

            const auto area = ZEK::AlertBoxPainter::getTextArea (alert);
            const auto layout = ZEK::AlertBoxPainter::layOutText (look, alert);
            const auto messageStart = juce::String (c.title).length() + 2;
            const auto lines = messageLines (layout, messageStart);
            ASSERT_FALSE (lines.empty());

            // Every line of the message but the last would overflow the text area
            // with the next line's first word on it.
            const auto text = juce::String (c.title) + "\n\n" + c.message;

            for (size_t i = 0; i + 1 < lines.size(); ++i)
            {
                const auto next = lines[i + 1]->stringRange;
                const auto nextWord = text.substring (next.getStart(), next.getEnd()).trimStart().upToFirstOccurrenceOf (" ", false, false);
                const auto& font = lines[i]->runs.getFirst()->font;
                const auto widthWithNextWord = lines[i]->getLineBoundsX().getLength() + font.getStringWidthFloat (" " + nextWord);

                EXPECT_GT (widthWithNextWord, (float) area.getWidth())
                    << "line " << i << " ends before \"" << nextWord << "\" with "
                    << (float) area.getWidth() - lines[i]->getLineBoundsX().getLength() << " px free";
            }

            // No line reaches past the text area, and the text ends clear of the buttons.
            EXPECT_LE (layout.getWidth(), (float) area.getWidth());

            const auto drawn = ZEK::AlertBoxPainter::placeText (alert, layout);

            for (auto* child : alert.getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                    EXPECT_LE (drawn.getBottom() + (float) leastGapAboveButtons, (float) button->getY())
                        << "text bottom " << drawn.getBottom() << ", button top " << button->getY();
        }
    }
}
