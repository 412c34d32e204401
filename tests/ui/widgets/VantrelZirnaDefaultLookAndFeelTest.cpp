#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/widgets/VantrelZirnaDefaultLookAndFeel.h"
#include "ui/widgets/ZEKLookAndFeel.h"

#include <memory>

namespace
{
// A small editor: a label in the default look's font and colours.
struct SmallEditor : juce::Component
{
    SmallEditor()
    {
        setSize (160, 40);
        label.setText ("Vantrel Zirna 1.0", juce::dontSendNotification);
        label.setBounds (getLocalBounds());
        addAndMakeVisible (label);
    }

    juce::Label label;
};

juce::Typeface::Ptr defaultTypeface()
{
    return juce::Font (15.0f).getTypefacePtr();
}
} // namespace

TEST (VantrelZirnaDefaultLookAndFeel, InstalledLookMakesTheEmbeddedFontTheDefault)
{
    VantrelZirnaDefaultLookAndFeel look;
    ASSERT_NE (look.typeface, nullptr);
    EXPECT_EQ (look.typeface->getName(), "Inter");

    // A default font looked up before the look is installed (JUCE's own look
    // answers it) must not stick once it is.
    EXPECT_NE (defaultTypeface(), look.typeface);
    look.installAsDesktopDefault();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &look);
    EXPECT_EQ (defaultTypeface(), look.typeface);
    EXPECT_GT (juce::Font (15.0f).getStringWidth ("Zirna"), 0);

    EXPECT_EQ (look.font.getTypefacePtr(), look.typeface);
    EXPECT_EQ (look.font.getHeight(), 14.0f);
    EXPECT_EQ (look.getAlertWindowTitleFont().getHeight(), 24.0f);
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 32.0f);
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), look.typeface);
    look.popupFontHeight = 14.0f;
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 14.0f);

    struct Entry { int id; juce::uint32 argb; };
    const Entry colours[] = {
        { juce::AlertWindow::backgroundColourId, 0xff17191a },
        { juce::AlertWindow::outlineColourId, 0xffdbdbdb },
        { juce::AlertWindow::textColourId, 0xffaaaaaa },
        { juce::TextEditor::backgroundColourId, 0xff17191a },
        { juce::TextEditor::outlineColourId, 0xff969696 },
        { juce::TextEditor::highlightColourId, 0xff969696 },
        { juce::TextButton::buttonColourId, 0xff17191a },
        { juce::TextButton::buttonOnColourId, 0xff595a5b },
        { juce::TextButton::textColourOffId, 0xffaaaaaa },
        { juce::TextButton::textColourOnId, 0xffaaaaaa },
        { juce::ComboBox::backgroundColourId, 0xff17191a },
        { juce::Label::textColourId, 0xff747d81 },
        { juce::PopupMenu::backgroundColourId, 0xdc2a2a2a },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff464646 },
    };

    for (const auto& c : colours)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id));
        EXPECT_EQ (look.findColour (c.id), juce::Colour (c.argb));
    }
}

// Italic text shows in the embedded italic face, whichever way the font was made
// and whichever look is asked; plain text in the upright face.
TEST (VantrelZirnaDefaultLookAndFeel, ItalicFontsGetTheEmbeddedItalicFace)
{
    VantrelZirnaDefaultLookAndFeel look;
    ASSERT_NE (look.italicTypeface, nullptr);
    EXPECT_NE (look.italicTypeface, look.typeface);
    EXPECT_EQ (look.italicTypeface->getName(), "Inter");
    EXPECT_TRUE (look.italicTypeface->getStyle().contains ("Italic")) << look.italicTypeface->getStyle();

    look.installAsDesktopDefault();
    juce::ZEKLookAndFeel stripLook ("NO_SUCH_STRIP_RES", 1);

    struct Case { const char* what; juce::Font font; bool italic; };
    const Case cases[] = {
        { "default font", juce::Font (15.0f), false },
        { "default font, italic", juce::Font (15.0f, juce::Font::italic), true },
        { "default font, bold italic", juce::Font (15.0f, juce::Font::bold | juce::Font::italic), true },
        { "look's font", look.font, false },
        { "look's font, italicised", look.font.italicised(), true },
        { "look's font, italic and back", look.font.italicised().withStyle (juce::Font::plain), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto expected = c.italic ? look.italicTypeface : look.typeface;
        EXPECT_EQ (look.getTypefaceForFont (c.font), expected);
        EXPECT_EQ (stripLook.getTypefaceForFont (c.font), expected);
        EXPECT_EQ (c.font.getTypefacePtr(), expected);   // what text drawn with it uses
    }

    // Another family is left to JUCE.
    EXPECT_NE (look.getTypefaceForFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 15.0f, 0)),
               look.typeface);
}

// Two editors, each with its look: closing one (its look goes with it) leaves
// the other's font and colours as they were.
TEST (VantrelZirnaDefaultLookAndFeel, TwoLooksAliveAndOneDestroyedLeaveTheOtherEditorIntact)
{
    auto first = std::make_unique<VantrelZirnaDefaultLookAndFeel>();
    first->installAsDesktopDefault();
    auto editorA = std::make_unique<SmallEditor>();
    const auto before = UiTest::snapshot (*editorA);
    const auto labelColour = editorA->label.findColour (juce::Label::textColourId);
    EXPECT_EQ (labelColour, juce::Colour (0xff747d81));

    auto second = std::make_unique<VantrelZirnaDefaultLookAndFeel>();
    EXPECT_EQ (second->typeface, first->typeface);   // one typeface for every look
    EXPECT_EQ (second->italicTypeface, first->italicTypeface);
    second->installAsDesktopDefault();
    auto editorB = std::make_unique<SmallEditor>();
    EXPECT_TRUE (UiTest::sameImage (before, UiTest::snapshot (*editorB)));

    editorB.reset();
    second.reset();

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), first.get());
    EXPECT_EQ (defaultTypeface(), first->typeface);
    EXPECT_EQ (editorA->label.findColour (juce::Label::textColourId), labelColour);
    EXPECT_TRUE (UiTest::sameImage (before, UiTest::snapshot (*editorA)));

    // The last one gone: JUCE's own look and font again.
    const auto embedded = first->typeface;
    editorA.reset();
    first.reset();
    EXPECT_EQ (dynamic_cast<VantrelZirnaDefaultLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_NE (defaultTypeface(), embedded);
}
