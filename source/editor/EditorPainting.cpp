// What lies behind the controls: background, artwork, and the status and info bars.

#include "editor/QuillbeckAudioProcessorEditor.h"

#include "widgets/CrispImage.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour statusGreen { Palette::statusGreen };
const juce::Colour alertRed { Palette::alertRed };
// The info line reads on the black bar in the panel's cream caption colour, in amber while the
// note is one a real Amiga cannot play.
const juce::Colour infoCream { Palette::captionCream };
const juce::Colour warningAmber { Palette::meterAmber };
} // namespace

void QuillbeckAudioProcessorEditor::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (juce::Colour (Palette::panelBackground));

    if (panelImage.isValid())
        panelImageAtScale.draw (g, panelImage, 0, 0);

    if (! smallFont.sheet.isValid())
        return;

    const juce::Rectangle<int> statusBar (50, statusLineY, w - 100, 10);
    const juce::Rectangle<int> infoBar (50, infoLineY, w - 100, 10);

    g.setColour (juce::Colours::black);
    g.fillRect (statusBar);
    smallFont.drawText (g, statusText, 54, statusLineY + 1, statusAlert ? alertRed : statusGreen);

    g.setColour (juce::Colours::black);
    g.fillRect (infoBar);
    smallFont.drawText (g, infoText, 54, infoLineY + 1, infoUnsafe ? warningAmber : infoCream);

    if (sampleViewVisible && sampleInfoText.isNotEmpty())
    {
        g.setColour (juce::Colours::black);
        g.fillRect (statusBar);
        g.fillRect (infoBar);
        smallFont.drawTextCentred (g, sampleInfoText, { 0, infoLineY + 1, w, 8 }, statusGreen);

        // The upper bar says what happened last: what a sample tool did or where START stands,
        // or the status (a file saved or loaded, a take recorded, an alert).
        if (toolTextIsNewest)
            smallFont.drawText (g, sampleToolText, 54, statusLineY + 1, statusGreen);
        else
            smallFont.drawText (g, statusText, 54, statusLineY + 1, statusAlert ? alertRed : statusGreen);
    }
}
