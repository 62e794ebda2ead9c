#pragma once

#include "editor/ParameterBindings.h"
#include "widgets/PixelButton.h"
#include "widgets/PixelFont.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class QuillbeckAudioProcessor;

/** The finetune on the panel, right of OPT: "<" a step down, ">" a step up, and between them the
    finetune now, "FINE +3", lit when it is not 0 (a click on it goes back to 0). The arrows go
    dark at -8 and +7. The value is the host parameter fineTune, bound as the note grid is: this
    shows it whenever it changes and each press is one change gesture. Message thread. */
class FineTuneStepper
{
public:
    explicit FineTuneStepper (QuillbeckAudioProcessor&);

    void addTo (juce::Component& panel);
    void setFont (PixelFont* captions);
    void layout();
    /** Shows a change the host made on another thread; the panel's timer calls it. */
    void refresh() { bound.refresh(); }

    /** "FINE 0", "FINE +3", "FINE -8". */
    static juce::String caption (int fineTune);

    PixelButton downButton, valueButton, upButton;

private:
    BoundParameter bound;

    int current() const;
    void set (int fineTune);
    /** Repaints only what changed. */
    void show (int fineTune);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FineTuneStepper)
};
