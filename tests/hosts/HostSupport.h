#pragma once

// Loading built plug-in bundles the way a DAW does, and the small chores every host test repeats.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace HostSupport
{
/** Which built bundle to load: QUILLBECK itself, or the empty plug-in built the same way that
    measures what JUCE's own wrappers cost. */
enum class Bundle
{
    quillbeck,
    emptyProbe
};

/** Scans the bundle's folder with the named format ("VST3" or "LV2") and creates an instance;
    nullptr when the scan finds nothing. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const std::string& format, double rate, int block,
                                                       Bundle bundle = Bundle::quillbeck);

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

/** Prepares for 48 kHz and runs one silent block: an LV2 plug-in hears of parameter changes and
    reports restored values to its host only while it runs. */
void runOneBlock (juce::AudioPluginInstance& plugin);

juce::MemoryBlock stateOf (juce::AudioProcessor& processor);
} // namespace HostSupport
