#include "editor/PanelTexts.h"

#include "engine/AmigaRate.h"

#include <cstdio>

namespace PanelTexts
{
juce::String fixed (double value, int decimals)
{
    // snprintf in the C locale the program runs in (JUCE never changes it): "." and no grouping.
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

juce::String recordingFinished (int sampleCount, float recordedRate)
{
    return "RECORDED: " + juce::String (sampleCount) + " SAMPLES @ " + juce::String ((int) recordedRate) + " Hz";
}

juce::String recordingElapsed (int captureLength, float rate)
{
    return "REC " + fixed ((double) ((float) captureLength / rate), 1) + "s";
}

juce::String infoLine (bool pal, float rate, int noteIndex)
{
    return juce::String (pal ? "PAL" : "NTSC") + " | " + fixed ((double) rate, 2) + " Hz | "
         + AmigaRate::NoteNames[(size_t) AmigaRate::clampNote (noteIndex)];
}

juce::String sampleInfo (bool pal, float recordedRate, int sampleCount)
{
    const double seconds = recordedRate > 0.0f ? (double) sampleCount / (double) recordedRate : 0.0;
    return juce::String (pal ? "PAL" : "NTSC") + " | " + juce::String ((int) recordedRate) + " Hz | "
         + juce::String (sampleCount) + " samples | " + fixed (seconds, 2) + "s";
}
} // namespace PanelTexts
