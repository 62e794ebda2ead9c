/*
 * Checks how PixelSlider paints and how it turns mouse positions into values. The painting tests
 * set up a slider, render it and compare the result with a picture made of plain rectangles and
 * the knob table, whose lengths and positions are worked out by hand in each PaintCase. The mouse
 * tests call the handlers directly with made-up events, then read the value and count the calls of
 * onValueChange.
 */
#include "PixelArtTables.h"
#include "support/PixelTestSupport.h"
#include "widgets/PixelSlider.h"

namespace
{
/** The knob straight from its table: upright at (x, y), or turned a quarter clockwise so that it
    covers 20 x 10 pixels from (x, y) with its top row on the right. */
void drawReferenceKnob (juce::Graphics& g, int x, int y, bool turned)
{
    using namespace PixelArtTables;
    // Turned, the source pixel (sx, sy) lands at (19 - sy, sx) from the corner: the top left pixel
    // (0, 0) goes to (19, 0) and the bottom left one (0, 19) to (0, 0).
    for (int sy = 0; sy < knobHeight; ++sy)
        for (int sx = 0; sx < knobWidth; ++sx)
        {
            const auto argb = knobColour (knobRows[sy][sx]);
            if ((argb >> 24) == 0)
                continue;
            g.setColour (juce::Colour (argb));
            if (turned)
                g.fillRect (x + (knobHeight - 1 - sy), y + sx, 1, 1);
            else
                g.fillRect (x + sx, y + sy, 1, 1);
        }
}

struct PaintCase
{
    const char* label;
    bool vertical;
    int w, h;
    double value;
    int fillLength; // fill bar height (vertical) or width (horizontal)
    // A knobX below 0 means that no knob is expected, and knobY is then not read.
    int knobX, knobY;
};

// Draws from the expected lengths and positions only and does not read c.value, so it cannot
// repeat a mistake in the slider's own arithmetic.
juce::Image referenceSlider (const PaintCase& c)
{
    auto image = blankImage (c.w, c.h);
    juce::Graphics g (image);
    // The order matters: the fill covers part of the track, and the knob covers both. The bar is 4
    // pixels thick and centred across the slider, starting at (20 - 4) / 2 = 8 for a width of 20.
    g.setColour (juce::Colour (0xFF111122));
    if (c.vertical)
        g.fillRect ((c.w - 4) / 2, 0, 4, c.h);
    else
        g.fillRect (0, (c.h - 4) / 2, c.w, 4);
    // A vertical fill grows from the bottom: at height 175 a length of 87 starts at y = 175 - 87 =
    // 88.
    g.setColour (juce::Colour (0xFF003388));
    if (c.vertical)
        g.fillRect ((c.w - 4) / 2, c.h - c.fillLength, 4, c.fillLength);
    else
        g.fillRect (0, (c.h - 4) / 2, c.fillLength, 4);
    if (c.knobX >= 0)
        drawReferenceKnob (g, c.knobX, c.knobY, ! c.vertical);
    return image;
}

void configure (PixelSlider& slider, const PaintCase& c)
{
    // The range must be in place before setValue, which limits the value to it.
    slider.isVertical = c.vertical;
    slider.minimum = 0.0;
    slider.maximum = 4.0;
    slider.setSize (c.w, c.h);
    slider.setValue (c.value);
}
} // namespace

