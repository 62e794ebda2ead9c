/*
 * Checks how the button paints and how it answers the mouse. The painting tests set its fields,
 * render it and compare the result with referenceButton, which builds the same look from plain
 * rectangles and the font. The press test sends mouse events straight to the button and counts the
 * callbacks.
 */
#include "BinaryData.h"
#include "support/PixelTestSupport.h"
#include "widgets/PixelButton.h"

namespace
{
struct ButtonLook
{
    const char* label;
    // The outline follows isOn alone, while an inactive button has the same fill and caption
    // colours whether it is on or off.
    bool isOn, isActive;
    juce::uint32 fill, outline, caption;
};

/** The button as it must look: fill, one-pixel inner outline, caption centred in the font. */
juce::Image referenceButton (const PixelFont& font, int w, int h, const juce::String& caption, const ButtonLook& look)
{
    auto image = blankImage (w, h);
    juce::Graphics g (image);
    g.setColour (juce::Colour (look.fill));
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colour (look.outline));
    g.fillRect (0, 0, w, 1);
    g.fillRect (0, h - 1, w, 1);
    g.fillRect (0, 0, 1, h);
    g.fillRect (w - 1, 0, 1, h);
    // The division rounds down: at a glyph width of 6, MONITOR takes 42 of 61 pixels and starts at
    // column 9, and at a height of 17 its top is row 4.
    font.drawText (g, caption, (w - caption.length() * font.glyphWidth) / 2, (h - 8) / 2, juce::Colour (look.caption));
    return image;
}
} // namespace

TEST (PixelButton, ColoursAndOutlineInEveryOnAndActiveCombination)
{
    PixelFont font;
    font.loadSheet (BinaryData::pixelFONT1_png, BinaryData::pixelFONT1_pngSize, 6);

    const ButtonLook looks[] = {
        { "off, active", false, true, 0xFF222233, 0xFF444444, 0xFFEFE4C8 },
        { "on, active", true, true, 0xFF0044CC, 0xFFA3CFD3, 0xFFFFFFFF },
        { "off, inactive", false, false, 0xFF2F2400, 0xFF444444, 0xFF3F3400 },
        { "on, inactive: light outline, inactive colours", true, false, 0xFF2F2400, 0xFFA3CFD3, 0xFF3F3400 },
    };

    for (const auto& look : looks)
    {
        SCOPED_TRACE (look.label);
        PixelButton button;
        button.font = &font;
        button.caption = "MONITOR";
        button.isOn = look.isOn;
        button.isActive = look.isActive;
        button.setSize (61, 17);
        const auto picture = renderComponent (button);
        EXPECT_TRUE (imagesEqual (picture, referenceButton (font, 61, 17, "MONITOR", look)));
        EXPECT_TRUE (isDoubledExactly (picture, renderComponent (button, 2)));
    }
}

TEST (PixelButton, SetupStylesTheFixedButtons)
{
    PixelFont font;
    font.loadSheet (BinaryData::pixelFONT2_png, BinaryData::pixelFONT2_pngSize, 8);
    PixelButton button;
    // Red is set first so that the check for white below proves that setup overwrites it.
    button.onTextColour = juce::Colours::red;
    button.setup (&font, "SAVE IFF", juce::Colour (0xFF112233), juce::Colour (0xFF445566));
    EXPECT_EQ (button.font, &font);
    EXPECT_EQ (button.caption, "SAVE IFF");
    EXPECT_EQ (button.offTextColour, juce::Colour (0xFF112233));
    EXPECT_EQ (button.onFillColour, juce::Colour (0xFF445566));
    // The off fill and the on text are not passed in; setup gives them fixed colours.
    EXPECT_EQ (button.offFillColour, juce::Colour (0xFF7F7444));
    EXPECT_EQ (button.onTextColour, juce::Colour (0xFFFFFFFF));

    button.setSize (80, 20);
    EXPECT_TRUE (imagesEqual (renderComponent (button),
                              referenceButton (font, 80, 20, "SAVE IFF", { "", false, true, 0xFF7F7444, 0xFF444444, 0xFF112233 })));
}

TEST (PixelButton, WithoutALoadedFontThereIsNoCaption)
{
    PixelFont unloaded;
    // A null font and one without a sheet must look alike, with fill and outline only. The
    // reference gets an empty caption, so its caption colour of 0 has no effect.
    for (PixelFont* font : { (PixelFont*) nullptr, &unloaded })
    {
        PixelButton button;
        button.font = font;
        button.caption = "PLAY";
        button.setSize (30, 12);
        EXPECT_TRUE (imagesEqual (renderComponent (button),
                                  referenceButton (unloaded, 30, 12, {}, { "", false, true, 0xFF222233, 0xFF444444, 0 })));
    }
}

TEST (PixelButton, PressActsOnMouseDownWithAnyButtonAndNeverWhenInactive)
{
    PixelButton button;
    button.setSize (40, 16);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    button.mouseDown (mouseEventAt (button, { 5, 5 }));
    EXPECT_EQ (clicks, 1);
    button.mouseDown (mouseEventAt (button, { 5, 5 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (clicks, 2);
    button.mouseUp (mouseEventAt (button, { 5, 5 }));
    EXPECT_EQ (clicks, 2);
    EXPECT_FALSE (button.isOn); // no toggling

    // The flag is looked at when the press comes, so clearing it on a button already in use is
    // enough to keep the count at 2.
    button.isActive = false;
    button.mouseDown (mouseEventAt (button, { 5, 5 }));
    EXPECT_EQ (clicks, 2);

    PixelButton silent; // no callback installed: nothing happens
    silent.setSize (10, 10);
    silent.mouseDown (mouseEventAt (silent, { 1, 1 }));
}
