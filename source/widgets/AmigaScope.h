#pragma once

#include "widgets/DisplayPainting.h"
#include "widgets/ScopeFeed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The oscilloscope: the latest held values as a one-pixel green trace on a dim grid, triggered
    on a rising zero crossing, between two level meters fed by the peak level. Reads its feed
    without a lock; message thread only. */
class AmigaScope : public juce::Component
{
public:
    static constexpr int snapshotSize = 2048;
    static constexpr int windowSize = 1024;
    static constexpr int meterWidth = 8;

    explicit AmigaScope (const ScopeFeed& feedToShow);
    ~AmigaScope() override = default;

    void paint (juce::Graphics&) override;

    /** Repaints only when what the scope would show differs from what it showed last: another
        trace window or another peak. The panel's timer calls it every tick. */
    void refresh();

    juce::Image& scopeImage = picture.image; // off-screen picture, kept between paints

private:
    const ScopeFeed& feed;
    DisplayPainting::Picture picture;

    /** The newest values of the ring and the window the trace starts at, read lock-free. */
    struct View
    {
        std::vector<float> snapshot = std::vector<float> ((size_t) snapshotSize);
        int trigger = 0;
        float peak = 0.0f;
        const float* window() const noexcept { return snapshot.data() + trigger; }
    };
    void takeView (View&) const noexcept;
    bool showsTheSame (const View& a, const View& b) const noexcept;

    View current, painted; // what the next paint shows, and what the last paint showed
    bool paintedOnce = false;

    void drawMeter (juce::Graphics& g, int stripX, int barX, float peak) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmigaScope)
};
