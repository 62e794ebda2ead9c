// Hover help: every control of the panel, its pages and the sample view has a text, taken from
// the control tables; buttons with a shortcut name their key; IN and OUT say their level first
// (and in the status bar while they are dragged); the help is drawn in the panel's own font.
// The options page's switches carry a lamp that its actions do not, and TRIGGER says OFF.

#include "editor/EditorFixture.h"
#include "editor/PanelTexts.h"
#include "editor/PanelTooltips.h"

namespace
{
void forEachControl (juce::Component& parent, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : parent.getChildren())
    {
        const bool isControl = dynamic_cast<PixelButton*> (child) != nullptr || dynamic_cast<PixelSlider*> (child) != nullptr
                            || dynamic_cast<WaveformPlayer*> (child) != nullptr || dynamic_cast<AmigaScope*> (child) != nullptr;
        if (isControl)
            visit (*child);
        forEachControl (*child, visit);
    }
}
} // namespace

TEST_F (EditorFixture, EveryControlHasHoverHelp)
{
    tick();
    h.installRecording (std::vector<int8_t> (5000, 9));
    editor->showSampleView();
    tick();
    auto& help = editor->hoverHelp();
    int controls = 0;
    forEachControl (*editor, [&] (juce::Component& c) {
        ++controls;
        const auto tip = help.getTipFor (c);
        EXPECT_TRUE (tip.isNotEmpty()) << c.getComponentID();
        for (const auto& line : PanelTooltips::linesOf (tip))
            EXPECT_LE (line.length(), PanelTooltips::maxCharactersPerLine) << c.getComponentID();
    });
    EXPECT_GE (controls, 36 + 13 + 12 + 6 + 4 + 2) << "notes, panel and option buttons, steppers, sliders";

    // A button with a shortcut names its key; one without does not.
    EXPECT_TRUE (help.getTipFor (control (*editor, "record")).endsWith (" (R)")) << help.getTipFor (control (*editor, "record"));
    EXPECT_TRUE (help.getTipFor (control (*editor, "save_raw")).endsWith (" (CTRL+SHIFT+S)"));
    EXPECT_FALSE (help.getTipFor (control (*editor, "pal")).containsChar ('('));
    EXPECT_EQ (help.getTipFor (*noteButton (*editor, 13)), help.getTipFor (*noteButton (*editor, 0)));
}

TEST_F (EditorFixture, GainSlidersSayTheirLevel)
{
    tick();
    auto& help = editor->hoverHelp();
    auto& in = control<PixelSlider> (*editor, "input_gain");
    EXPECT_TRUE (help.getTipFor (in).startsWith ("IN +0.0 DB: ")) << help.getTipFor (in);

    // Set by the host: the help follows at the next tick.
    h.setParameter ("outGain", -12.5f);
    tick();
    EXPECT_TRUE (help.getTipFor (control<PixelSlider> (*editor, "output_gain")).startsWith ("OUT -12.5 DB: "));

    // Dragged: the status bar says the level at each step, drawn as any status.
    in.mouseDown (mouseEventAt (in, { 25, 0 }));
    EXPECT_EQ (editor->statusLine(), "IN +64.0 DB");
    in.mouseDrag (mouseEventAt (in, { 25, 175 }));
    EXPECT_EQ (editor->statusLine(), "IN -64.0 DB");
    in.mouseUp (mouseEventAt (in, { 25, 175 }));
    tick();
    const auto panel = renderComponent (*editor);
    auto expected = blankImage (200, 8, juce::Colours::black);
    {
        juce::Graphics g (expected);
        editor->captionFont().drawText (g, "IN -64.0 DB", 0, 0, juce::Colour (Palette::statusGreen));
    }
    EXPECT_TRUE (imagesEqual (panel.getClippedImage ({ 54, editor->statusLineTop() + 1, 200, 8 }).createCopy(), expected));
}

// The help as pixels: black, a one-pixel blue edge, the text in cream in lines of at most 44
// characters, below the pointer and inside the panel.
TEST_F (EditorFixture, HoverHelpIsDrawnInThePanelsFont)
{
    tick();
    auto& help = editor->hoverHelp();
    const auto tip = help.getTipFor (control (*editor, "record"));
    const auto lines = PanelTooltips::linesOf (tip);
    ASSERT_EQ (lines.size(), 2) << tip;
    help.displayTip (editor->localPointToGlobal (juce::Point<int> (580, 100)), tip);
    ASSERT_TRUE (help.isVisible());
    EXPECT_TRUE (editor->getLocalBounds().contains (help.getBounds())) << help.getBounds().toString();
    EXPECT_GE (help.getY(), 112);

    int longest = 0;
    for (const auto& line : lines)
        longest = std::max (longest, line.length());
    ASSERT_EQ (help.getWidth(), longest * 6 + 6);
    ASSERT_EQ (help.getHeight(), lines.size() * 9 + 5);
    auto expected = blankImage (help.getWidth(), help.getHeight(), juce::Colours::black);
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colour (Palette::litBlue));
        g.drawRect (0, 0, help.getWidth(), help.getHeight(), 1);
        for (int i = 0; i < lines.size(); ++i)
            editor->captionFont().drawText (g, lines[i], 3, 3 + 9 * i, juce::Colour (Palette::captionCream));
    }
    EXPECT_TRUE (imagesEqual (renderComponent (help), expected));
    help.hideTip();
}

TEST_F (EditorFixture, OptionSwitchesHaveALampAndTriggerSaysOff)
{
    tick();
    press (control (*editor, "options"));
    tick();
    const auto lampColour = [&] (const char* name) {
        auto& button = control (*editor, name);
        const auto image = renderComponent (button);
        return image.getPixelAt (button.getWidth() / 2, button.getHeight() - 3);
    };
    EXPECT_EQ (control (*editor, "trigger").caption, "OFF");
    EXPECT_EQ (lampColour ("trigger"), juce::Colour (PixelButton::lampOff));
    press (control (*editor, "trigger"));
    tick();
    EXPECT_EQ (control (*editor, "trigger").caption, "ON");
    EXPECT_EQ (lampColour ("trigger"), juce::Colour (PixelButton::lampOn));

    for (const auto& row : OptionControls::table)
    {
        const auto lamp = lampColour (row.place.name);
        const bool lit = lamp == juce::Colour (PixelButton::lampOn) || lamp == juce::Colour (PixelButton::lampOff);
        EXPECT_EQ (lit, row.toggle) << row.place.name;
    }
}
