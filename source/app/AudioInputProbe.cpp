// The stand-alone app tells the session how to ask its audio device whether there is an input:
// JUCE's stand-alone holder owns the device manager, and only this program has one.

#include "app/AudioInputProbe.h"

#include "session/AudioInputWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

// JUCE's stand-alone header expects the juce namespace in use, as JUCE's own wrapper has it.
using namespace juce;
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

void installAudioInputProbe()
{
    AudioInputWatch::setAppProbe ([]() -> std::optional<AudioInputWatch::Device> {
        auto* holder = juce::StandalonePluginHolder::getInstance();
        if (holder == nullptr)
            return std::nullopt; // the window is still being made
        auto* device = holder->deviceManager.getCurrentAudioDevice();
        if (device == nullptr)
            return AudioInputWatch::Device {};
        return AudioInputWatch::Device { device->isOpen(), device->getActiveInputChannels().countNumberOfSetBits() };
    });
}
