#include "widgets/WaveformPlayer.h"

#include "widgets/DisplayPainting.h"

#include <cmath>

WaveformPlayer::WaveformPlayer (const TakeView& takeToShow) : take (takeToShow)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true); // its picture covers every pixel
}

WaveformPlayer::Shown WaveformPlayer::shownNow() const noexcept
{
    const auto loop = take.loop();
    return { take.startPoint(), take.endPoint(), take.size(), zoom, loop.start, loop.end };
}

void WaveformPlayer::refresh()
{
    setInterceptsMouseClicks (take.size() > 0, false);
    if (! (shownNow() == shown))
        repaint();
}

int WaveformPlayer::deepestZoom (int takeSize, int width) noexcept
{
    if (width <= 0)
        return 16;
    const double deepest = std::ceil ((double) takeSize * columnsPerByteAtDeepest / (double) width);
    return deepest > 16.0 ? (int) deepest : 16;
}

int WaveformPlayer::ByteView::columnOf (int offset) const noexcept
{
    // Limited well outside the picture, so a far-off marker cannot overflow.
    const double column = std::floor (((double) offset - firstByte) / bytesPerColumn);
    return (int) juce::jlimit (-2.0, 1.0e7, column);
}

WaveformPlayer::ByteView WaveformPlayer::byteViewOf (const Shown& s) const noexcept
{
    const double size = (double) juce::jmax (0, s.takeSize);
    const double visible = size / juce::jmax (1.0, (double) s.zoom);
    const double first = (double) s.startPoint - visible * 0.1;
    const double firstByte = first < 0.0 ? 0.0 : juce::jmin (size - visible, first);
    const double width = (double) juce::jmax (1, getWidth());
    return { firstByte, visible > 0.0 ? visible / width : 1.0 };
}

void WaveformPlayer::mouseDown (const juce::MouseEvent& e)
{
    // The nearer loop marker follows the pointer; the end point only from near its own marker
    // with no loop marker as near (a loop ending at the take's end keeps the press).
    const auto view = byteView();
    const auto loop = take.loop();
    const int fromEnd = std::abs (e.x - juce::jmin (getWidth() - 1, view.columnOf (take.endPoint())));
    dragged = Dragged::none;
    if (loop.isOn())
    {
        const int fromLoopStart = std::abs (e.x - view.columnOf (loop.start));
        const int fromLoopEnd = std::abs (e.x - view.columnOf (loop.end));
        dragged = fromLoopEnd < fromLoopStart ? Dragged::loopEnd : Dragged::loopStart;
        if (fromEnd <= endMarkerReach && juce::jmin (fromLoopStart, fromLoopEnd) > endMarkerReach)
            dragged = Dragged::endPoint;
    }
    else if (fromEnd <= endMarkerReach)
    {
        dragged = Dragged::endPoint;
    }
    lastDragX = e.x;
    mouseDrag (e);
}

void WaveformPlayer::mouseDrag (const juce::MouseEvent& e)
{
    if (dragged == Dragged::none || getWidth() <= 0)
        return;
    const int direction = e.x > lastDragX ? 1 : (e.x < lastDragX ? -1 : 0);
    lastDragX = e.x;
    const auto view = byteView();
    const int column = juce::jlimit (0, getWidth(), e.x);
    const int offset = juce::jlimit (0, take.size(), (int) std::floor (view.firstByte + column * view.bytesPerColumn));
    if (dragged == Dragged::endPoint)
    {
        // The last column reaches the take's end.
        if (onEndDragged != nullptr)
            onEndDragged (column >= getWidth() - 1 ? take.size() : offset, direction);
        refresh();
        return;
    }

    auto loop = take.loop();
    if (! loop.isOn())
        return;
    (dragged == Dragged::loopEnd ? loop.end : loop.start) = offset;
    // The owner keeps the loop usable: even offsets from the start point, two bytes at least.
    if (onLoopDragged != nullptr)
        onLoopDragged (loop.start, loop.end, direction);
    refresh();
    if (onLoopMoved != nullptr)
        onLoopMoved();
}

void WaveformPlayer::loadOverview()
{
    repaint();
}

