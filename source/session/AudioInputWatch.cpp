/*
 * Judges whether input can be heard by setting what the probe says about the device beside the
 * engine's block counter. The app-wide probe and rejoin are copied into a watch as it is
 * constructed, so they must be set before that; later changes reach only watches made afterwards.
 */
#include "session/AudioInputWatch.h"

#include "engine/AmigaEngine.h"

namespace
{
AudioInputWatch::Probe& appProbe()
{
    static AudioInputWatch::Probe probe;
    return probe;
}

AudioInputWatch::Rejoin& appRejoin()
{
    static AudioInputWatch::Rejoin rejoin;
    return rejoin;
}

double secondsNow() { return juce::Time::getMillisecondCounterHiRes() / 1000.0; }
} // namespace

AudioInputWatch::AudioInputWatch (const AmigaEngine& audioEngine)
    : engine (audioEngine), probe (appProbe()), rejoin (appRejoin())
{
}

void AudioInputWatch::setAppProbe (Probe newProbe)
{
    appProbe() = std::move (newProbe);
}

void AudioInputWatch::setAppRejoin (Rejoin newRejoin)
{
    appRejoin() = std::move (newRejoin);
}

void AudioInputWatch::setProbe (Probe newProbe)
{
    probe = std::move (newProbe);
}

void AudioInputWatch::setRejoin (Rejoin newRejoin)
{
    rejoin = std::move (newRejoin);
}

void AudioInputWatch::rejoinWhileClosed()
{
    if (probe == nullptr || rejoin == nullptr)
        return;
    // Only a device that is gone: one left without inputs was set up so, and the user chooses.
    const auto device = probe();
    if (! device.has_value() || device->open)
        return;
    const double now = secondsNow();
    if (now - lastRejoinSeconds < rejoinSeconds)
        return;
    // Stamped before the attempt, so one that fails also waits out rejoinSeconds. The initial
    // -1.0e9 lets the first attempt go at once.
    lastRejoinSeconds = now;
    rejoin();
}

juce::String AudioInputWatch::problem()
{
    if (probe == nullptr)
        return {};

    // The audio callback's progress: a device can stay open while its server is gone.
    const double now = secondsNow();
    const auto blocks = engine.blocksProcessed();
    // The first call starts the clock, giving a new watch a full silenceSeconds of grace. Testing
    // for a different count, not a larger one, lets the counter wrap round.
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
    if (device->inputMuted)
        return mutedText;
    return {};
}
