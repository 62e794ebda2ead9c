#pragma once

#include "widgets/DisplayPainting.h"
#include "widgets/Palette.h"
#include "widgets/TakeView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The finished recording as a green line from a 500-value overview, with the part before the
    start point shaded and a yellow marker at it; zoom magnifies up to 16 times and follows the
    start point. With a loop on the take, its two ends are cream markers (flags at the foot), the
    part after its end, which is not saved, is shaded too, and the markers are dragged with the
    mouse; without a loop the view ignores the mouse. Message thread only. */
class WaveformPlayer : public juce::Component
{
public:
    static constexpr int overviewSize = 500;

    explicit WaveformPlayer (const TakeView& takeToShow);
    ~WaveformPlayer() override = default;

    /** Rebuilds the overview from the recording (one sample every size / 500). An empty recording
        keeps the previous overview. */
    void loadOverview();

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** Repaints only when the start point, the take's length, the loop or the zoom differ from
        what the view showed last (the overview changes only through loadOverview, which
        repaints); takes the mouse only while there is a loop to drag. */
    void refresh();

    /** A drag asks for the loop's ends to move; the owner sets the loop (kept usable for the
        take), and the view shows it from its next refresh. */
    std::function<void (int loopStart, int loopEnd)> onLoopDragged;
    /** Called after a drag moved the loop. */
    std::function<void()> onLoopMoved;

    static constexpr juce::uint32 loopMarkerColour = Palette::captionCream;

    float zoom = 1.0f; // 1 to 16, set by the editor
    std::vector<float> overview;
    juce::Image& waveImage = picture.image;

private:
    const TakeView& take;
    DisplayPainting::Picture picture;

    struct Shown
    {
        int startPoint = -1;
        int takeSize = -1;
        float zoom = 0.0f;
        int loopStart = 0, loopEnd = 0;
        bool operator== (const Shown& other) const noexcept
        {
            return startPoint == other.startPoint && takeSize == other.takeSize && zoom == other.zoom
                && loopStart == other.loopStart && loopEnd == other.loopEnd;
        }
    };
    Shown shownNow() const noexcept;
    Shown shown;

    /** The part of the take the view shows, as fractions of it. */
    struct View
    {
        float start = 0.0f, span = 1.0f;
    };
    View viewOf (const Shown&) const noexcept;
    /** The column of a byte offset, as the start marker's; outside [0, 1] of the width when the
        offset lies outside the view. */
    float positionOf (int offset, const Shown&, const View&) const noexcept;
    bool draggingLoopEnd = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPlayer)
};
