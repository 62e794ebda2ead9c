#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

class AmigaEngine;

/** Whether the stand-alone app hears an audio input at all: a device open with input channels,
    and the audio callback running (blocks arriving). Without one RECORD would take nothing and
    MONITOR would stay silent, so the session refuses them and the panel says why ("NO AUDIO
    INPUT: SEE OPTIONS") until a device appears. In a plug-in the host provides the audio: no
    device is asked and there is never a problem. Message thread. */
class AudioInputWatch
{
public:
    struct Device
    {
        bool open = false;
        int inputChannels = 0;
    };
    /** Asks the app's audio device; nothing when it cannot tell yet (the window is still being
        made): no problem is reported then. */
    using Probe = std::function<std::optional<Device>()>;

    static constexpr const char* noInputText = "NO AUDIO INPUT: SEE OPTIONS";
    /** How long the audio callback may stay away before the input counts as gone (JACK stopped). */
    static constexpr double silenceSeconds = 1.0;

    explicit AudioInputWatch (const AmigaEngine&);

    /** The stand-alone app's probe, set once by its main() before any processor is made; every
        watch made after uses it. */
    static void setAppProbe (Probe);
    /** This watch's own probe (tests). */
    void setProbe (Probe);

    /** The problem now, empty when there is none. */
    juce::String problem();

private:
    const AmigaEngine& engine;
    Probe probe;
    uint32_t lastBlocks = 0;
    double lastProgressSeconds = -1.0; // when the block count last moved; -1: not yet looked
};