TEST (PixelSlider, FillAndKnobAtMinimumMiddleAndMaximum)
{
    // The fill is the value's share of the length, cut to whole pixels: 175 * 2 / 4 = 87.5 gives
    // 87, and the knob stands at 175 - 10 - 87 = 78. At the maximum, 175 - 10 - 175 = -10 is
    // raised to 0.
    const PaintCase cases[] = {
        // vertical 20 x 175: knob x = 5, y = 175 - 10 - fill, kept inside 0 .. 155
        { "vertical minimum: knob on the bottom edge", true, 20, 175, 0.0, 0, 5, 155 },
        { "vertical middle: knob centred on the top of the fill", true, 20, 175, 2.0, 87, 5, 78 },
        { "vertical maximum: knob on the top edge", true, 20, 175, 4.0, 175, 5, 0 },
        // horizontal 400 x 14: turned knob 20 x 10, x = fill - 10 kept inside 0 .. 380, y = 2
        { "horizontal minimum", false, 400, 14, 0.0, 0, 0, 2 },
        { "horizontal middle", false, 400, 14, 2.0, 200, 190, 2 },
        { "horizontal maximum", false, 400, 14, 4.0, 400, 380, 2 },
        { "horizontal near the start, knob held at the edge", false, 400, 14, 0.05, 5, 0, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PixelSlider slider;
        slider.loadKnobImage();
        ASSERT_TRUE (slider.knobImage.isValid());
        configure (slider, c);
        const auto picture = renderComponent (slider);
        EXPECT_TRUE (imagesEqual (picture, referenceSlider (c)));
        EXPECT_TRUE (isDoubledExactly (picture, renderComponent (slider, 2)));
    }
}

TEST (PixelSlider, WithoutAKnobOnlyTrackAndFill)
{
    PixelSlider slider;
    const PaintCase c { "no knob", true, 12, 100, 1.0, 25, -1, -1 };
    configure (slider, c);
    EXPECT_TRUE (imagesEqual (renderComponent (slider), referenceSlider (c)));
}

TEST (PixelSlider, AnEmptyRangePaintsAsItsMinimum)
{
    PixelSlider slider;
    slider.loadKnobImage();
    slider.isVertical = true;
    // With no distance between minimum and maximum, the value's share of the range would be 0 / 0.
    // The expected picture has no fill and the knob at the bottom, y = 60 - 20 = 40.
    slider.minimum = slider.maximum = 3.0;
    slider.value = 3.0;
    slider.setSize (20, 60);
    EXPECT_TRUE (imagesEqual (renderComponent (slider), referenceSlider ({ "", true, 20, 60, 0.0, 0, 5, 40 })));
}

TEST (PixelSlider, VerticalPressesSnapAndJumpToThePointer)
{
    PixelSlider slider;
    slider.isVertical = true;
    slider.minimum = 0.0;
    slider.maximum = 4.0;
    slider.interval = 0.01;
    slider.setSize (20, 175);
    int changes = 0;
    slider.onValueChange = [&] { ++changes; };

    struct Press { int y; double expected; };
    // The value falls as y grows: y = 87 gives 4 * (175 - 87) / 175 = 2.011, which snaps to 2.01.
    // Positions outside the slider count as its nearer end.
    for (const auto& press : { Press { 0, 4.0 }, Press { 175, 0.0 }, Press { 87, 2.01 }, Press { -30, 4.0 }, Press { 400, 0.0 } })
    {
        slider.mouseDown (mouseEventAt (slider, { 3, press.y }));
        EXPECT_NEAR (slider.value, press.expected, 1e-9) << press.y;
    }
    EXPECT_EQ (changes, 5);

    slider.mouseDrag (mouseEventAt (slider, { 50, 35 })); // x does not matter on a vertical slider
    EXPECT_NEAR (slider.value, 3.2, 1e-9);
    slider.mouseDrag (mouseEventAt (slider, { 50, 35 }));
    EXPECT_EQ (changes, 7); // also when the value did not change
}

TEST (PixelSlider, HorizontalPressesWithAWholeNumberInterval)
{
    PixelSlider slider;
    slider.minimum = 1.0;
    slider.maximum = 16.0;
    slider.interval = 1.0;
    slider.setSize (400, 14);

    struct Press { int x; double expected; };
    // The value before snapping is 1 + 15 * x / 400. So 13 gives 1.49 and snaps to 1, 14 gives
    // 1.53 and snaps to 2, and 200 gives exactly 8.5, which goes up to 9.
    for (const auto& press : { Press { 0, 1.0 }, Press { 400, 16.0 }, Press { 13, 1.0 }, Press { 14, 2.0 }, Press { 200, 9.0 } })
    {
        slider.mouseDown (mouseEventAt (slider, { press.x, 99 }));
        EXPECT_EQ (slider.value, press.expected) << press.x;
    }
}

// A logarithmic track gives each doubling the same room: 1 to 1024 over 400 pixels puts 32 in
// the middle, and the knob drawn for a value stands where a press gives that value.
TEST (PixelSlider, LogarithmicPressesAndKnob)
{
    PixelSlider slider;
    slider.minimum = 1.0;
    slider.maximum = 1024.0;
    slider.interval = 1.0;
    slider.logarithmic = true;
    slider.setSize (400, 14);

    struct Press { int x; double expected; };
    // Here the value before snapping is 1024 to the power x / 400, which doubles every 40 pixels:
    // 360 gives 2 to the 9th, 512, and 19 gives about 1.39, which snaps to 1.
    for (const auto& press : { Press { 0, 1.0 }, Press { 400, 1024.0 }, Press { 200, 32.0 }, Press { 40, 2.0 }, Press { 19, 1.0 }, Press { 360, 512.0 } })
    {
        slider.mouseDown (mouseEventAt (slider, { press.x, 99 }));
        EXPECT_EQ (slider.value, press.expected) << press.x;
    }

    // The fill reaches the pressed place: the value 32 fills half the track.
    slider.setValue (32.0);
    const auto image = renderComponent (slider);
    // Half of 400 is 200, so the fill takes x 0 to 199. No knob image is loaded, as it would cover
    // x 190 to 209 and hide this edge.
    EXPECT_EQ (image.getPixelAt (199, 7), juce::Colour (Palette::sliderFill));
    EXPECT_NE (image.getPixelAt (201, 7), juce::Colour (Palette::sliderFill));
}

TEST (PixelSlider, SetValueLimitsAndSnapsWithoutCallingBack)
{
    PixelSlider slider;
    slider.minimum = 0.0;
    slider.maximum = 4.0;
    slider.interval = 0.5;
    int changes = 0;
    slider.onValueChange = [&] { ++changes; };

    slider.setValue (5.0);
    EXPECT_EQ (slider.value, 4.0);
    slider.setValue (-2.0);
    EXPECT_EQ (slider.value, 0.0);
    slider.setValue (1.25); // halves go away from zero
    EXPECT_EQ (slider.value, 1.5);
    // Only setValue was used here, and it stays silent, while each mouse press in the tests above
    // reports a change.
    EXPECT_EQ (changes, 0);
}

TEST (PixelSlider, DoubleClickRestoresTheDefaultAfterItsTwoPresses)
{
    PixelSlider slider;
    slider.isVertical = true;
    slider.minimum = -64.0;
    slider.maximum = 64.0;
    slider.interval = 0.1;
    slider.defaultValue = 0.0;
    slider.setSize (20, 100);

    std::vector<double> seen;
    slider.onValueChange = [&] { seen.push_back (slider.value); };

    // What the framework delivers for a double-click: two presses, then the double-click.
    slider.mouseDown (mouseEventAt (slider, { 5, 10 }));
    slider.mouseDown (mouseEventAt (slider, { 5, 10 }, juce::ModifierKeys::leftButtonModifier, 2));
    slider.mouseDoubleClick (mouseEventAt (slider, { 5, 10 }, juce::ModifierKeys::leftButtonModifier, 2));

    ASSERT_EQ (seen.size(), 3u);
    EXPECT_NEAR (seen[0], 51.2, 1e-9);
    EXPECT_NEAR (seen[1], 51.2, 1e-9);
    EXPECT_EQ (seen[2], 0.0);
    EXPECT_EQ (slider.value, 0.0);
}
