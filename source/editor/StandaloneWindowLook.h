#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The stand-alone window's own look, except that it fills its background only where the panel
    does not cover it. The window cannot tell that the panel is opaque once the panel is scaled
    (JUCE leaves transformed children out of the obscured area), so at 2x every repaint of the
    scope first filled the same 1000 x 140 pixels in the window's colour and then covered them.

    The panel attaches it when it joins a stand-alone window and takes it back when it goes; a
    plug-in host's windows are never touched. Message thread only. */
class StandaloneWindowLook : public juce::LookAndFeel_V4,
                             private juce::AsyncUpdater
{
public:
    /** panel: opaque, it paints every pixel of its (transformed) bounds. */
    explicit StandaloneWindowLook (juce::Component& panel);
    ~StandaloneWindowLook() override;

    /** After the panel moved: takes over the look of the window the panel now sits in, if that
        window still has the default look, and gives it back to a window the panel has left. Done
        from the message loop, since a window whose look changes lays out its content again,
        which it must not do in the middle of taking the content in or out. */
    void followPanel();
    using juce::AsyncUpdater::handleUpdateNowIfNeeded;

    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;

private:
    void handleAsyncUpdate() override;
    void detach();

    juce::Component& panel;
    juce::Component::SafePointer<juce::ResizableWindow> window;
};
