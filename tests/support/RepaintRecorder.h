#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

/** Collects every area a component asks to have repainted (its own repaint calls and those of
    its children, in its own coordinates), as a window would, and paints just those areas into a
    kept frame as a window's peer does. Lets a test or benchmark see what a tick invalidates and
    check that painting only that gives the same pixels as painting everything.

    Attach it to a visible, parentless component; it detaches itself when destroyed. */
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& componentToWatch) : component (componentToWatch)
    {
        component.setCachedComponentImage (new Invalidations (*this)); // the component owns it
    }

    ~RepaintRecorder() { component.setCachedComponentImage (nullptr); }

    /** Everything asked for since the last take, and forgets it. */
    juce::RectangleList<int> takeRequests()
    {
        auto requests = pending;
        pending.clear();
        return requests;
    }

    /** Paints the whole component into the frame at this scale, as a window's first paint. */
    void paintWholeFrame (int scale)
    {
        pending.clear();
        frame = juce::Image (juce::Image::ARGB, component.getWidth() * scale, component.getHeight() * scale, true,
                             juce::SoftwareImageType());
        paintInto (component.getLocalBounds(), scale);
    }

    /** Paints the areas asked for since the last paint into the kept frame, each cleared first as
        a window's peer clears them, and returns them (in the component's coordinates). The frame
        is made anew, and all of it painted, when the component's size changed. */
    juce::RectangleList<int> paintRequestedAreas (int scale)
    {
        if (! frame.isValid() || frame.getWidth() != component.getWidth() * scale
            || frame.getHeight() != component.getHeight() * scale)
        {
            paintWholeFrame (scale);
            return juce::RectangleList<int> (component.getLocalBounds());
        }

        auto region = takeRequests();
        region.clipTo (component.getLocalBounds());
        if (! region.isEmpty())
            paintInto (region, scale);
        return region;
    }

    /** Pixels in a region at a scale. */
    static long long pixelsIn (const juce::RectangleList<int>& region, int scale)
    {
        long long pixels = 0;
        for (const auto& area : region)
            pixels += (long long) area.getWidth() * area.getHeight() * scale * scale;
        return pixels;
    }

    const juce::Image& getFrame() const { return frame; }

private:
    void paintInto (const juce::RectangleList<int>& region, int scale)
    {
        {
            juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::writeOnly);
            for (const auto& area : region)
                for (int y = area.getY() * scale; y < area.getBottom() * scale; ++y)
                    std::memset (pixels.getPixelPointer (area.getX() * scale, y), 0,
                                 (size_t) (area.getWidth() * scale * pixels.pixelStride));
        }
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.reduceClipRegion (region);
        component.paintEntireComponent (g, true);
    }

    // Hears the component's invalidations; painting stays the component's own.
    struct Invalidations : juce::CachedComponentImage
    {
        explicit Invalidations (RepaintRecorder& recorderToTell) : recorder (recorderToTell) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            recorder.pending.add (recorder.component.getLocalBounds());
            return false;
        }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            recorder.pending.add (area);
            return false;
        }
        void releaseResources() override {}
        RepaintRecorder& recorder;
    };

    juce::Component& component;
    juce::RectangleList<int> pending;
    juce::Image frame;
};
