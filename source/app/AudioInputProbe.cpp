// The stand-alone app tells the session how to ask its audio device whether there is an input:
// JUCE's stand-alone holder owns the device manager, and only this program has one.

#include "app/AudioInputProbe.h"

#include "session/AudioInputWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

// JUCE's stand-alone header expects the juce namespace in use, as JUCE's own wrapper has it.
using namespace juce;
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
/** Opens again the device the app was using, as it was set up, once its server or card is back:
    the device types look again for what is there (JACK's server, ALSA's cards), and the device
    manager starts from the setup chosen this run, else the one stored at the last quit, else its
    default, exactly as at start. Only that device: the app does not wander to another. */
void rejoinAudioDevice()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr)
        return;
    auto& devices = holder->deviceManager;
    for (auto* type : devices.getAvailableDeviceTypes())
        type->scanForDevices();

    std::unique_ptr<juce::XmlElement> chosen = devices.createStateXml();
    if (chosen == nullptr && holder->settings.get() != nullptr)
        chosen = holder->settings->getXmlValue ("audioSetup");
    const bool hadNone = chosen == nullptr;
    devices.closeAudioDevice(); // the closed one would be taken for open with the same setup
    if (hadNone && devices.getCurrentAudioDeviceType() == "JACK")
    {
        // The default setup, as JUCE makes it, but without its trial devices: it opens one for
        // the input and one for the output to compare their rates, each a JACK client opened
        // and closed at once, and closing a client right after another left can hang in
        // libjack for good. JACK's input and output are one server, at one rate.
        const auto* type = devices.getCurrentDeviceTypeObject();
        const auto defaultName = [type] (bool input, int channels) {
            const auto names = type->getDeviceNames (input);
            return channels > 0 ? names[juce::jmax (0, type->getDefaultDeviceIndex (input))] : juce::String();
        };
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.inputDeviceName = defaultName (true, holder->getNumInputChannels());
        setup.outputDeviceName = defaultName (false, holder->getNumOutputChannels());
        devices.setAudioDeviceSetup (setup, false);
        return;
    }
    devices.initialise (holder->getNumInputChannels(), holder->getNumOutputChannels(), chosen.get(), hadNone);
}
} // namespace

void installAudioInputProbe()
{
    AudioInputWatch::setAppProbe ([]() -> std::optional<AudioInputWatch::Device> {
        auto* holder = juce::StandalonePluginHolder::getInstance();
        if (holder == nullptr)
            return std::nullopt; // the window is still being made
        const bool muted = (bool) holder->getMuteInputValue().getValue();
        auto* device = holder->deviceManager.getCurrentAudioDevice();
        if (device == nullptr)
            return AudioInputWatch::Device { false, 0, muted };
        return AudioInputWatch::Device { device->isOpen(), device->getActiveInputChannels().countNumberOfSetBits(), muted };
    });
    AudioInputWatch::setAppRejoin (rejoinAudioDevice);
}
