/*
 * Finds the help text for the control under the pointer and lays it out in fixed-width pixel text.
 * getTipFor climbs from the hovered component through its parents until tipForName finds a text
 * for a component ID. Look then calls linesOf twice, once to size the box and once to draw it, so
 * both steps must share the same line breaking, lineHeight and margin.
 */
#include "editor/PanelTooltips.h"

#include "editor/PanelControls.h"
#include "editor/PanelKeys.h"
#include "editor/PanelTexts.h"
#include "widgets/Palette.h"
#include "widgets/PixelSlider.h"

namespace
{
constexpr int lineHeight = 9, margin = 3;

juce::String withKey (juce::String tip, PanelCommand command)
{
    for (const auto& shortcut : PanelKeys::shortcuts)
        if (shortcut.button == command)
            return tip + " (" + shortcut.keys + ")";
    return tip;
}
} // namespace

PanelTooltips::PanelTooltips (juce::Component& panel, const PixelFont& font)
    : juce::TooltipWindow (&panel, delayMs), look (font)
{
    setLookAndFeel (&look);
}

PanelTooltips::~PanelTooltips()
{
    // look is a member and is destroyed before the base class, so the base must let go of it
    // first.
    setLookAndFeel (nullptr);
}

juce::String PanelTooltips::tipForName (const juce::String& name)
{
    for (const auto& row : PanelControls::table)
        if (name == row.place.name)
            return withKey (row.tip, row.command);
    for (const auto& row : OptionControls::table)
        if (name == row.place.name)
            return row.tip;
    for (const auto& row : ToolControls::table)
        if (name == row.place.name)
            return row.tip;
    // A row name ending in "_" is a prefix: "x_" answers for "x_7". Other names must match in
    // full.
    for (const auto& row : OtherControlTips::table)
        if (name == row.name || (name.startsWith (row.name) && juce::String (row.name).endsWithChar ('_')))
            return row.text;
    return {};
}

juce::String PanelTooltips::getTipFor (juce::Component& component)
{
    // No help while a mouse button is held, so a drag is not covered by it.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return {};
    // A control drawn by parts (a stepper's buttons are controls of their own) is found by the
    // nearest named one.
    for (auto* c = &component; c != nullptr && c != getParentComponent(); c = c->getParentComponent())
    {
        const auto name = c->getComponentID();
        const auto tip = tipForName (name);
        if (tip.isEmpty())
            continue;
        const bool input = name == PanelLayout::inputGain.name, output = name == PanelLayout::outputGain.name;
        if (auto* slider = dynamic_cast<PixelSlider*> (c); slider != nullptr && (input || output))
            return PanelTexts::gainReading (input ? "IN" : "OUT", (float) slider->value) + ": " + tip;
        return tip;
    }
    return {};
}

juce::StringArray PanelTooltips::linesOf (const juce::String& tip)
{
    juce::StringArray lines;
    juce::String line;
    for (const auto& word : juce::StringArray::fromTokens (tip, " ", ""))
    {
        // The 1 is the joining space: 40 characters plus a 3-letter word make 44 and fit, a
        // 4-letter word wraps. A single word over the limit is not split.
        if (line.isNotEmpty() && line.length() + 1 + word.length() > maxCharactersPerLine)
        {
            lines.add (line);
            line.clear();
        }
        line << (line.isEmpty() ? "" : " ") << word;
    }
    if (line.isNotEmpty())
        lines.add (line);
    return lines;
}

juce::Rectangle<int> PanelTooltips::Look::getTooltipBounds (const juce::String& tip, juce::Point<int> pointer, juce::Rectangle<int> area)
{
    const auto lines = linesOf (tip);
    int longest = 0;
    for (const auto& line : lines)
        longest = juce::jmax (longest, line.length());
    const int w = longest * font.glyphWidth + 2 * margin;
    // Two lines give 2 * 9 + 2 * 3 - 1 = 23 pixels.
    const int h = lines.size() * lineHeight + 2 * margin - 1;
    // Below and right of the pointer, kept inside the panel (above it near the bottom).
    const int x = juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - w), pointer.x - w / 4);
    // With the area's bottom at 231, a height of 23 and the pointer at 200, 235 is too low, so y
    // becomes 171.
    const int y = pointer.y + 12 + h <= area.getBottom() ? pointer.y + 12 : juce::jmax (area.getY(), pointer.y - 6 - h);
    return { x, y, w, h };
}

void PanelTooltips::Look::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (Palette::litBlue));
    g.drawRect (0, 0, width, height, 1);
    // Without a valid font sheet the box stays empty.
    if (! font.sheet.isValid())
        return;
    int y = margin;
    for (const auto& line : linesOf (text))
    {
        font.drawText (g, line, margin, y, juce::Colour (Palette::captionCream));
        y += lineHeight;
    }
}
