/*
 * Tests ZEKLookAndFeel's knob and slider drawing with film strips registered at run time. Each
 * frame of a strip is a flat colour that encodes its index, so the frame drawn can be read back
 * from one pixel. The tests cover frame choice under inversion and offset, desaturation and
 * placement, and the fallback to JUCE's V3 look when the strip is missing. They also cover bubble
 * drawing, popup font and placement, and linear sliders drawn from images. A desktop test checks
 * that the real pointer switches a knob to the hover strip at the same frame.
 */
#include <gtest/gtest.h>

#include "support/UiTestSupport.h"
#include "ui/widgets/ZEKLookAndFeel.h"
#include "ui/widgets/ZEKSlider.h"

namespace
{
// A look on a registered strip of 101 frames of 8 x 8 pixels, each in the
// colour that names its index.
juce::String registerKnobStrip()
{
    // Uses a unique resource name for each call, so strips registered by different tests cannot
    // collide.
    const auto name = UiTest::uniqueName ("KNOB");
    UiTest::registerPng (name, UiTest::makeStrip (8, 8, 101));
    return name;
}

// The hover strip of the tests: frame i in (i, 40, 100).
juce::String registerHoverStrip()
{
    const auto name = UiTest::uniqueName ("KNOB_HOVER");
    // The strip is vertical, with frame i filling rows i × 8 to i × 8 + 7 of an 8-pixel-wide
    // image.
    juce::Image strip (juce::Image::ARGB, 8, 8 * 101, true);
    juce::Graphics g (strip);

    for (int i = 0; i < 101; ++i)
    {
        g.setColour (juce::Colour ((juce::uint8) i, (juce::uint8) 40, (juce::uint8) 100));
        g.fillRect (0, i * 8, 8, 8);
    }

    UiTest::registerPng (name, strip);
    return name;
}

// Decodes a hover-strip colour back to its frame index (the red value), or returns -1 for any
// colour that is not opaque with green 40 and blue 100.
int hoverFrameIndexOf (juce::Colour c)
{
    return c.getAlpha() == 255 && c.getGreen() == 40 && c.getBlue() == 100 ? c.getRed() : -1;
}

// A knob of 8 x 8 pixels in a panel, drawn by look.
struct KnobOfLook
{
    // The popup display is turned off so that a bubble cannot appear in the snapshots, and the
    // range 0..1 lets values map straight onto frames 0..100.
    explicit KnobOfLook (juce::LookAndFeel* look, juce::Slider::SliderStyle style = juce::Slider::RotaryVerticalDrag)
    {
        panel.setSize (100, 100);
        juce::setupSlider (knob, &panel, look, style);
        knob.setPopupDisplayEnabled (false, false, nullptr, 2000);
        knob.setBounds (10, 10, 8, 8);
        knob.setRange (0.0, 1.0);
    }

    // Clears the look from both the knob and its value editor before they are destroyed.
    ~KnobOfLook()
    {
        knob.setLookAndFeel (nullptr);
        knob.getValueEditor().setLookAndFeel (nullptr);
    }

    juce::Colour centre() { return UiTest::centreColour (UiTest::snapshot (knob)); }
    int paintedFrame() { return UiTest::frameIndexOf (centre()); }

    juce::Component panel;
    juce::ZEKSlider knob;
};

// A bubble with fixed 30 x 10 content and an empty paintContent, so only the body and outline
// drawn by the look show up.
struct TestBubble : juce::BubbleComponent
{
    void getContentSize (int& w, int& h) override { w = 30; h = 10; }
    void paintContent (juce::Graphics&, int, int) override {}
};
} // namespace

