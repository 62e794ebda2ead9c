#include "session/AudioInputWatch.h"

#include "engine/AmigaEngine.h"

namespace
{
AudioInputWatch::Probe& appProbe()
{
    static AudioInputWatch::Probe probe;
    return probe;
}
} // namespace

AudioInputWatch::AudioInputWatch (const AmigaEngine& audioEngine) : engine (audioEngine), probe (appProbe()) {}

void AudioInputWatch::setAppProbe (Probe newProbe)
{
    appProbe() = std::move (newProbe);
}

void AudioInputWatch::setProbe (Probe newProbe)
{
    probe = std::move (newProbe);
}

juce::String AudioInputWatch::problem()
{
    if (probe == nullptr)
        return {};

    // The audio callback's progress: a device can stay open while its server is gone.
    const double now = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    const auto blocks = engine.blocksProcessed();
    if (lastProgressSeconds < 0.0 || blocks != lastBlocks)
    {
        lastBlocks = blocks;
        lastProgressSeconds = now;
    }

    const auto device = probe();
    if (! device.has_value())
        return {};
    if (! device->open || device->inputChannels <= 0 || now - lastProgressSeconds >= silenceSeconds)
        return noInputText;
    return {};
}
