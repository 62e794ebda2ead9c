#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a window drawing where the display reports no vertical blank.

    On Windows, JUCE 7.0.5 holds a window's repaints until the next vertical blank of its screen,
    which it learns from DXGI. Where DXGI knows no output for the screen (Wine on a virtual X
    display, some remote and virtual machines) no blank ever comes, and after its first picture the
    window is never drawn again. Where blanks come (every Linux window, a Windows desktop) this
    does nothing; once none has come for a while, each `tick` from the component's own timer hands
    the held repaints to the window itself. */
class RepaintsWithoutVBlank
{
public:
    explicit RepaintsWithoutVBlank (juce::Component& windowContent)
        : content (windowContent),
          blanks (&windowContent, [this] { lastBlank = juce::Time::getMillisecondCounter(); })
    {
    }

    void tick()
    {
        if (juce::Time::getMillisecondCounter() - lastBlank < patienceMs)
            return;
        if (auto* peer = content.getPeer())
            peer->performAnyPendingRepaintsNow();
    }

private:
    static constexpr juce::uint32 patienceMs = 250; // several blanks at any refresh rate

    juce::Component& content;
    juce::uint32 lastBlank = juce::Time::getMillisecondCounter();
    juce::VBlankAttachment blanks;
};
