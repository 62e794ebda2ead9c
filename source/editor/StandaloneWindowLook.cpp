#include "editor/StandaloneWindowLook.h"

StandaloneWindowLook::StandaloneWindowLook (juce::Component& panelToLeaveOut) : panel (panelToLeaveOut)
{
}

StandaloneWindowLook::~StandaloneWindowLook()
{
    cancelPendingUpdate();
    detach();
}

void StandaloneWindowLook::followPanel()
{
    triggerAsyncUpdate();
}

void StandaloneWindowLook::handleAsyncUpdate()
{
    auto* now = panel.findParentComponentOfClass<juce::ResizableWindow>();
    if (now == window.getComponent())
        return;

    detach();
    // Only a window that nobody gave a look of its own: the default one is a LookAndFeel_V4
    // with its default colours, which this look is too, so nothing else changes.
    if (now != nullptr && &now->getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel()
        && dynamic_cast<juce::LookAndFeel_V4*> (&now->getLookAndFeel()) != nullptr)
    {
        window = now;
        now->setLookAndFeel (this);
    }
}

void StandaloneWindowLook::detach()
{
    if (auto* attached = window.getComponent(); attached != nullptr && &attached->getLookAndFeel() == this)
        attached->setLookAndFeel (nullptr);
    window = nullptr;
}

namespace
{
/** Whether the component and every parent up to the window are visible. (Component::isShowing
    would also ask the display server whether the window is minimised: a round trip per paint.) */
bool visibleIn (const juce::Component& component, const juce::Component& window)
{
    for (auto* c = &component; c != &window; c = c->getParentComponent())
        if (c == nullptr || ! c->isVisible())
            return false;
    return true;
}
} // namespace

void StandaloneWindowLook::fillResizableWindowBackground (juce::Graphics& g, int w, int h,
                                                          const juce::BorderSize<int>& border,
                                                          juce::ResizableWindow& resizableWindow)
{
    juce::Graphics::ScopedSaveState saved (g);
    if (visibleIn (panel, resizableWindow))
        g.excludeClipRegion (resizableWindow.getLocalArea (&panel, panel.getLocalBounds()));
    LookAndFeel_V4::fillResizableWindowBackground (g, w, h, border, resizableWindow);
}
