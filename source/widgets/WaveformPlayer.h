#pragma once

#include "widgets/DisplayPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class QuillbeckAudioProcessor;

/** The finished recording as a green line from a 500-value overview, with the part before the
    start point shaded and a yellow marker at it; zoom magnifies up to 16 times and follows the
    start point. Message thread only. */
class WaveformPlayer : public juce::Component
{
public:
    static constexpr int overviewSize = 500;

    explicit WaveformPlayer (QuillbeckAudioProcessor& processorToShow);
    ~WaveformPlayer() override = default;

    /** Rebuilds the overview from the recording (one sample every size / 500). An empty recording
        keeps the previous overview. */
    void loadOverview();

    void paint (juce::Graphics&) override;

    /** Repaints only when the start point, the take's length or the zoom differ from what the
        view showed last (the overview changes only through loadOverview, which repaints). */
    void refresh();

    float zoom = 1.0f; // 1 to 16, set by the editor
    std::vector<float> overview;
    juce::Image& waveImage = picture.image;

private:
    QuillbeckAudioProcessor& processor;
    DisplayPainting::Picture picture;

    struct Shown
    {
        int startPoint = -1;
        int takeSize = -1;
        float zoom = 0.0f;
        bool operator== (const Shown& other) const noexcept
        {
            return startPoint == other.startPoint && takeSize == other.takeSize && zoom == other.zoom;
        }
    };
    Shown shownNow() const noexcept;
    Shown shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPlayer)
};