TEST (ZEKKnobLook, DrawsTheFrameOfTheKnobPosition)
{
    juce::ZEKLookAndFeel look (registerKnobStrip(), 101);
    KnobOfLook k (&look);

    struct Case { bool inverted; int offset; double value; int frame; };
    // A value of 0.999 gives frame 99, so the index is truncated, not rounded. Inversion maps v to
    // 100 − 100v. The offset is added and the result clamped to 0..100, for example 0.5 + 5 → 55,
    // 1.0 + 5 → 100, and 0.05 − 10 → −5 → 0.
    const Case cases[] = {
        { false, 0, 0.0, 0 }, { false, 0, 0.5, 50 }, { false, 0, 0.999, 99 }, { false, 0, 1.0, 100 },
        { true, 0, 0.0, 100 }, { true, 0, 0.5, 50 }, { true, 0, 1.0, 0 },
        { false, 5, 0.5, 55 }, { false, 5, 1.0, 100 }, { false, -10, 0.05, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.inverted ? "inverted " : "") + juce::String (c.offset) + " " + juce::String (c.value));
        look.inverted = c.inverted;
        look.frameOffset = c.offset;
        k.knob.setValue (c.value);
        EXPECT_EQ (look.getKnobFrameIndex ((float) c.value), c.frame);
        EXPECT_EQ (k.paintedFrame(), c.frame);
    }

    // Desaturated: the same frame without colour.
    look.inverted = false;
    look.frameOffset = 0;
    k.knob.setValue (1.0);
    // A desaturated knob draws the same frame in grey, with equal red, green and blue and full
    // alpha.
    k.knob.drawDesaturated = true;
    const auto grey = k.centre();
    EXPECT_EQ (grey.getRed(), grey.getGreen());
    EXPECT_EQ (grey.getGreen(), grey.getBlue());
    EXPECT_EQ (grey.getAlpha(), 255);
    k.knob.drawDesaturated = false;

    // Stretched into the knob by default; another placement keeps the frame square.
    k.knob.setSize (16, 8);
    EXPECT_EQ (UiTest::frameIndexOf (UiTest::snapshot (k.knob).getPixelAt (1, 4)), 100);
    look.placement = juce::RectanglePlacement::centred;
    EXPECT_EQ (UiTest::snapshot (k.knob).getPixelAt (1, 4).getAlpha(), 0);
    EXPECT_EQ (UiTest::frameIndexOf (UiTest::centreColour (UiTest::snapshot (k.knob))), 100);
}

TEST (ZEKKnobLook, WithoutItsStripDrawsKnobsAsJucesOwnLook)
{
    // A strip name that is not registered makes the look draw knobs exactly as LookAndFeel_V3
    // does, pixel for pixel.
    juce::ZEKLookAndFeel missing ("NO_SUCH_KNOB_RES", 101);
    juce::LookAndFeel_V3 plain;
    KnobOfLook withMissing (&missing), withPlain (&plain);

    for (auto* k : { &withMissing, &withPlain })
    {
        k->knob.setSize (40, 40);
        k->knob.setValue (0.3);
    }

    const auto drawn = UiTest::snapshot (withMissing.knob);
    EXPECT_FALSE (UiTest::isBlank (drawn));
    EXPECT_TRUE (UiTest::sameImage (drawn, UiTest::snapshot (withPlain.knob)));
}

TEST (ZEKKnobLook, BubbleIsAPlainBodyWithTheProductsSettings)
{
    // An empty name with −1 frames builds a look with no strip, which is enough for tests that
    // only use the bubble, popup and slider methods.
    juce::ZEKLookAndFeel look ("", -1);
    TestBubble bubble;

    const auto draw = [&look, &bubble]
    {
        juce::Image image (juce::Image::ARGB, 60, 30, true);
        juce::Graphics g (image);
        // The tip point (30, 45) lies below the 60 x 30 image, so any arrow would point outside
        // it; the body fills the image.
        look.drawBubble (g, bubble, { 30.0f, 45.0f }, image.getBounds().toFloat());
        return image;
    };

    const auto isYellow = [] (juce::Colour c) { return c.getRed() > 100 && c.getGreen() > 100 && c.getBlue() < 60; };

    // The product's bubble: rounded, half-transparent black, no visible outline, no arrow.
    look.bubbleLineThickness = 0.0f;
    look.bubbleCornerSize = 10;
    auto image = draw();
    const auto body = UiTest::centreColour (image);
    EXPECT_NEAR (body.getAlpha(), 128, 2);
    EXPECT_EQ (body.getRed(), 0);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);

    bool anyYellow = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            anyYellow = anyYellow || isYellow (image.getPixelAt (x, y));
    EXPECT_FALSE (anyYellow);

    // The class defaults: square corners, a 1-pixel yellow outline.
    look.bubbleLineThickness = 1.0f;
    look.bubbleCornerSize = 0;
    image = draw();
    EXPECT_TRUE (isYellow (image.getPixelAt (0, 0)));
    EXPECT_TRUE (isYellow (image.getPixelAt (0, 15)));
    EXPECT_EQ (image.getPixelAt (0, 15).getAlpha(), 255);
    EXPECT_NEAR (UiTest::centreColour (image).getAlpha(), 128, 2);
}

