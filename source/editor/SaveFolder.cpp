#include "editor/SaveFolder.h"

// The stand-alone wrapper's holder owns the app's settings file; its header wants the modules it
// builds on included first.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace SaveFolder
{
namespace
{
constexpr const char* settingsKey = "lastSaveFolder";

juce::File& rememberedThisProcess()
{
    static juce::File folder;
    return folder;
}

/** The stand-alone app's own settings file; null in a plug-in. */
juce::PropertySet* standaloneSettings()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    return holder != nullptr ? holder->settings.get() : nullptr;
}
} // namespace

juce::File whereToOpen()
{
    juce::File remembered = rememberedThisProcess();
    if (auto* settings = standaloneSettings(); settings != nullptr && settings->containsKey (settingsKey))
        remembered = juce::File (settings->getValue (settingsKey));
    if (remembered != juce::File() && remembered.isDirectory())
        return remembered;

    // On Linux the desktop folder often does not exist, and the dialog would then offer a file
    // named Desktop in the home folder; a missing desktop counts as none, and home is used.
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    if (desktop.isDirectory())
        return desktop;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void remember (const juce::File& savedFile)
{
    const auto folder = savedFile.getParentDirectory();
    rememberedThisProcess() = folder;
    if (auto* settings = standaloneSettings())
        settings->setValue (settingsKey, folder.getFullPathName());
}
} // namespace SaveFolder
