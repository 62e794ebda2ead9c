#pragma once

#include <juce_core/juce_core.h>

/** The texts the panel shows, built in the C locale ("." as decimal point, no grouping). */
namespace PanelTexts
{
/** "RECORDED: n SAMPLES @ r Hz" (upper-cased by setStatus), r truncated. */
juce::String recordingFinished (int sampleCount, float recordedRate);

/** "REC t s" with t = captureLength / rate to one decimal. */
juce::String recordingElapsed (int captureLength, float rate);

/** "PAL | 8287.14 Hz | C2": current clock, rate to two decimals, note. */
juce::String infoLine (bool pal, float rate, int noteIndex);

/** "PAL | 8287 Hz | 24862 samples | 3.00s" for the finished recording. */
juce::String sampleInfo (bool pal, float recordedRate, int sampleCount);

/** A number with exactly this many decimals, rounded. */
juce::String fixed (double value, int decimals);
} // namespace PanelTexts
