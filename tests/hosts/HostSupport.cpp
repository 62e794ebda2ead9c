/*
 * Finds and loads the plug-in bundles under test and provides small helpers for driving an
 * instance. loadPlugin turns a Bundle into build-time paths, lets the matching JUCE format scan
 * them and creates the first plug-in found. The other helpers work on an instance that is already
 * loaded, or list the audio settings to try.
 */
#include "HostSupport.h"

namespace HostSupport
{
namespace
{
struct BundlePaths
{
    const char* vst3BinaryFolder;
    const char* lv2Bundle;
    const char* lv2Uri;
};

BundlePaths pathsOf (Bundle bundle)
{
    // Any value other than emptyProbe gets the QUILLBECK paths.
    if (bundle == Bundle::emptyProbe)
        return { EMPTY_PROBE_VST3_BINARY_FOLDER, EMPTY_PROBE_LV2_BUNDLE, EMPTY_PROBE_LV2_URI };
    return { QUILLBECK_VST3_BINARY_FOLDER, QUILLBECK_LV2_BUNDLE, QUILLBECK_LV2_URI };
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const std::string& format, double rate, int block, Bundle bundle)
{
    const auto paths = pathsOf (bundle);
    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();

    juce::OwnedArray<juce::PluginDescription> found;
    // Formats whose name differs are skipped, so an unknown name ends with nothing found. For
    // VST3, two steps up from the binary folder lead past Contents to the bundle itself. The LV2
    // search may turn up other bundles in the same folder, so the URI picks out the wanted one.
    for (auto* f : manager.getFormats())
    {
        if (f->getName() != juce::String (format))
            continue;
        // The .vst3 bundle holds the binary in Contents/<architecture>; the LV2 bundle sits in a
        // folder that is searched as a DAW searches its LV2 path.
        if (format == "VST3")
            f->findAllTypesForFile (found, juce::File (paths.vst3BinaryFolder).getParentDirectory()
                                               .getParentDirectory().getFullPathName());
        else
            for (const auto& uri : f->searchPathsForPlugins (juce::FileSearchPath (juce::File (paths.lv2Bundle).getParentDirectory().getFullPathName()), false, false))
                if (uri == paths.lv2Uri)
                    f->findAllTypesForFile (found, uri);
    }
    // Null means that no plug-in was found; nothing is logged in this case.
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    // A failed creation also returns null, but with its reason in the log. Callers must check the
    // result either way.
    auto instance = manager.createPluginInstance (*found[0], rate, block, error);
    if (error.isNotEmpty())
        juce::Logger::writeToLog ("loading " + juce::String (format) + ": " + error);
    return instance;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The first match wins, and the pointer belongs to the plug-in, so it must not outlive it.
    // Names are requested with a limit of 100 characters; a longer one may come back shortened and
    // fail to match.
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

void runOneBlock (juce::AudioPluginInstance& plugin)
{
    // Must precede processBlock, and its 512 samples match the size of the silent buffer below.
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::string AudioSettings::describe() const
{
    return std::to_string ((int) rate) + " Hz, blocks of " + std::to_string (block) + " with " + std::to_string (announced)
           + " announced";
}

// Gives 21 settings, seven per rate: four block sizes announced as they are, and the three below
// 4096 again with 4096 announced, as when a host sends less than it promised. 4096 is not
// repeated, since both entries would be equal.
std::vector<AudioSettings> everyHostAudioSetting()
{
    std::vector<AudioSettings> settings;
    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 1, 32, 512, 4096 })
        {
            settings.push_back ({ rate, block, block });
            if (block < 4096)
                settings.push_back ({ rate, block, 4096 });
        }
    return settings;
}
} // namespace HostSupport
