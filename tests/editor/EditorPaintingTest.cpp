// The panel's own painting, and snapshots of the whole panel in its main states compared with
// golden pictures. QUILLBECK_UPDATE_GOLDEN=1 rewrites the golden pictures instead; a changed
// golden picture is committed on its own, saying why.

#include "editor/EditorFixture.h"
#include "editor/GoldenPictures.h"

namespace
{
juce::Image barReference (const PixelFont& font, const juce::String& text, juce::Colour colour)
{
    auto image = blankImage (424, 10, juce::Colours::black);
    juce::Graphics g (image);
    font.drawText (g, text, 4, 1, colour);
    return image;
}

/** The status or info bar up to where the PAL button starts (x 50 to 473). */
juce::Image barOf (const juce::Image& panel, int y) { return panel.getClippedImage ({ 50, y, 424, 10 }).createCopy(); }

} // namespace

TEST_F (EditorFixture, StatusAndInfoBars)
{
    tick();
    auto panel = renderComponent (*editor);
    EXPECT_TRUE (imagesEqual (barOf (panel, 122), barReference (editor->captionFont(), "SYSTEM READY.", juce::Colour (0xFF00FF66))));
    EXPECT_TRUE (imagesEqual (barOf (panel, 133), barReference (editor->captionFont(), "PAL | 8287.14 Hz | C2", juce::Colour (0xFFEFE4C8))));

    press (control (*editor, "record"));
    tick();
    panel = renderComponent (*editor);
    EXPECT_TRUE (imagesEqual (barOf (panel, 122), barReference (editor->captionFont(), "REC 0.0S", juce::Colour (0xFFBB2200))));

    play (0.5);
    press (control (*editor, "record"));
    tick();
    panel = renderComponent (*editor);
    // With the sample view open the upper bar says what just happened, and the sample
    // information is centred across the whole panel width on the info line.
    ASSERT_TRUE (editor->statusLine().startsWith ("RECORDED: ")) << editor->statusLine();
    EXPECT_TRUE (imagesEqual (barOf (panel, 122), barReference (editor->captionFont(), editor->statusLine(), juce::Colour (0xFF00FF66))));
    auto expectedInfo = blankImage (600, 8);
    {
        juce::Graphics g (expectedInfo);
        g.fillAll (juce::Colours::black);
        editor->captionFont().drawTextCentred (g, editor->sampleInfoLine(), { 0, 0, 600, 8 }, juce::Colour (0xFF00FF66));
    }
    EXPECT_TRUE (imagesEqual (panel.getClippedImage ({ 60, 134, 400, 8 }).createCopy(),
                              expectedInfo.getClippedImage ({ 60, 0, 400, 8 }).createCopy()));
}

TEST_F (EditorFixture, OnlySeventyCharactersOfAStatusShow)
{
    tick();
    editor->setStatus (juce::String::repeatedString ("A", 80), false);
    EXPECT_EQ (editor->statusLine(), juce::String::repeatedString ("A", 80));
    const auto panel = renderComponent (*editor);
    // Character 70 starts at 54 + 420 = 474, under the PAL button.
    EXPECT_EQ (argbAt (panel, 474, 123), argbAt (renderComponent (control (*editor, "pal")), 0, 1));
}

TEST_F (EditorFixture, DoubleSizeDoublesTheWholePanel)
{
    tick();
    press (control (*editor, "monitor")); // silence: the meters show no bar
    tick();
    EXPECT_TRUE (isDoubledExactly (renderComponent (*editor, 1), renderComponent (*editor, 2)));
}

TEST_F (EditorFixture, GoldenPictures)
{
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "fresh"));

    press (control (*editor, "monitor"));
    play (0.2);
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "monitoring"));

    press (control (*editor, "record"));
    play (1.0);
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "recording"));

    press (control (*editor, "record"));
    play (0.1);
    tick();
    press (control<PixelSlider> (*editor, "start"), { 113, 4 });
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor), "sample-view"));

    press (control (*editor, "zoom"));
    tick();
    EXPECT_TRUE (matchesGolden (renderComponent (*editor, 2), "double-size"));
}
