#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

/** A module rendered to sound by a real tracker engine, mono at 48 kHz, and measured. */
struct Rendered
{
    std::vector<float> samples;
    double rate = 0.0;

    /** Frequency from the upward zero crossings between two times, and the peak level there. */
    std::pair<double, float> toneBetween (double from, double to) const
    {
        const auto a = (size_t) (from * rate), b = std::min (samples.size(), (size_t) (to * rate));
        float peak = 0.0f;
        std::vector<double> crossings;
        for (size_t i = a + 1; i < b; ++i)
        {
            peak = std::max (peak, std::abs (samples[i]));
            if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
                crossings.push_back ((double) i - samples[i] / (samples[i] - samples[i - 1]));
        }
        if (crossings.size() < 3)
            return { 0.0, peak };
        return { (double) (crossings.size() - 1) * rate / (crossings.back() - crossings.front()), peak };
    }
};

/** The two engines the tests play modules with: libopenmpt (openmpt123) and libxmp (xmp). */
enum class TrackerEngine { openmpt, xmp };

inline const char* nameOf (TrackerEngine engine)
{
    return engine == TrackerEngine::openmpt ? "openmpt123" : "xmp";
}

/** Whether the engine's program is installed (tools/install-deps.sh installs both). */
inline bool engineInstalled (TrackerEngine engine)
{
    juce::ChildProcess probe;
    if (! probe.start (juce::StringArray { "sh", "-c", juce::String ("command -v ") + nameOf (engine) }))
        return false;
    probe.waitForProcessToFinish (10000);
    return probe.getExitCode() == 0;
}

/** The module played once through by the engine, into a WAV beside it that is then read. */
inline Rendered render (const juce::File& module, TrackerEngine engine = TrackerEngine::openmpt)
{
    const auto wav = module.getSiblingFile (module.getFileName() + (engine == TrackerEngine::openmpt ? ".wav" : ".xmp.wav"));
    const auto command = engine == TrackerEngine::openmpt
                           ? juce::StringArray { "openmpt123", "--render", "--samplerate", "48000", "--channels", "1",
                                                 "--no-float", "--force", module.getFullPathName() }
                           : juce::StringArray { "xmp", "--norc", "--nocmd", "--quiet", "--mono", "--frequency", "48000",
                                                 "--driver", "wav", "--output-file", wav.getFullPathName(),
                                                 module.getFullPathName() };
    Rendered rendered;
    juce::ChildProcess player;
    if (! player.start (command))
        return rendered;
    player.readAllProcessOutput();
    player.waitForProcessToFinish (60000);

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
    if (reader == nullptr)
        return rendered;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    rendered.rate = reader->sampleRate;
    rendered.samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    return rendered;
}
