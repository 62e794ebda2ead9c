#pragma once

#include "widgets/DisplayPainting.h"
#include "widgets/Palette.h"
#include "widgets/TakeView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The finished recording drawn from its own bytes: each pixel column spans the lowest and the
    highest byte it covers (joined to the column before), so every byte is in sight at any zoom;
    zoomed in past one byte per column the bytes become steps. The part before the start point is
    shaded with a yellow marker at it; zoom magnifies down to a few bytes across the view and
    follows the start point. An end point before the take's end is a yellow marker too (its flag
    pointing back), with the part after it shaded; it is dragged from near its marker (the
    take's last byte when none was set) unless a loop marker is as near. With a loop on the take,
    its two ends are cream markers (flags at the foot), the part after its end, which is not
    saved, is shaded too, and the nearer of them follows a drag elsewhere. A kit's slots are dotted
    blue lines where each starts. Message thread only. */
class WaveformPlayer : public juce::Component
{
public:
    /** The deepest zoom shows this many columns for each byte. */
    static constexpr int columnsPerByteAtDeepest = 8;

    explicit WaveformPlayer (const TakeView& takeToShow);
    ~WaveformPlayer() override = default;

    /** The take's bytes changed: draw them anew. */
    void loadOverview();

    /** The highest zoom worth having for a take of `takeSize` bytes in `width` columns: 16, or
        more until one byte spans columnsPerByteAtDeepest columns. */
    static int deepestZoom (int takeSize, int width) noexcept;

    /** The bytes the view shows: column x holds the bytes i with
        floor ((i - firstByte) / bytesPerColumn) == x; a marker stands in its byte's column. */
    struct ByteView
    {
        double firstByte = 0.0, bytesPerColumn = 1.0;
        int columnOf (int offset) const noexcept;
    };
    ByteView byteView() const noexcept { return byteViewOf (shownNow()); }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    /** Repaints only when the start or end point, the take's length, the loop or the zoom
        differ from what the view showed last (new bytes of the same length are announced with
        loadOverview, which repaints); takes the mouse while there is a take. */
    void refresh();

    /** A drag asks for the loop's ends to move (direction: -1 left, +1 right); the owner sets
        the loop (kept usable for the take), and the view shows it from its next refresh. */
    std::function<void (int loopStart, int loopEnd, int direction)> onLoopDragged;
    /** A drag asks for the end point to move. */
    std::function<void (int endPoint, int direction)> onEndDragged;
    /** Called after a drag moved the loop. */
    std::function<void()> onLoopMoved;

    static constexpr juce::uint32 loopMarkerColour = Palette::captionCream;
    static constexpr juce::uint32 kitSlotColour = Palette::litBlue;

    float zoom = 1.0f; // 1 to deepestZoom, set by the editor
    juce::Image& waveImage = picture.image;

private:
    const TakeView& take;
    DisplayPainting::Picture picture;

    struct Shown
    {
        int startPoint = -1;
        int endPoint = -1;
        int takeSize = -1;
        float zoom = 0.0f;
        int loopStart = 0, loopEnd = 0;
        bool operator== (const Shown& other) const noexcept
        {
            return startPoint == other.startPoint && endPoint == other.endPoint && takeSize == other.takeSize && zoom == other.zoom
                && loopStart == other.loopStart && loopEnd == other.loopEnd;
        }
    };
    Shown shownNow() const noexcept;
    Shown shown;

    /** The view starts a tenth of its width before the start point, within the take. */
    ByteView byteViewOf (const Shown&) const noexcept;
    void drawBytes (const ByteView&, int w, int h);
    /** Lowest and highest byte of each column, joined to the column before. */
    struct ColumnExtent
    {
        int low = 0, high = 0;
    };
    std::vector<ColumnExtent> columns;
    enum class Dragged { none, loopStart, loopEnd, endPoint };
    Dragged dragged = Dragged::none;
    int lastDragX = 0;
    /** Within this many columns of the end marker a press takes the end point. */
    static constexpr int endMarkerReach = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPlayer)
};