TEST (ZEKKnobLook, PopupFontPlacementAndLayout)
{
    juce::ZEKLookAndFeel look ("", -1);
    juce::ZEKSlider knob;
    juce::Slider plain;

    // Popup font height is 15 by default, and popupFontHeight changes it.
    EXPECT_EQ (look.getSliderPopupFont (knob).getHeight(), 15.0f);
    look.popupFontHeight = 20.0f;
    EXPECT_EQ (look.getSliderPopupFont (knob).getHeight(), 20.0f);

    // Placement comes from a ZEKSlider's popupPlacement field, and any other slider gets above.
    EXPECT_EQ (look.getSliderPopupPlacement (knob), juce::BubbleComponent::above);
    knob.popupPlacement = juce::BubbleComponent::below;
    EXPECT_EQ (look.getSliderPopupPlacement (knob), juce::BubbleComponent::below);
    EXPECT_EQ (look.getSliderPopupPlacement (plain), juce::BubbleComponent::above);

    // The thumb radius is 0, and with no text box the slider fills its whole bounds.
    EXPECT_EQ (look.getSliderThumbRadius (knob), 0);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setSize (50, 20);
    EXPECT_EQ (look.getSliderLayout (knob).sliderBounds, knob.getLocalBounds());
}

TEST (ZEKKnobLook, LinearSlidersDrawTheirImagesOnly)
{
    juce::ZEKLookAndFeel look ("", -1);
    KnobOfLook k (&look, juce::Slider::LinearHorizontal);
    k.knob.setSize (40, 10);
    k.knob.setValue (0.5);

    // No images: no track and no thumb.
    EXPECT_TRUE (UiTest::isBlank (UiTest::snapshot (k.knob)));

    const auto red = juce::Colour (0xffff0000);
    const auto blue = juce::Colour (0xff0000ff);
    look.trackImage = UiTest::makeImage (40, 10, red);
    look.thumbImage = UiTest::makeImage (6, 10, blue);

    // The track up to the thumb's centre (20), the thumb (6 wide) around it.
    auto image = UiTest::snapshot (k.knob);
    EXPECT_EQ (image.getPixelAt (5, 5), red);
    EXPECT_EQ (image.getPixelAt (16, 5), red);
    EXPECT_EQ (image.getPixelAt (18, 5), blue);
    EXPECT_EQ (image.getPixelAt (22, 5), blue);
    EXPECT_EQ (image.getPixelAt (30, 5).getAlpha(), 0);

    // The slider's own thumb size, and the margin that keeps the thumb off the ends.
    k.knob.thumbWidth = 10;
    k.knob.thumbHeight = 10;
    look.trackMargin = 5;
    k.knob.setValue (0.0);
    image = UiTest::snapshot (k.knob);
    EXPECT_EQ (image.getPixelAt (2, 5), red);      // track up to the centre at 10
    EXPECT_EQ (image.getPixelAt (6, 5), blue);     // thumb from 5 to 15
    EXPECT_EQ (image.getPixelAt (14, 5), blue);
    EXPECT_EQ (image.getPixelAt (16, 5).getAlpha(), 0);
}

// The real pointer over a knob in a window: the hover strip shows the same frame.
TEST (ZEKKnobLookOnDesktop, HoveredKnobShowsTheHoverStrip)
{
    ZIRNA_REQUIRE_DISPLAY();

    const auto strip = registerKnobStrip();
    juce::ZEKLookAndFeel look (strip, 101);
    // Pairs the normal strip with a hover strip of 101 frames, so the hover frame can be read back
    // with hoverFrameIndexOf.
    look.frames.setImages (strip, registerHoverStrip(), 101, {});
    KnobOfLook k (&look);
    k.knob.setValue (0.5);

    UiTest::DesktopWindow window (k.panel);

    // (50, 50) is outside the knob, which covers 10..18, so the normal strip is drawn.
    window.moveMouseTo ({ 50.0f, 50.0f });
    EXPECT_EQ (k.paintedFrame(), 50);

    // (14, 14) is inside the knob, so the hover strip is drawn at the same frame, 50.
    window.moveMouseTo ({ 14.0f, 14.0f });
    ASSERT_TRUE (k.knob.isMouseOver());
    EXPECT_EQ (hoverFrameIndexOf (k.centre()), 50);

    // A value change while the pointer stays over the knob moves the hover frame too, to 100.
    k.knob.setValue (1.0);
    EXPECT_EQ (hoverFrameIndexOf (k.centre()), 100);

    // Moving away switches back to the normal strip, which keeps frame 100.
    window.moveMouseTo ({ 50.0f, 50.0f });
    EXPECT_EQ (k.paintedFrame(), 100);
}
