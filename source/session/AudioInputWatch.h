#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

class AmigaEngine;

/** Whether the stand-alone app hears an audio input at all: a device open with input channels,
    the audio callback running (blocks arriving) and the input not muted. Without one RECORD
    would take nothing and MONITOR would stay silent, so the session refuses them and the panel
    says why and where to look (the window's Options button, Audio/MIDI Settings) until the input
    is there. A device that closed (its JACK server went away) is opened again, as it was set
    up, every few seconds until it opens. In a plug-in the host provides the audio: no device is
    asked and there is never a problem. Message thread. */
class AudioInputWatch
{
public:
    struct Device
    {
        bool open = false;
        int inputChannels = 0;
        bool inputMuted = false; // the app's own mute, against feedback from the speakers
    };
    /** Asks the app's audio device; nothing when it cannot tell yet (the window is still being
        made): no problem is reported then. */
    using Probe = std::function<std::optional<Device>()>;

    /** Opens the device the app was using again (or, when it never had one, the one it would
        choose at start); does nothing it cannot. */
    using Rejoin = std::function<void()>;

    /** Where the app's input is chosen and unmuted: its window's Options button. */
    static constexpr const char* settingsPlace = "SEE OPTIONS > AUDIO/MIDI SETTINGS";
    static constexpr const char* noInputText = "NO AUDIO INPUT: SEE OPTIONS > AUDIO/MIDI SETTINGS";
    static constexpr const char* mutedText = "INPUT MUTED: SEE OPTIONS > AUDIO/MIDI SETTINGS";
    /** How often a closed device is tried again. */
    static constexpr double rejoinSeconds = 2.0;
    /** How long the audio callback may stay away before the input counts as gone (JACK stopped). */
    static constexpr double silenceSeconds = 1.0;

    explicit AudioInputWatch (const AmigaEngine&);

    /** The stand-alone app's probe, set once by its main() before any processor is made; every
        watch made after uses it. */
    static void setAppProbe (Probe);
    /** The stand-alone app's way back to its device, set once like the probe. */
    static void setAppRejoin (Rejoin);
    /** This watch's own probe and rejoin (tests). */
    void setProbe (Probe);
    void setRejoin (Rejoin);

    /** The problem now, empty when there is none. */
    juce::String problem();
    /** While the device is closed, tries to open it again every rejoinSeconds; the session
        calls it on every tick. */
    void rejoinWhileClosed();

private:
    const AmigaEngine& engine;
    Probe probe;
    Rejoin rejoin;
    double lastRejoinSeconds = -1.0e9;
    uint32_t lastBlocks = 0;
    double lastProgressSeconds = -1.0; // when the block count last moved; -1: not yet looked
};
