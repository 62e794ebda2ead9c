#include "editor/WindowIcon.h"

#include "BinaryData.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace WindowIcon
{
bool showOnStandaloneWindow (juce::Component& editor)
{
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        return false;

    // The native window's icon (on X11 its _NET_WM_ICON), not a picture in JUCE's own title bar.
    auto* window = editor.getTopLevelComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return false;

    const auto icon = juce::ImageCache::getFromMemory (BinaryData::_48x48_png, BinaryData::_48x48_pngSize);
    if (! icon.isValid())
        return false;

    peer->setIcon (icon);
    return true;
}
} // namespace WindowIcon
