#pragma once

#include "widgets/PixelButton.h"
#include "widgets/PixelFont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class QuillbeckAudioProcessor;

/** The sample view's tools, for a take made ready for a tracker before it is saved:
    - LOOP puts a loop on the take, over everything that is saved, or takes it off; its ends are
      then dragged in the waveform view.
    - NORM normalises the take (its peak to full scale) or puts it back as recorded.
    - SNAP makes START and END move in whole 256-byte steps, the steps ProTracker's sample-offset
      command 9xx reaches; pressed again it reads ZERO: START, END and the loop's ends land on
      zero crossings; a third press turns it off.
    - TOOLS shows the take's tools (TakeToolsPage) in the note grid's place, or the notes again.
    What each tool does is the session's; this class shows the buttons and forwards the presses.
    LOOP, NORM and TOOLS stand left of the waveform, SNAP right of the start slider. What a tool
    did is handed to onMessage, for the sample view's upper bar. Message thread. */
class SampleViewTools
{
public:
    explicit SampleViewTools (QuillbeckAudioProcessor&);

    /** Adds the buttons to the panel, hidden. */
    void addTo (juce::Component& panel);
    void setFont (PixelFont* captions);
    void setVisible (bool shouldBeVisible);
    void layout();

    /** Lights the buttons as the take and the view are; repaints only what changed. */
    void refresh();
    /** TOOLS is lit while the tools' page is up (the panel's to say). */
    void setToolsShown (bool shown);

    PixelButton loopButton, normaliseButton, snapButton, toolsButton;

    std::function<void (const juce::String&)> onMessage;
    std::function<void()> onTakeChanged; // the take's bytes changed
    std::function<void()> onSnapChanged;
    std::function<void()> onToolsPressed;

private:
    QuillbeckAudioProcessor& processor;
    bool toolsShown = false;

    void onLoopPressed();
    void onNormalisePressed();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleViewTools)
};
