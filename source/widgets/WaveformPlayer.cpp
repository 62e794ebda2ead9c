#include "widgets/WaveformPlayer.h"

#include "widgets/DisplayPainting.h"

WaveformPlayer::WaveformPlayer (const TakeView& takeToShow) : take (takeToShow)
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true); // its picture covers every pixel
}

WaveformPlayer::Shown WaveformPlayer::shownNow() const noexcept
{
    const auto loop = take.loop();
    return { take.startPoint(), take.size(), zoom, loop.start, loop.end };
}

void WaveformPlayer::refresh()
{
    setInterceptsMouseClicks (take.loop().isOn(), false);
    if (! (shownNow() == shown))
        repaint();
}

WaveformPlayer::View WaveformPlayer::viewOf (const Shown& s) const noexcept
{
    const float fraction = s.takeSize > 0 ? (float) s.startPoint / (float) s.takeSize : 0.0f;
    const float span = 1.0f / zoom;
    const float m = fraction - span * 0.1f;
    return { m < 0.0f ? 0.0f : juce::jmin (1.0f - span, m), span };
}

float WaveformPlayer::positionOf (int offset, const Shown& s, const View& view) const noexcept
{
    const float fraction = s.takeSize > 0 ? (float) offset / (float) s.takeSize : 0.0f;
    return (fraction - view.start) / view.span;
}

void WaveformPlayer::mouseDown (const juce::MouseEvent& e)
{
    // The nearer marker follows the pointer.
    const auto loop = take.loop();
    if (! loop.isOn())
        return;
    const auto now = shownNow();
    const auto view = viewOf (now);
    const float w = (float) getWidth();
    const float startX = w * positionOf (loop.start, now, view), endX = w * positionOf (loop.end, now, view);
    draggingLoopEnd = std::abs ((float) e.x - endX) < std::abs ((float) e.x - startX);
    mouseDrag (e);
}

void WaveformPlayer::mouseDrag (const juce::MouseEvent& e)
{
    auto loop = take.loop();
    if (! loop.isOn() || getWidth() <= 0)
        return;
    const auto now = shownNow();
    const auto view = viewOf (now);
    const float fraction = view.start + juce::jlimit (0.0f, 1.0f, (float) e.x / (float) getWidth()) * view.span;
    const int offset = (int) (fraction * (float) now.takeSize);
    (draggingLoopEnd ? loop.end : loop.start) = offset;
    // The owner keeps the loop usable: even offsets from the start point, two bytes at least.
    if (onLoopDragged != nullptr)
        onLoopDragged (loop.start, loop.end);
    refresh();
    if (onLoopMoved != nullptr)
        onLoopMoved();
}

void WaveformPlayer::loadOverview()
{
    overview.resize ((size_t) overviewSize, 0.0f);
    repaint();

    const int size = take.size();
    const int8_t* const bytes = take.bytes();
    if (size == 0)
        return;

    // A plain decimation, one sample every step; a short take repeats its last sample.
    int step = size / overviewSize;
    if (step < 2)
        step = 1;
    for (int k = 0; k < overviewSize; ++k)
        overview[(size_t) k] = (float) bytes[juce::jmin (size - 1, step * k)] / 127.0f;
}

void WaveformPlayer::paint (juce::Graphics& g)
{
    using namespace DisplayPainting;
    const int w = getWidth();
    const int h = getHeight();

    shown = shownNow();
    beginPicture (picture, w, h);

    if (! overview.empty())
    {
        const int sp = shown.startPoint;
        const int size = shown.takeSize;
        const auto view = viewOf (shown);
        const float span = view.span;
        const float viewStart = view.start;

        const int n = (int) overview.size();
        const auto indexAt = [&] (int x) {
            const float position = ((float) x / (float) w * span + viewStart) * (float) n;
            return ! (position >= 0.0f) ? 0 : (position >= (float) (n - 1) ? n - 1 : (int) position);
        };
        const auto rowOf = [&] (float v) { return rowFor ((1.0f - (v + 1.0f) * 0.5f) * (float) h, h); };

        {
            PixelWriter pixels (picture.image);
            TraceExtent extent (w, h);
            pixels.setColour (juce::Colour (traceGreen));
            for (int x = 0; x <= w - 2; ++x)
                drawTraceSegment (pixels, x, rowOf (overview[(size_t) indexAt (x)]), x + 1,
                                  rowOf (overview[(size_t) indexAt (x + 1)]), w, h, extent);
            drawGlow (pixels, extent, h);
        }

        if (sp > 0 && size > 0)
        {
            juce::Graphics marks (picture.image);
            const float pos = positionOf (sp, shown, view);
            if (pos >= 0.0f && pos <= 1.0f)
            {
                const int mx = (int) ((float) w * pos);
                marks.setColour (juce::Colour (Palette::shade));
                marks.fillRect (0, 0, mx, h);
                marks.setColour (juce::Colour (Palette::startYellow));
                marks.fillRect (mx, 0, 1, h);
                marks.fillRect (mx, 0, 3, 6);
            }
        }

        if (shown.loopEnd > shown.loopStart && size > 0)
        {
            // What lies after the loop's end is never saved nor played: shaded like the part
            // before the start point. The flags stand at the foot, clear of the start's.
            juce::Graphics marks (picture.image);
            const float endPos = positionOf (shown.loopEnd, shown, view);
            const float startPos = positionOf (shown.loopStart, shown, view);
            const int endX = endPos < 0.0f ? -1 : (endPos > 1.0f ? w : (int) ((float) w * endPos));
            marks.setColour (juce::Colour (Palette::shade));
            if (endX + 1 < w)
                marks.fillRect (endX + 1, 0, w - endX - 1, h);
            marks.setColour (juce::Colour (loopMarkerColour));
            if (startPos >= 0.0f && startPos <= 1.0f)
            {
                const int x = (int) ((float) w * startPos);
                marks.fillRect (x, 0, 1, h);
                marks.fillRect (x, h - 6, 3, 6);
            }
            if (endPos >= 0.0f && endPos <= 1.0f)
            {
                marks.fillRect (endX, 0, 1, h);
                marks.fillRect (endX - 2, h - 6, 3, 6);
            }
        }
    }

    showPicture (g, picture);
}
