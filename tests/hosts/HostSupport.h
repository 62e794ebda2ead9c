#pragma once

// Loading built plug-in bundles the way a DAW does, and the small chores every host test repeats.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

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

/** A host's audio settings: its rate, the blocks it sends and the largest it announced. */
struct AudioSettings
{
    double rate;
    int block;
    int announced;

    std::string describe() const;
};

/** 44.1, 48 and 96 kHz with blocks of 1, 32, 512 and 4096, each announced exactly and (when
    smaller) with 4096 announced: a DAW announces its largest block and may then send less.
    VST3 and LV2 (boundedBlockLength) both forbid a longer block than announced, and JUCE's VST3
    wrapper answers one with silence; longer blocks are covered by the processor's own tests. */
std::vector<AudioSettings> everyHostAudioSetting();
} // namespace HostSupport