void WaveformPlayer::drawBytes (const ByteView& view, int w, int h)
{
    const int size = take.size();
    const int8_t* const bytes = take.bytes();
    columns.assign ((size_t) w, {});

    // Each byte lasts from its own column to the next byte's: a column no byte starts in shows
    // the byte running through it, and a column reaches back to the byte before its first, so
    // steps and risers join into one line. A column's bytes are found from its edges (checked
    // against columnOf, which the markers use), then scanned for their extremes alone.
    const auto firstByteOf = [&] (int x) {
        int i = juce::jlimit (0, size, (int) std::ceil (view.firstByte + x * view.bytesPerColumn));
        while (i > 0 && view.columnOf (i - 1) >= x)
            --i;
        while (i < size && view.columnOf (i) < x)
            ++i;
        return i;
    };
    int begin = firstByteOf (0);
    bool hasPrevious = begin > 0;
    int previous = hasPrevious ? bytes[begin - 1] : 0;
    for (int x = 0; x < w; ++x)
    {
        const int end = firstByteOf (x + 1);
        if (begin < end)
        {
            int low = bytes[begin], high = bytes[begin];
            for (int i = begin + 1; i < end; ++i)
            {
                low = juce::jmin (low, (int) bytes[i]);
                high = juce::jmax (high, (int) bytes[i]);
            }
            columns[(size_t) x] = hasPrevious ? ColumnExtent { juce::jmin (previous, low), juce::jmax (previous, high) }
                                              : ColumnExtent { low, high };
            previous = bytes[end - 1];
            hasPrevious = true;
        }
        else
        {
            columns[(size_t) x] = { previous, previous };
        }
        begin = end;
    }

    using namespace DisplayPainting;
    const auto rowOf = [h] (int v) { return rowFor ((1.0f - ((float) v / 127.0f + 1.0f) * 0.5f) * (float) h, h); };
    PixelWriter pixels (picture.image);
    TraceExtent extent (w, h);
    pixels.setColour (juce::Colour (traceGreen));
    for (int x = 0; x < w; ++x)
        drawTraceSegment (pixels, x, rowOf (columns[(size_t) x].high), x, rowOf (columns[(size_t) x].low), w, h, extent);
    drawGlow (pixels, extent, h);
}

void WaveformPlayer::paint (juce::Graphics& g)
{
    using namespace DisplayPainting;
    const int w = getWidth();
    const int h = getHeight();

    shown = shownNow();
    beginPicture (picture, w, h);

    const int size = shown.takeSize;
    if (size > 0 && take.bytes() != nullptr)
    {
        const int sp = shown.startPoint;
        const auto view = byteViewOf (shown);
        drawBytes (view, picture.image.getWidth(), picture.image.getHeight());

        // A kit's slots: dotted lines where each starts, under the other markers.
        if (const auto& slotStarts = take.kitStarts(); ! slotStarts.empty())
        {
            PixelWriter pixels (picture.image);
            pixels.setColour (juce::Colour (kitSlotColour));
            const int width = picture.image.getWidth(), height = picture.image.getHeight();
            for (const int slotStart : slotStarts)
                if (const int x = view.columnOf (slotStart); x >= 0 && x < width)
                    for (int y = 0; y < height; y += 2)
                        pixels.plot (x, y);
        }

        if (sp > 0)
        {
            juce::Graphics marks (picture.image);
            const int mx = view.columnOf (sp);
            if (mx >= 0 && mx <= w)
            {
                marks.setColour (juce::Colour (Palette::shade));
                marks.fillRect (0, 0, mx, h);
                marks.setColour (juce::Colour (Palette::startYellow));
                marks.fillRect (mx, 0, 1, h);
                marks.fillRect (mx, 0, 3, 6);
            }
        }

        if (shown.endPoint < size)
        {
            // Nothing after the end point is saved or played: shaded, with the start's yellow
            // marker, its flag pointing back into the saved part.
            juce::Graphics marks (picture.image);
            const int endColumn = view.columnOf (shown.endPoint);
            const int ex = juce::jlimit (-1, w, endColumn);
            marks.setColour (juce::Colour (Palette::shade));
            if (ex + 1 < w)
                marks.fillRect (ex + 1, 0, w - ex - 1, h);
            marks.setColour (juce::Colour (Palette::startYellow));
            if (endColumn >= 0 && endColumn <= w)
            {
                marks.fillRect (ex, 0, 1, h);
                marks.fillRect (ex - 2, 0, 3, 6);
            }
        }

        if (shown.loopEnd > shown.loopStart)
        {
            // What lies after the loop's end is never saved nor played: shaded like the part
            // before the start point. The flags stand at the foot, clear of the start's.
            juce::Graphics marks (picture.image);
            const int startX = view.columnOf (shown.loopStart);
            const int endColumn = view.columnOf (shown.loopEnd);
            const int endX = juce::jlimit (-1, w, endColumn);
            marks.setColour (juce::Colour (Palette::shade));
            if (endX + 1 < w)
                marks.fillRect (endX + 1, 0, w - endX - 1, h);
            marks.setColour (juce::Colour (loopMarkerColour));
            if (startX >= 0 && startX <= w)
            {
                marks.fillRect (startX, 0, 1, h);
                marks.fillRect (startX, h - 6, 3, 6);
            }
            if (endColumn >= 0 && endColumn <= w)
            {
                marks.fillRect (endX, 0, 1, h);
                marks.fillRect (endX - 2, h - 6, 3, 6);
            }
        }
    }

    showPicture (g, picture);
}
